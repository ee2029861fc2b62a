#pragma once
#include "db/Database.h"
#include "interop/AdtReceiver.h"

#include <QString>
#include <memory>

namespace kelvaro
{

// What the ADT commands work with: the home database and a receiver on it,
// with the site's settings and the table of applied messages in place; and
// the command's name, which starts every line it writes on stderr.
class CommandReceiver
{
public:
    explicit CommandReceiver(QString command);

    // False with a message for the command's user when the database cannot
    // be opened or prepared, or the settings are wrong.
    bool Open(QString& error);
    AdtReceiver& receiver() { return *receiver_; }
    Database& db() { return db_; }

    // "kelvaro: COMMAND: line" on stderr.
    void Tell(const QString& line) const;
    // Tells `message`; the exit code of a command that failed.
    int Fail(const QString& message) const;

private:
    QString command_;
    Database db_;
    std::unique_ptr<AdtReceiver> receiver_;
};

} // namespace kelvaro
