/*
 * Archives a patient found by his admission number, or with --undo cancels the archive. It acts
 * through the ward service as admin, on behalf of the command-line user.
 */
#include "cli/Commands.h"

#include "cli/CommandAudit.h"
#include "cli/CommandOptions.h"
#include "cli/CommandPatient.h"

#include <QTextStream>

namespace kelvaro
{

// "--serial SN" archives; "--serial SN --undo --reason TEXT" undoes it.
int RunArchiveCommand(const QStringList& args)
{
    QStringList words = args;
    // --undo is a bare flag, taken out of the words before ParseOptions sees them; any repeats of
    // it are removed too.
    const bool undo = words.removeAll(QStringLiteral("--undo")) > 0;
    std::map<QString, QString> values;
    QString error;
    // Undoing needs a reason; archiving does not.
    const QStringList required =
        undo ? QStringList{QStringLiteral("--serial"), QStringLiteral("--reason")}
             : QStringList{QStringLiteral("--serial")};
    if (!ParseOptions(words, required, values, error))
        return CommandFailed(error);
    CommandPatient target;
    if (!OpenCommandPatient(values[QStringLiteral("--serial")], target, &error))
        return CommandFailed(error);
    WardService ward(target.db, QStringLiteral("admin"), CommandLineUser());
    const bool done =
        undo ? ward.UndoArchive(target.patientId, values[QStringLiteral("--reason")], &error)
             : ward.Archive(target.patientId, &error);
    if (!done)
        return CommandFailed(error);
    QTextStream(stdout) << (undo ? QStringLiteral("取消归档成功!") : QStringLiteral("归档成功!"))
                        << "\n";
    return 0;
}

} // namespace kelvaro
