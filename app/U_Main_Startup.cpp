#include "app/AdminMenu.h"
#include "app/ChartPage.h"
#include "app/PatientPage.h"
#include "app/PatientTree.h"
#include "app/U_Login.h"
#include "app/U_Main.h"

#include "common/DaysBefore.h"
#include "common/ErrorLog.h"
#include "common/LocalSettings.h"
#include "common/ProgramHome.h"
#include "common/Scramble.h"
#include "db/HomeDatabase.h"
#include "db/Indexes.h"
#include "db/Maintenance.h"
#include "db/Schema.h"
#include "db/Users.h"
#include "ui/DialogRunner.h"
#include "ui/MessageBox.h"
#include "ui/U_DBConfig.h"
#include "ward/WardService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinterInfo>
#include <QTimer>

namespace kelvaro
{

namespace
{

// The status bar's texts are kept scrambled in the program.
const QString KindLabel = QStringLiteral("唹嗸噵嗶噮殬啓槝啔欥咓唴咍啓");
const QString ServerKindWord = QStringLiteral("嚇殞圅檵嗶檴");
const QString LocalKindWord = QStringLiteral("唹厜唵殔嗶檴");
const QString ClosingBracket = QStringLiteral("咍啔");
const QString Welcome =
    QStringLiteral("垎妷妵媻婖嬾姎鲷唹檵構橑噰檳嚈圅唹厜鲷咍厛鲷唵唺橑厴噮啀橑圇");
const QString ServerLabel = QStringLiteral("唻殭嚈汋噴殝咓唴咍啓");
const QString DatabaseNameLabel = QStringLiteral("咍啔鲷鲷噮殬啓槝啔欥咓唴咍啓");
const QString LocalFileText = QStringLiteral("嗸啓唵殔噮殬啓槝啔欥嚈噲唶殭鲷夣垬垐場鰴姌妶婗");

// A database made by an older version lacks the newer indexes. Without them
// the lists only grow slow; the program works on.
void AddIndexesOfNewerVersions(Database& db)
{
    QString error;
    if (!AddMissingIndexes(db, &error))
        LogError(QStringLiteral("为数据库添加索引失败，错误原因：") + error);
}

} // namespace

// The steps run in this order; a failed connection or a cancelled login ends
// the program before anything else is touched.
void TF_Main::FormShow()
{
    session_.DatabaseKind = InstalledDatabaseKind();
    session_.HospitalName = InstalledHospitalName();
    adminMenu_->ChooseDatabaseKind();
    if (!ConnectAtStartup(HomeConnectionSettings()) || !MakeMissingTables()) {
        EndProgram();
        return;
    }
    HashPasswordsOfOlderVersions(session_.DBConnect);
    if (!RunLogin()) {
        EndProgram();
        return;
    }
    session_.TakeDialect();
    AddIndexesOfNewerVersions(session_.DBConnect);
    ApplyAdminGate();
    FillStatusBar();
    SetDefaultDates();
    TakeLocalSettings();
    session_.LoadSystemParameters();
    PrepareWard();
    patientPage_->FillSectionFilter();
    patientPage_->RefreshPatientList();
    chartPage_->Tree()->LoadPatientTreeData();
    chartPage_->Tree()->BuildPatientTree();
    session_.CreateChartResources();
    chartPage_->DrawCurrentWeek();
    chartPage_->StartLiveWatch();
    WarnWithoutPrinter();
}

// The settings dialog is the only way out of a failed first connection.
bool TF_Main::ConnectAtStartup(ConnectionSettings settings)
{
    session_.TakeServerValues(settings);
    // A server kind without stored settings has nothing to connect to.
    const bool nothingStored = settings.engine != Engine::SQLite && settings.ServerName.isEmpty();
    if (!nothingStored && session_.DBConnect.Open(settings))
        return true;
    ExplainMissingFile(settings);
    if (!EditConnectionSettings(settings, this) || !session_.DBConnect.Open(settings)) {
        MessageBox::Information(this, QStringLiteral("连接数据库服务器失败，请重试!"));
        return false;
    }
    session_.TakeServerValues(settings);
    return true;
}

// A local file that is gone cannot be mended in the settings dialog; the
// nurse learns what is missing and where a copy of it is.
void TF_Main::ExplainMissingFile(const ConnectionSettings& settings)
{
    if (settings.engine != Engine::SQLite || QFileInfo::exists(settings.file))
        return;
    const QString backup = NewestBackupFile();
    MessageBox::Warning(
        this,
        QStringLiteral("本地数据库文件 %1 不存在。").arg(QDir::toNativeSeparators(settings.file)) +
            (backup.isEmpty()
                 ? QStringLiteral("备份目录中也没有备份文件，请与系统管理员联系。")
                 : QStringLiteral("最新的备份文件是 %1，可以把它复制为 %2 后重新启动程序。")
                       .arg(QDir::toNativeSeparators(backup),
                            QDir::toNativeSeparators(settings.file))));
}

// What an older database lacks is made before the login, which counts
// wrong passwords and audits itself there.
bool TF_Main::MakeMissingTables()
{
    QString error;
    if (EnsureFirstUseTables(session_.DBConnect, &error))
        return true;
    MessageBox::Warning(this,
                        QStringLiteral("数据库中缺少程序需要的表，且无法建立，错误原因：") + error);
    return false;
}

bool TF_Main::RunLogin()
{
    TF_Login login(session_.DBConnect,
                   LoginValues{session_.DatabaseKind, session_.ServerSettings(), {}, {}}, this);
    if (RunModal(login) != QDialog::Accepted)
        return false;
    session_.UserNumber = login.Values().UserNumber;
    session_.UserSection = login.Values().UserSection;
    session_.TakeServerValues(login.Values().connection);
    return true;
}

// Sections, users, parameters, options and the database menu, and the chart
// file import and export, are the administrator's alone.
void TF_Main::ApplyAdminGate()
{
    if (!session_.IsAdministrator())
        return;
    chartPage_->ShowAdministratorItems();
    patientPage_->ShowAdministratorControls();
}

void TF_Main::FillStatusBar()
{
    const bool server = IsServerKind(session_.DatabaseKind);
    StatusPanels[0]->setText(Unscramble(KindLabel) +
                             Unscramble(server ? ServerKindWord : LocalKindWord) +
                             Unscramble(ClosingBracket));
    StatusPanels[1]->setText(Unscramble(Welcome));
    StatusPanels[3]->setText(server ? Unscramble(ServerLabel) + session_.ServerName +
                                          Unscramble(DatabaseNameLabel) + session_.DBName +
                                          Unscramble(ClosingBracket)
                                    : Unscramble(LocalFileText));
}

// The lists are filled once the filters are complete, so the pickers stay quiet.
void TF_Main::SetDefaultDates()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate monthAgo = DaysBefore(now, 30).date();
    patientPage_->SetPeriod(monthAgo, now.date());
    chartPage_->Tree()->SetPeriod(monthAgo, now.date());
}

