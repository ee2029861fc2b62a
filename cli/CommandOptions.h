#pragma once
#include <QStringList>

#include <map>

namespace kelvaro
{

// "--serial SN --out FILE": every option with its value, each given once; the
// `required` ones must be there, the `optional` ones may. False with the
// reason for the command's user otherwise.
bool ParseOptions(const QStringList& args, const QStringList& required,
                  std::map<QString, QString>& values, QString& error,
                  const QStringList& optional = {});

// Takes every "NAME VALUE" of an option that may be given more than once out
// of `args` into `values`, before ParseOptions reads the rest. False with the
// reason when NAME has no value.
bool TakeRepeatedOption(QStringList& args, const QString& name, QStringList& values,
                        QString& error);

// Prints "kelvaro: " and `message` on stderr; the exit code 1.
int CommandFailed(const QString& message);

} // namespace kelvaro
