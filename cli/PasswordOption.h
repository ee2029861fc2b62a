#pragma once
#include <QString>

#include <optional>

namespace kelvaro
{

// A password a command takes, from one of two options: NAME-file FILE, the
// first line of FILE ("-": of the standard input), which no one else sees;
// or NAME PASSWORD on the line itself, which every user of the machine can
// read in the process list while the command runs (a warning on stderr says
// so). Neither given leaves `password` as it is; both are refused.
struct PasswordOption {
    explicit PasswordOption(const QString& option) : name(option) {}

    QString name; // "--admin-password"
    std::optional<QString> plain;
    std::optional<QString> file;

    QString fileName() const { return name + QStringLiteral("-file"); }
    bool Read(QString& password, QString& error) const;
};

} // namespace kelvaro
