#pragma once

class QWidget;

namespace kelvaro
{

class Session;

// Copies of the local database file into DBBak, audited under the session's
// user, with their messages over `parent`. A silent copy says nothing when
// the copy itself fails; anything else that went wrong is still worth a word.
// `marker` names the copy taken before a patient is deleted.
void BackupQuietly(Session& session, QWidget* parent, bool marker = false);
void BackupWithMessages(Session& session, QWidget* parent);

} // namespace kelvaro
