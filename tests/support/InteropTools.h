#pragma once
// The other side of the interfaces: the real listener as a process, and the
// HL7 and FHIR libraries of the npm registry run by node (tests/interop).
#include "support/ShellFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace kelvaro::test
{

// `node tests/interop/SCRIPT args…` in `directory`.
inline Outcome RunNode(const QString& script, const QStringList& args, const QString& directory)
{
    QProcess node;
    node.setWorkingDirectory(directory);
    node.start(QStringLiteral("node"),
               QStringList{QStringLiteral(KELVARO_INTEROP_NODE "/") + script} + args);
    return Finished(node);
}

// Messages for the npm libraries, written where node reads them.
inline QString WriteMessageList(const QString& path, const QJsonArray& messages)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(messages).toJson());
    return path;
}

// `kelvaro --home HOME adt-listen --port 0 [options…]` typed in `directory`,
// listening once Start returns; what it logs is gathered as it comes.
class AdtListener
{
public:
    bool Start(const QString& home, const QStringList& options = {}, const QString& directory = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("KELVARO_HOME"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(directory);
        process.start(QStringLiteral(KELVARO_PROGRAM),
                      QStringList{QStringLiteral("--home"), home, QStringLiteral("adt-listen"),
                                  QStringLiteral("--port"), QStringLiteral("0")} +
                          options);
        for (int wait = 0; wait < 20 && process.state() != QProcess::NotRunning; ++wait) {
            process.waitForReadyRead(3000);
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("^正在监听 \\S+:(\\d+)[（\\n]"))
                    .match(QString::fromUtf8(process.peek(200)));
            if (match.hasMatch()) {
                port = match.captured(1);
                process.setReadChannel(QProcess::StandardError);
                return true;
            }
        }
        ADD_FAILURE() << "the listener did not start: "
                      << process.readAllStandardError().toStdString();
        return false;
    }

    // What it has logged once `text` came (or it ended, or half a minute passed).
    QString WaitForLog(const QString& text)
    {
        log += QString::fromUtf8(process.readAllStandardError());
        while (!log.contains(text) && process.waitForReadyRead(30000))
            log += QString::fromUtf8(process.readAllStandardError());
        return log;
    }

    ~AdtListener()
    {
        if (process.state() != QProcess::NotRunning)
            Stop();
    }

    // SIGTERM, as systemd stops a service.
    Outcome Stop()
    {
        process.terminate();
        Outcome outcome = Finished(process);
        outcome.err = log + outcome.err;
        return outcome;
    }

    QProcess process;
    QString port;
    QString log;
};

// An A01 for the npm libraries (the fields of tests/interop/adt-messages.js).
inline QJsonObject Admit(const QString& control, const QString& serial, const QString& family,
                         const QString& given, const QString& section, const QString& bed,
                         const QDateTime& admitted)
{
    return {{"event", "A01"},      {"control", control},
            {"serial", serial},    {"family", family},
            {"given", given},      {"sex", "F"},
            {"birth", "19800512"}, {"section", section},
            {"bed", bed},          {"admitted", admitted.toString(QStringLiteral("yyyyMMddHHmm"))}};
}

} // namespace kelvaro::test
