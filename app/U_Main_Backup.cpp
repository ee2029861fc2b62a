#include "app/U_Main_Backup.h"
#include "app/U_Main.h"

#include "db/Maintenance.h"
#include "ui/MessageBox.h"

#include <QTimer>

namespace kelvaro
{

namespace
{
const QString BackupFailed = QStringLiteral("备份数据库失败，请重试!");
} // namespace

void BackupQuietly(QWidget* parent, bool marker)
{
    QString file;
    if (!PrepareBackupFile(marker, file))
        MessageBox::Information(parent, BackupFailed);
    else
        CopyDatabase(file);
}

void BackupWithMessages(QWidget* parent)
{
    QString file;
    if (!PrepareBackupFile(false, file))
        MessageBox::Information(parent, BackupFailed);
    else if (!CopyDatabase(file))
        MessageBox::Warning(parent, BackupFailed);
    else
        MessageBox::Information(parent, QStringLiteral("备份数据库成功!"));
}

// The timer stands still while a backup runs, so ticks never pile up.
void TF_Main::BackDBTimeTimer()
{
    BackDBTime->stop();
    const QDateTime now = QDateTime::currentDateTime();
    const BackupSchedule schedule{session_.BackupMode, session_.BackupHour.value_or(17),
                                  session_.BackupMinute.value_or(30)};
    if (TimedBackupDue(schedule, lastBackupCheck_, now))
        BackupQuietly(this);
    lastBackupCheck_ = now;
    BackDBTime->start();
}

} // namespace kelvaro
