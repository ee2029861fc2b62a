#pragma once
// The other side of the interfaces: the real listener as a process, and the
// HL7 and FHIR libraries of the npm registry run by node (tests/interop).
#include "ShellFixture.h"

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

// `kelvaro --home HOME adt-listen --port 0`, listening once Start returns.
class AdtListener
{
public:
    bool Start(const QString& home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("KELVARO_HOME"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KELVARO_PROGRAM),
                      {QStringLiteral("--home"), home, QStringLiteral("adt-listen"),
                       QStringLiteral("--port"), QStringLiteral("0")});
        for (int wait = 0; wait < 20 && process.state() != QProcess::NotRunning; ++wait) {
            process.waitForReadyRead(3000);
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("^listening on 127.0.0.1:(\\d+)\\n"))
                    .match(QString::fromUtf8(process.peek(200)));
            if (match.hasMatch()) {
                port = match.captured(1);
                return true;
            }
        }
        ADD_FAILURE() << "the listener did not start: "
                      << process.readAllStandardError().toStdString();
        return false;
    }

    // SIGTERM, as systemd stops a service.
    Outcome Stop()
    {
        process.terminate();
        return Finished(process);
    }

    QProcess process;
    QString port;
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
