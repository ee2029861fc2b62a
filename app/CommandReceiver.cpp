#include "app/CommandReceiver.h"

#include "db/HomeDatabase.h"

namespace kelvaro
{

// Reads the ADT settings, opens the home database, then builds the receiver on it and prepares its
// table of applied messages. The first failure returns false with its message, prefixed for
// connection and preparation errors.
bool OpenCommandReceiver(CommandReceiver& target, QString& error)
{
    AdtSettings settings;
    if (!ReadAdtSettings(settings, &error))
        return false;
    if (!OpenHomeDatabase(target.db, &error)) {
        error = QStringLiteral("连接数据库失败：") + error;
        return false;
    }
    target.receiver = std::make_unique<AdtReceiver>(target.db, settings);
    if (!target.receiver->Prepare(&error)) {
        error = QStringLiteral("cannot prepare the table of applied messages: ") + error;
        return false;
    }
    return true;
}

} // namespace kelvaro
