#pragma once

class QWidget;

namespace kelvaro
{

// Copies of the local database file into DBBak, with their messages over
// `parent`. A silent copy says nothing when the copy itself fails; anything
// else that went wrong is still worth a word. `marker` names the copy taken
// before a patient is deleted.
void BackupQuietly(QWidget* parent, bool marker = false);
void BackupWithMessages(QWidget* parent);

} // namespace kelvaro
