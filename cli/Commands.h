#pragma once
#include <QStringList>

namespace kelvaro
{

// The headless commands. Each gets the words after its name, works in the
// program home already entered, prints what went wrong on stderr and returns
// the process exit code (0 on success).
int RunInitDbCommand(const QStringList& args);
int RunRenderCommand(const QStringList& args);
// render --section: a ward's week, one page a patient.
int RunWardRenderCommand(const QStringList& args);
int RunExportCommand(const QStringList& args);
int RunImportCommand(const QStringList& args);
int RunBackupCommand(const QStringList& args);
int RunCompactCommand(const QStringList& args);
int RunAdtCommand(const QStringList& args);
int RunAdtListenCommand(const QStringList& args);
int RunFhirCommand(const QStringList& args);
int RunHistoryCommand(const QStringList& args);
int RunDueCommand(const QStringList& args);
int RunScoreCommand(const QStringList& args);
int RunAuditCommand(const QStringList& args);
int RunServeCommand(const QStringList& args);
int RunVerifyCommand(const QStringList& args);
int RunArchiveCommand(const QStringList& args);
int RunSealCommand(const QStringList& args);
int RunPrintCommand(const QStringList& args);

} // namespace kelvaro
