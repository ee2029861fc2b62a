#pragma once
#include <QFileDevice>
#include <QString>

namespace kelvaro
{

// What the program writes in its home holds patients' data: the home, its
// folders and its files are their owner's alone, whatever the umask.
constexpr QFileDevice::Permissions PrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Makes the folder `path` (0700) when it is missing, with any missing parents
// as the umask makes them.
bool MakePrivateFolder(const QString& path);
// Makes the empty file `path` (0600); false when it exists or cannot be made.
bool CreatePrivateFile(const QString& path, QString* error = nullptr);
// Takes every permission of group and others from the home, the program's own
// files in it, its folders "Log" and "DBBak" and what they hold, and writes one
// line to the error log when that changed anything.
void KeepHomePrivate(const QString& home);

} // namespace kelvaro