void TF_Main::TakeLocalSettings()
{
    const LocalSettings settings = ReadLocalSettings();
    session_.BackupMode = settings.BackupMode;
    if (session_.BackupMode == 2) {
        session_.BackupHour = settings.BackupTime.hour();
        session_.BackupMinute = settings.BackupTime.minute();
        lastBackupCheck_ = QDateTime::currentDateTime();
        BackDBTime->start();
    }
    session_.PrinterName = settings.PrinterName;
    session_.Offset = settings.Offset;
    session_.TitleOffset = settings.TitleOffset;
}

// An older database gets the unique index of admission numbers; one whose
// patients share numbers is named in the error log and works on as it is.
// Records due for archiving are archived before the lists show them.
void TF_Main::PrepareWard()
{
    QString error;
    WardService ward(session_.DBConnect, session_.UserNumber);
    if (!ward.Prepare(&error))
        LogError(QStringLiteral("住院号的唯一索引没有建立，错误原因：") + error);
    int archived = 0;
    if (!ward.ArchiveDue(QDateTime::currentDateTime(), archived, &error))
        LogError(QStringLiteral("自动归档失败，错误原因：") + error);
}

void TF_Main::WarnWithoutPrinter()
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        MessageBox::Information(this, QStringLiteral("没有安装打印机，不能打印，请安装打印机!"));
}

// The quit is posted: the event loop may not be running yet.
void TF_Main::EndProgram()
{
    programEnding_ = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

} // namespace kelvaro
