/*
 * Gives ADT commands a receiver on the home database, and prints their messages on stderr under
 * the command's name.
 */
#include "cli/CommandReceiver.h"

#include "db/HomeDatabase.h"

#include <QTextStream>

namespace kelvaro
{

CommandReceiver::CommandReceiver(QString command) : command_(std::move(command)) {}

// Settings are read before the database is opened. The receiver is created only on an open
// database and then prepared, and each failure returns false with a reason.
bool CommandReceiver::Open(QString& error)
{
    AdtSettings settings;
    if (!ReadAdtSettings(settings, &error))
        return false;
    if (!OpenHomeDatabase(db_, &error)) {
        error = QStringLiteral("连接数据库失败：") + error;
        return false;
    }
    receiver_ = std::make_unique<AdtReceiver>(db_, settings);
    if (!receiver_->Prepare(&error)) {
        error = QStringLiteral("无法准备数据库：") + error;
        return false;
    }
    return true;
}

void CommandReceiver::Tell(const QString& line) const
{
    QTextStream(stderr) << "kelvaro: " << command_ << ": " << line << "\n";
}

int CommandReceiver::Fail(const QString& message) const
{
    Tell(message);
    return 1;
}

} // namespace kelvaro
