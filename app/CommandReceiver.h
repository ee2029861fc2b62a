#pragma once
#include "db/Database.h"
#include "interop/AdtReceiver.h"

#include <QString>
#include <memory>

namespace kelvaro
{

// What the ADT commands work with: the home database and a receiver on it,
// with the site's settings and the table of applied messages in place.
struct CommandReceiver {
    Database db;
    std::unique_ptr<AdtReceiver> receiver;
};

// False with a message for the command's user when the database cannot be
// opened or prepared, or the settings are wrong.
bool OpenCommandReceiver(CommandReceiver& target, QString& error);

} // namespace kelvaro
