/*
 * Feeds a file of HL7 messages to the ADT receiver one at a time and writes each acknowledgement
 * to standard output. It fails when the file cannot be read, is too big or holds no message, and
 * also when any message was not accepted.
 */
#include "cli/Commands.h"

#include "cli/CommandOptions.h"
#include "cli/CommandReceiver.h"

#include <QFile>

#include <cstdio>

namespace kelvaro
{

namespace
{

// A file of more messages than this is no day's admissions.
constexpr qint64 MaxAdtFileBytes = 64 * 1024 * 1024;

bool ReadMessages(const QString& path, QList<QByteArray>& messages, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("无法读取 %1：%2").arg(path, file.errorString());
        return false;
    }
    // Reading one byte past the limit tells a file of exactly the limit from a larger one without
    // reading the whole file.
    const QByteArray bytes = file.read(MaxAdtFileBytes + 1);
    if (bytes.size() > MaxAdtFileBytes) {
        error = QStringLiteral("%1 大于 %2 MiB，未处理任何消息")
                    .arg(path)
                    .arg(MaxAdtFileBytes / (1024 * 1024));
        return false;
    }
    messages = SplitHl7Messages(bytes);
    if (messages.isEmpty()) {
        error = QStringLiteral("%1 中没有HL7消息").arg(path);
        return false;
    }
    return true;
}

} // namespace

int RunAdtCommand(const QStringList& args)
{
    CommandReceiver target(QStringLiteral("adt"));
    std::map<QString, QString> values;
    QString error;
    QList<QByteArray> messages;
    if (!ParseOptions(args, {QStringLiteral("--in")}, values, error) ||
        !ReadMessages(values[QStringLiteral("--in")], messages, error) || !target.Open(error))
        return target.Fail(error);
    int refused = 0;
    const QString source = QStringLiteral("文件 ") + values[QStringLiteral("--in")];
    // Each message is handled and acknowledged on its own, so a refused message does not stop the
    // ones after it.
    for (const QByteArray& message : messages) {
        const AdtReceipt receipt = target.receiver().Receive(message, source);
        const QByteArray ack = AckBytes(receipt.header, receipt.answer, AckForm::Terminal);
        std::fwrite(ack.constData(), 1, size_t(ack.size()), stdout);
        // Flushing after each acknowledgement lets a reader of the pipe see each answer as soon as
        // it is written.
        std::fflush(stdout);
        // Any answer code other than AA counts as refused.
        if (receipt.answer.code != u"AA")
            ++refused;
    }
    if (refused > 0)
        return target.Fail(
            QStringLiteral("%2 条消息中有 %1 条未处理").arg(refused).arg(messages.size()));
    return 0;
}

} // namespace kelvaro
