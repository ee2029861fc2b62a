#pragma once
#include <QStringList>

#include <functional>

namespace kelvaro
{

// Every headless command is audited once it has run, in the home's database,
// under the user "命令行:" and the system user who ran it: the command with
// its arguments (a password given on the line is left out), the admission
// number --serial names, and how the command ended. A home without a
// database to open has nothing to audit. The database is opened before the
// command runs, which checks the audit's protections at every command's
// start (EnsureFirstUseTables); then the records due for automatic
// archiving are archived.
int RunAuditedCommand(const QString& name, const std::function<int(const QStringList&)>& run,
                      const QStringList& args);

// The command line as the audit keeps it.
QString AuditedCommandLine(const QString& name, const QStringList& args);

// "命令行:" and the name of the system user the program runs as.
QString CommandLineUser();

} // namespace kelvaro
