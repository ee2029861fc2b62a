#include "app/U_Main_Backup.h"
#include "app/U_Main.h"

#include "db/AuditLog.h"
#include "db/HashChain.h"
#include "db/Maintenance.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QTimer>

namespace kelvaro
{

namespace
{

const QString BackupFailed = QStringLiteral("备份数据库失败，请重试!");

// The copy, audited either way; `prepared` is false when not even its name
// and folder could be made. `file` is where the copy went.
bool AuditedBackup(Session& session, bool marker, bool& prepared, QString& file)
{
    QString error;
    prepared = PrepareBackupFile(marker, file, &error);
    const bool copied = prepared && CopyDatabase(file, &error);
    session.Audit(audit::Backup, AuditOutcome(copied, QDir::toNativeSeparators(file), error));
    if (copied)
        LogChainEnds(session.DBConnect);
    return copied;
}

} // namespace

void BackupQuietly(Session& session, QWidget* parent, bool marker)
{
    bool prepared = false;
    QString file;
    AuditedBackup(session, marker, prepared, file);
    if (!prepared)
        MessageBox::Information(parent, BackupFailed);
}

void BackupWithMessages(Session& session, QWidget* parent)
{
    bool prepared = false;
    QString file;
    const bool copied = AuditedBackup(session, false, prepared, file);
    if (!prepared)
        MessageBox::Information(parent, BackupFailed);
    else if (!copied)
        MessageBox::Warning(parent, BackupFailed);
    else // where the copy went, for whoever has to find it again
        MessageBox::Information(parent, QStringLiteral("备份数据库成功!"),
                                QDir::toNativeSeparators(file));
}

// The timer stands still while a backup runs, so ticks never pile up.
void TF_Main::BackDBTimeTimer()
{
    BackDBTime->stop();
    const QDateTime now = QDateTime::currentDateTime();
    const BackupSchedule schedule{session_.BackupMode, session_.BackupHour.value_or(17),
                                  session_.BackupMinute.value_or(30)};
    if (TimedBackupDue(schedule, lastBackupCheck_, now))
        BackupQuietly(session_, this);
    lastBackupCheck_ = now;
    BackDBTime->start();
}

} // namespace kelvaro
