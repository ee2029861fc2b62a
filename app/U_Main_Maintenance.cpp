#include "app/U_Main.h"

#include "db/Maintenance.h"
#include "ui/MessageBox.h"
#include "ui/U_DBConfig.h"

#include <QDir>

namespace kelvaro
{

namespace
{
const QString BackupFailed = QStringLiteral("备份数据库失败，请重试!");
} // namespace

// A silent copy says nothing when the copy itself fails; anything else that
// went wrong is still worth a word. `marker` names the copy taken before a
// patient is deleted.
void TF_Main::BackupQuietly(bool marker)
{
    QString file;
    if (!PrepareBackupFile(marker, file))
        MessageBox::Information(this, BackupFailed);
    else
        CopyDatabase(file);
}

void TF_Main::BackupWithMessages()
{
    QString file;
    if (!PrepareBackupFile(false, file))
        MessageBox::Information(this, BackupFailed);
    else if (!CopyDatabase(file))
        MessageBox::Warning(this, BackupFailed);
    else // where the copy went, for whoever has to find it again
        MessageBox::Information(this, QStringLiteral("备份数据库成功!"),
                                QDir::toNativeSeparators(file));
}

void TF_Main::N5Click()
{
    BackupWithMessages();
}

void TF_Main::N7Click()
{
    const bool compacted = CompactAccessFile(DBConnect);
    MessageBox::Information(this, compacted ? QStringLiteral("压缩数据库成功!")
                                            : QStringLiteral("压缩数据库失败，请重试!"));
    if (!DBConnect.IsOpen())
        MessageBox::Information(this, QStringLiteral("连接数据库失败，请确认数据库文件存在!"));
    RefreshPatientList();
}

// The new settings are stored for the next start; this run keeps its connection.
void TF_Main::N9Click()
{
    ConnectionSettings settings = ServerSettings();
    if (EditConnectionSettings(settings, this))
        TakeServerValues(settings);
}

// The timer stands still while a backup runs, so ticks never pile up.
void TF_Main::BackDBTimeTimer()
{
    BackDBTime.stop();
    const QDateTime now = QDateTime::currentDateTime();
    const BackupSchedule schedule{BackupMode, BackupHour.value_or(17), BackupMinute.value_or(30)};
    if (TimedBackupDue(schedule, lastBackupCheck_, now))
        BackupQuietly();
    lastBackupCheck_ = now;
    BackDBTime.start();
}

} // namespace kelvaro
