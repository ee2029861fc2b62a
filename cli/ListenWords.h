#pragma once
#include "interop/AllowedPeers.h"

#include <QHostAddress>
#include <QStringList>
#include <map>

namespace kelvaro
{

// The words the listening commands (adt-listen, serve) share, read from the
// options ParseOptions found; each false with the reason for the user.
using OptionValues = std::map<QString, QString>;
bool ReadPort(const OptionValues& values, quint16& port, QString& error);
// --bind, 127.0.0.1 when absent.
bool ReadBind(const OptionValues& values, QHostAddress& address, QString& error);
// `name`'s whole number from `lowest` to `highest`, `number` kept when absent.
bool ReadNumber(const OptionValues& values, const QString& name, int lowest, int highest,
                int& number, QString& error);
// Takes every --allow out of `args` into `allowed`.
bool ReadAllowed(QStringList& args, AllowedPeers& allowed, QString& error);

} // namespace kelvaro
