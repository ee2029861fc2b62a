/*
 * Handles the database-maintenance items. Backup is left to BackupWithMessages. Compaction works
 * on the local file, records its outcome in the audit and reports to the user. Server
 * configuration edits a copy of the session's settings and hands them back only when the dialog
 * accepts.
 */
#include "app/AdminMenu.h"
#include "app/Session.h"
#include "app/U_Main_Backup.h"

#include "db/AuditLog.h"
#include "db/Maintenance.h"
#include "ui/MessageBox.h"
#include "ui/U_DBConfig.h"

namespace kelvaro
{

void AdminMenu::N5Click()
{
    BackupWithMessages(session_, parentWidget());
}

void AdminMenu::N7Click()
{
    QWidget* window = parentWidget();
    QString error;
    const bool compacted = CompactAccessFile(session_.DBConnect, &error);
    session_.Audit(audit::Compaction, AuditOutcome(compacted, QStringLiteral("QMDB.mdb"), error));
    MessageBox::Information(window, compacted ? QStringLiteral("压缩数据库成功!")
                                              : QStringLiteral("压缩数据库失败，请重试!"));
    // The connection is checked again after compaction. DatabaseCompacted is emitted whether or
    // not compaction succeeded.
    if (!session_.DBConnect.IsOpen())
        MessageBox::Information(window, QStringLiteral("连接数据库失败，请确认数据库文件存在!"));
    Q_EMIT DatabaseCompacted();
}

// The new settings are stored for the next start; this run keeps its connection.
void AdminMenu::N9Click()
{
    ConnectionSettings settings = session_.ServerSettings();
    if (EditConnectionSettings(settings, parentWidget()))
        session_.TakeServerValues(settings);
}

} // namespace kelvaro
