#include "app/U_Main.h"
#include "app/U_Main_Backup.h"

#include "db/AuditLog.h"
#include "ui/MessageBox.h"

#include <QCloseEvent>
#include <QTimer>

namespace kelvaro
{

void TF_Main::closeEvent(QCloseEvent* event)
{
    // A start-up that gave up ends the program without the exit question.
    if (!programEnding_ && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    if (!programEnding_)
        session_.Audit(audit::Logout, QStringLiteral("退出程序"));
    FormClose();
    QMainWindow::closeEvent(event);
}

// Only the local file is copied by the program; servers are kept elsewhere.
bool TF_Main::FormCloseQuery()
{
    if (!MessageBox::Question(this, QStringLiteral("确认退出程序?")))
        return false;
    if (session_.DatabaseKind != QLatin1String("Access"))
        return true;
    if (session_.BackupMode == 1)
        BackupQuietly(session_, this);
    else if (session_.BackupMode == 3 &&
             MessageBox::Question(this, QStringLiteral("是否备份数据库?")))
        BackupWithMessages(session_, this);
    return true;
}

void TF_Main::FormClose()
{
    BackDBTime->stop();
    SaveWindowPlace();
    session_.ReleaseChartResources();
}

} // namespace kelvaro
