#include "app/U_Main.h"

#include "db/AuditLog.h"
#include "db/Maintenance.h"
#include "ui/MessageBox.h"
#include "ui/U_DBConfig.h"

#include <QDir>

namespace kelvaro
{

namespace
{

const QString BackupFailed = QStringLiteral("备份数据库失败，请重试!");

QString Outcome(bool done, const QString& what, const QString& error)
{
    return done ? QStringLiteral("成功：") + what : QStringLiteral("失败：") + error;
}

} // namespace

void TF_Main::Audit(const QString& operation, const QString& detail)
{
    AppendAuditOrLog(DBConnect, {UserNumber, operation, detail});
}

// The copy, audited either way; `prepared` is false when not even its name
// and folder could be made. `file` is where the copy went.
bool TF_Main::AuditedBackup(bool marker, bool& prepared, QString& file)
{
    QString error;
    prepared = PrepareBackupFile(marker, file, &error);
    const bool copied = prepared && CopyDatabase(file, &error);
    Audit(audit::Backup, Outcome(copied, QDir::toNativeSeparators(file), error));
    return copied;
}

// A silent copy says nothing when the copy itself fails; anything else that
// went wrong is still worth a word. `marker` names the copy taken before a
// patient is deleted.
void TF_Main::BackupQuietly(bool marker)
{
    bool prepared = false;
    QString file;
    AuditedBackup(marker, prepared, file);
    if (!prepared)
        MessageBox::Information(this, BackupFailed);
}

void TF_Main::BackupWithMessages()
{
    bool prepared = false;
    QString file;
    const bool copied = AuditedBackup(false, prepared, file);
    if (!prepared)
        MessageBox::Information(this, BackupFailed);
    else if (!copied)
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
    QString error;
    const bool compacted = CompactAccessFile(DBConnect, &error);
    Audit(audit::Compaction, Outcome(compacted, QStringLiteral("QMDB.mdb"), error));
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
