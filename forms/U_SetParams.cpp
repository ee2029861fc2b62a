/*
 * Edits the system parameters in one dialog. Each show started by the program reloads everything:
 * the start time, due rules and lock minutes from the database, remembered as baselines for later
 * comparison, and the printer, offsets and backup mode from the workstation's configuration file.
 * 保存 first checks the start hour and lock minutes, then Save writes the database parameters, each
 * audited, followed by the configuration entries in a fixed order. Only if all succeed are the
 * start hour, printer and offsets kept for the getters and the dialog accepted.
 */
#include "forms/U_SetParams.h"

#include "common/ConfigStore.h"
#include "db/AuditLog.h"
#include "db/DueParameters.h"
#include "db/LockMinutes.h"
#include "db/SystemParameters.h"
#include "forms/DueRulesBox.h"
#include "ui/MessageBox.h"
#include "ui/Named.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kelvaro
{

namespace
{

const QString BackupPath = QStringLiteral("BaseConfig|BackupDB");
const QString PrinterPath = QStringLiteral("BaseConfig|Printer");
const QString MarginPath = QStringLiteral("BaseConfig|Margin");
// Used both to show the backup time and to write it to the configuration file.
const QString TimeFormat = QStringLiteral("HH:mm");

// A stored time as "17:30" or with seconds; invalid when it is neither.
QTime StoredTime(const QString& text)
{
    // "17:30" matches the first pattern and "17:30:00" only the second. An empty or other text
    // gives an invalid time, which LoadBackup replaces with the current time.
    const QTime time = QTime::fromString(text, QStringLiteral("H:mm"));
    return time.isValid() ? time : QTime::fromString(text, QStringLiteral("H:mm:ss"));
}

// Says what `field` must hold and puts the administrator back there.
void Refuse(QLineEdit* field, const QString& text)
{
    MessageBox::Information(field->window(), text);
    field->setFocus();
    // Selecting the rejected text lets the next keystrokes replace it.
    field->selectAll();
}

bool Store(const QString& path, const QString& attribute, const QString& value, QString& error)
{
    if (WriteConfig(path, attribute, value))
        return true;
    // The message names the path and attribute that could not be written; error is left alone on
    // success.
    error = QStringLiteral("无法写入配置文件AppConfig.xml（%1 %2）").arg(path, attribute);
    return false;
}

} // namespace

TF_SetParams::TF_SetParams(Database& db, const QString& user, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), db_(db),
      user_(user)
{
    setObjectName(QStringLiteral("F_SetParams"));
    setWindowTitle(QStringLiteral("设置参数"));
    BuildControls();
}

void TF_SetParams::BuildControls()
{
    TxtValue = Named(new QLineEdit(this), "TxtValue");
    TxtLockTime = Named(new QLineEdit(this), "TxtLockTime");
    TxtLockTime->setToolTip(QStringLiteral("无键盘和鼠标操作多少分钟后锁定窗口，0为不锁定"));
    TxtTitleOffset = Named(new QLineEdit(this), "TxtTitleOffset");
    TxtOffset = Named(new QLineEdit(this), "TxtOffset");
    CBoxPrinterList = Named(new QComboBox(this), "CBoxPrinterList");
    CBoxPrinterList->setMinimumWidth(200);

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("体温单起始时间："), TxtValue);
    top->addRow(QStringLiteral("自动锁定时间（分钟）："), TxtLockTime);
    auto* bottom = new QFormLayout;
    bottom->addRow(QStringLiteral("标题偏移量："), TxtTitleOffset);
    bottom->addRow(QStringLiteral("整体偏移量："), TxtOffset);
    bottom->addRow(QStringLiteral("默认打印机："), CBoxPrinterList);

    BtnSave = Named(new QPushButton(QStringLiteral("保存(&S)"), this), "BtnSave");
    BtnExit = Named(new QPushButton(QStringLiteral("退出(&X)"), this), "BtnExit");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(BuildBackupGroup());
    layout->addLayout(bottom);
    dueRules_ = new DueRulesBox(this);
    layout->addWidget(dueRules_);
    layout->addLayout(buttons);

    connect(BtnSave, &QPushButton::clicked, this, &TF_SetParams::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TF_SetParams::BuildBackupGroup()
{
    auto* group = new QGroupBox(QStringLiteral("备份数据库设置"), this);
    RdoExitAppBackDB =
        Named(new QRadioButton(QStringLiteral("退出时自动备份数据库"), group), "RdoExitAppBackDB");
    RdoFixedTime = Named(new QRadioButton(QStringLiteral("定时备份时间："), group), "RdoFixedTime");
    RdoPrompt = Named(new QRadioButton(QStringLiteral("退出时提示备份数据库"), group), "RdoPrompt");
    DTBackDBTime = Named(new QTimeEdit(group), "DTBackDBTime");
    DTBackDBTime->setDisplayFormat(TimeFormat);

    auto* grid = new QGridLayout(group);
    grid->addWidget(RdoExitAppBackDB, 0, 0, 1, 2);
    grid->addWidget(RdoFixedTime, 1, 0);
    grid->addWidget(DTBackDBTime, 1, 1);
    grid->addWidget(RdoPrompt, 2, 0, 1, 2);

    connect(RdoExitAppBackDB, &QRadioButton::clicked, this, &TF_SetParams::RdoExitAppBackDBClick);
    connect(RdoFixedTime, &QRadioButton::clicked, this, &TF_SetParams::RdoFixedTimeClick);
    connect(RdoPrompt, &QRadioButton::clicked, this, &TF_SetParams::RdoPromptClick);
    return group;
}

void TF_SetParams::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, such as restoring a minimized window.
    // Reloading only on the program's own show() keeps values typed since then from being
    // overwritten.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TF_SetParams::FormShow()
{
    LoadSharedParameters();
    LoadPrinters();
    LoadOffsets();
    LoadBackup();
}

// The due rules show their defaults where nothing could be read.
void TF_SetParams::LoadSharedParameters()
{
    TxtValue->clear();
    QString value, error;
    DueParameters rules;
    int minutes = DefaultLockMinutes;
    // The reads short-circuit: after the first failure the later ones are skipped, so the rules
    // keep their defaults and minutes stays DefaultLockMinutes.
    const bool read = ReadStartTime(db_, value, &error) && ReadDueParameters(db_, rules, &error) &&
                      ReadLockMinutes(db_, minutes, &error);
    // Nothing stored yet: the hour the charts use meanwhile.
    TxtValue->setText(value.isEmpty() ? QString::number(SystemParameters{}.StartHour) : value);
    // Kept raw, and empty when nothing was stored, although the field shows the default hour;
    // StoreStartTime uses it as the audit's before-value. The rules and minutes below become the
    // baselines that StoreDueRules and StoreLockMinutes compare against, even when they are the
    // defaults left by a failed read.
    shownStartTime_ = value;
    shownRules_ = rules;
    shownLockMinutes_ = minutes;
    TxtLockTime->setText(QString::number(minutes));
    dueRules_->Show(rules);
    if (!read)
        MessageBox::Warning(this, QStringLiteral("初始化系统参数失败，错误原因：") + error);
}

// A stored printer that is no longer installed selects nothing.
void TF_SetParams::LoadPrinters()
{
    CBoxPrinterList->clear();
    // The blank first item lets the administrator choose no printer.
    CBoxPrinterList->addItem(QString());
    CBoxPrinterList->addItems(QPrinterInfo::availablePrinterNames());
    const QString stored = ReadConfig(PrinterPath, QStringLiteral("Value"));
    // findText gives -1 for a name not in the list. An empty stored name also gives -1 rather than
    // the blank item. Either way currentText is empty, so a save then stores an empty printer.
    CBoxPrinterList->setCurrentIndex(stored.isEmpty() ? -1 : CBoxPrinterList->findText(stored));
}

void TF_SetParams::LoadOffsets()
{
    for (auto [edit, attribute] :
         {std::pair{TxtOffset, "Offset"}, {TxtTitleOffset, "TitleOffset"}}) {
        const QString stored = ReadConfig(MarginPath, QString::fromLatin1(attribute));
        // A missing attribute shows 0.
        edit->setText(stored.isEmpty() ? QStringLiteral("0") : stored);
    }
}

void TF_SetParams::LoadBackup()
{
    bool ok = false;
    const int mode = ReadConfig(BackupPath, QStringLiteral("BackupDBMode")).toInt(&ok);
    const QTime stored = StoredTime(ReadConfig(BackupPath, QStringLiteral("AutoBackupTime")));
    DTBackDBTime->setTime(stored.isValid() ? stored : QTime::currentTime());
    // An unreadable mode or 1 picks backup on exit, 2 the fixed time, and any other number, such
    // as 3 or 0, the prompt. This matches the 1, 2 and 3 that Save writes.
    QRadioButton* chosen = !ok || mode == 1 ? RdoExitAppBackDB
                           : mode == 2      ? RdoFixedTime
                                            : RdoPrompt;
    chosen->setChecked(true);
    // The time edit is usable only in the fixed-time mode; the three click handlers below keep
    // this in step.
    DTBackDBTime->setEnabled(chosen == RdoFixedTime);
}

void TF_SetParams::RdoExitAppBackDBClick()
{
    DTBackDBTime->setEnabled(false);
}

void TF_SetParams::RdoFixedTimeClick()
{
    DTBackDBTime->setEnabled(true);
}

void TF_SetParams::RdoPromptClick()
{
    DTBackDBTime->setEnabled(false);
}

// A start hour outside the day or lock minutes outside 0 to a day store
// nothing at all.
void TF_SetParams::BtnSaveClick()
{
    // When the start hour or lock minutes are outside their ranges, the save stops at the first
    // one before anything is written.
    if (!TypedStartHour(TxtValue->text())) {
        Refuse(TxtValue, QStringLiteral("体温单起始时间必须是0到23之间的整数!"));
        return;
    }
    if (!TypedLockMinutes(TxtLockTime->text())) {
        Refuse(TxtLockTime, QStringLiteral("自动锁定时间必须是0到%1之间的整数（分钟），0为不锁定!")
                                .arg(LongestLockMinutes));
        return;
    }
    QString error;
    if (!Save(error)) {
        MessageBox::Warning(this, QStringLiteral("保存数据失败，错误原因：") + error);
        return;
    }
    MessageBox::Information(this, QStringLiteral("参数保存成功!"));
    // Read again from the field only after Save succeeded, so StartHour() keeps its earlier value
    // after a failed save.
    startHour_ = StartHourFromText(TxtValue->text());
    accept();
}

// In this order; a failure part-way leaves what was written before it and
// hands nothing back. A due rule the rules cannot use stops the save before
// anything is written.
bool TF_SetParams::Save(QString& error)
{
    // Mirrors LoadBackup: 1 is backup on exit, 2 the fixed time, 3 the prompt.
    const int mode = RdoExitAppBackDB->isChecked() ? 1 : RdoFixedTime->isChecked() ? 2 : 3;
    const QString printer = CBoxPrinterList->currentText();
    int offset = 0, titleOffset = 0;
    DueParameters rules;
    // The due rules are taken from their box first, so an unusable rule stops the save with
    // nothing written. The offsets are checked for integers only in SaveOffset, after the database
    // and the other configuration entries were written. The lock minutes are read again here on
    // the precondition that BtnSaveClick already accepted the same text.
    if (!dueRules_->Take(rules, error) || !StoreStartTime(error) ||
        !StoreLockMinutes(*TypedLockMinutes(TxtLockTime->text()), error) ||
        !StoreDueRules(rules, error) ||
        !Store(BackupPath, QStringLiteral("BackupDBMode"), QString::number(mode), error) ||
        !Store(BackupPath, QStringLiteral("AutoBackupTime"),
               DTBackDBTime->time().toString(TimeFormat), error) ||
        !Store(PrinterPath, QStringLiteral("Value"), printer, error) ||
        !SaveOffset(TxtOffset, QStringLiteral("Offset"), QStringLiteral("整体偏移量"), offset,
                    error) ||
        !SaveOffset(TxtTitleOffset, QStringLiteral("TitleOffset"), QStringLiteral("标题偏移量"),
                    titleOffset, error))
        return false;
    // These members change only when every step succeeded.
    printerName_ = printer;
    offset_ = offset;
    titleOffset_ = titleOffset;
    // One entry sums up the local settings as saved, whether or not they changed.
    AppendAuditOrLog(db_, {user_, audit::ParametersChanged, LocalSettingsText(mode, printer)});
    return true;
}

// The parameter every workstation shares is stored together with its entry
// in the audit.
bool TF_SetParams::StoreStartTime(QString& error)
{
    // Written and audited on every save, changed or not. With nothing stored before and 6 typed,
    // the entry reads "体温单起始时间：（无） → 6".
    const QString typed = TxtValue->text();
    return AuditedChange(
        db_,
        {user_, audit::ParametersChanged,
         QStringLiteral("体温单起始时间：%1 → %2")
             .arg(shownStartTime_.isEmpty() ? QStringLiteral("（无）") : shownStartTime_, typed)},
        [&](QString* reason) { return WriteStartTime(db_, typed, reason); }, &error);
}

// The lock's minutes, when the administrator changed them, with their entry
// in the audit.
bool TF_SetParams::StoreLockMinutes(int minutes, QString& error)
{
    // Compared with the value shown on load, so an unchanged value writes nothing and adds no
    // audit entry. Changing 10 to 30 is logged as "自动锁定时间：10 → 30".
    if (minutes == shownLockMinutes_)
        return true;
    return AuditedChange(
        db_,
        {user_, audit::ParametersChanged,
         QStringLiteral("自动锁定时间：%1 → %2").arg(shownLockMinutes_).arg(minutes)},
        [&](QString* reason) { return WriteLockMinutes(db_, minutes, reason); }, &error);
}

// The due rules, when the administrator changed one, with the items changed
// in their entry in the audit.
bool TF_SetParams::StoreDueRules(const DueParameters& rules, QString& error)
{
    QStringList changed;
    // Each item is compared as the text DueParameterText gives, before and after. Only differing
    // items are listed, joined by a full-width comma, and all rules are written together when any
    // differ.
    for (const DueParameterItem& item : DueParameterItems()) {
        const QString before = DueParameterText(shownRules_, item);
        const QString after = DueParameterText(rules, item);
        if (before != after)
            changed << QStringLiteral("%1 %2 → %3").arg(item.name, before, after);
    }
    if (changed.isEmpty())
        return true;
    return AuditedChange(
        db_, {user_, audit::ParametersChanged, QStringLiteral("应测规则：") + changed.join(u'，')},
        [&](QString* reason) { return WriteDueParameters(db_, rules, reason); }, &error);
}

// What this workstation keeps for itself, as the audit reads it.
QString TF_SetParams::LocalSettingsText(int mode, const QString& printer) const
{
    // mode is an int, so it gets its own arg before the four strings. The offsets appear as the
    // fields' text, not as the parsed numbers.
    return QStringLiteral("本机：备份方式 %1（%2），打印机 %3，整体偏移量 %4，标题偏移量 %5")
        .arg(mode)
        .arg(DTBackDBTime->time().toString(TimeFormat),
             printer.isEmpty() ? QStringLiteral("（无）") : printer, TxtOffset->text(),
             TxtTitleOffset->text());
}

bool TF_SetParams::SaveOffset(QLineEdit* edit, const QString& attribute, const QString& label,
                              int& offset, QString& error)
{
    bool ok = false;
    // offset is set even when parsing fails, to 0. "-3" gives -3, while "3a" stops the save with
    // the label and the text in error. The text, not the number, is what gets written.
    offset = edit->text().toInt(&ok);
    if (!ok) {
        error = QStringLiteral("%1“%2”不是整数").arg(label, edit->text());
        return false;
    }
    return Store(MarginPath, attribute, edit->text(), error);
}

} // namespace kelvaro
