/*
 * Builds the ward batch-entry dialog and loads one section, day and time slot of patients into its
 * model for the grid. Each show by the program runs FormShow, which fills the selectors with their
 * signals blocked, loads the round, audits the opening and only then connects the selectors to
 * RoundChanged. A change of selector either settles what was typed and reloads, or puts the
 * selectors back to the round still shown. Which optional columns are shown is stored in the
 * workstation's configuration, and news from a DatabaseWatch updates rows through FollowOthers.
 */
#include "forms/U_WardRound.h"

#include "chart/WarningScore.h"
#include "common/ConfigStore.h"
#include "db/AuditLog.h"
#include "db/DatabaseWatch.h"
#include "db/Sections.h"
#include "forms/WardRoundColumns.h"
#include "forms/WardRoundGrid.h"
#include "model/EntryValues.h"
#include "ui/MessageBox.h"
#include "ui/Named.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvaro
{

namespace
{

// What this workstation chose under "显示列", by title: the columns shown
// that start hidden, and those hidden that start shown; on an element every
// configuration file has, since none is ever added to one.
const QString ColumnsPath = QStringLiteral("BaseConfig");
const QString ColumnsKey = QStringLiteral("WardRoundColumns");
const QString HiddenColumnsKey = QStringLiteral("WardRoundHiddenColumns");

// HiddenFirst columns are listed under ColumnsKey when shown, ShownFirst ones under
// HiddenColumnsKey when hidden; Fixed columns never reach here.
QString ChoiceKey(RoundColumn::Choice choice)
{
    return choice == RoundColumn::Choice::HiddenFirst ? ColumnsKey : HiddenColumnsKey;
}

} // namespace

TF_WardRound::TF_WardRound(Database& db, const QString& section, DatabaseWatch* watch,
                           QWidget* parent)
    : QDialog(parent), db_(db), ownSection_(section)
{
    setObjectName(QStringLiteral("F_WardRound"));
    setWindowTitle(QStringLiteral("病区批量录入"));
    BuildControls();
    // With no watch the rows change only through this dialog's own saves and reloads.
    if (!watch)
        return;
    connect(watch, &DatabaseWatch::ChartSaved, this,
            [this](const QString& patientId) { FollowOthers(patientId); });
    // An empty patient id tells FollowOthers that any row may have changed.
    connect(watch, &DatabaseWatch::DatabaseChanged, this, [this] { FollowOthers({}); });
}

void TF_WardRound::BuildControls()
{
    Grid = new WardRoundGrid(this);
    Grid->setModel(&model_);
    Grid->horizontalHeader()->setDefaultSectionSize(64);
    LbDue = Named(new QLabel(this), "LbDue");
    LbSaved = Named(new QLabel(this), "LbSaved");
    BtnSave = Named(new QPushButton(QStringLiteral("保存(&S)"), this), "BtnSave");
    BtnCancel = Named(new QPushButton(QStringLiteral("退出(&X)"), this), "BtnCancel");
    // Not auto-default, so Enter while a button has focus does not trigger it as the dialog's
    // default and save or quit in the middle of typing.
    for (QPushButton* button : {BtnSave, BtnCancel})
        button->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LbDue);
    bottom->addWidget(LbSaved, 1);
    bottom->addWidget(BtnSave);
    bottom->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildTopRow());
    layout->addWidget(Grid, 1);
    layout->addLayout(bottom);
    BuildColumnChooser();
    resize(1000, 560);

    connect(BtnSave, &QPushButton::clicked, this, &TF_WardRound::BtnSaveClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TF_WardRound::reject);
    // Ctrl+S (the platform's Save key) saves exactly as the button does.
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            &TF_WardRound::BtnSaveClick);
}

QWidget* TF_WardRound::BuildTopRow()
{
    auto* top = new QWidget(this);
    CBoxSection = Named(new QComboBox(top), "CBoxSection");
    DTDate = Named(new QDateEdit(top), "DTDate");
    DTDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTDate->setCalendarPopup(true);
    CBoxSlot = Named(new QComboBox(top), "CBoxSlot");
    BtnColumns = Named(new QToolButton(top), "BtnColumns");
    BtnColumns->setText(QStringLiteral("显示列"));
    BtnColumns->setPopupMode(QToolButton::InstantPopup);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    const std::pair<QString, QWidget*> fields[] = {{QStringLiteral("科室："), CBoxSection},
                                                   {QStringLiteral("日期："), DTDate},
                                                   {QStringLiteral("时间点："), CBoxSlot}};
    for (const auto& [label, field] : fields) {
        row->addWidget(new QLabel(label, top));
        row->addWidget(field);
    }
    row->addStretch();
    row->addWidget(BtnColumns);
    return top;
}

// 体重, 大便, 小便, 入量, 出量, 吸氧 and 疼痛 stay hidden until the nurse
// shows them; 心率, 物理降温, 呼吸机, 血压, 血氧 and 意识 are shown until a
// ward that does not take them hides them, and Enter passes them by.
void TF_WardRound::BuildColumnChooser()
{
    auto* menu = new QMenu(BtnColumns);
    const auto& columns = RoundColumns();
    // Reads the list matching this column's choice each time. Example: a ShownFirst column listed
    // under HiddenColumnsKey gives chosen true, and true == false leaves it unchecked, so hidden;
    // unlisted it gives false == false, checked, so shown.
    for (size_t c = 0; c < columns.size(); ++c) {
        const RoundColumn::Choice choice = columns[c].choice;
        if (choice == RoundColumn::Choice::Fixed)
            continue;
        const bool chosen = ReadConfig(ColumnsPath, ChoiceKey(choice))
                                .split(u',', Qt::SkipEmptyParts)
                                .contains(columns[c].title);
        QAction* action = Named(menu->addAction(columns[c].title), "Show" + columns[c].title);
        action->setCheckable(true);
        action->setChecked(chosen == (choice == RoundColumn::Choice::HiddenFirst));
        Grid->setColumnHidden(int(c), !action->isChecked());
        // The index is captured by value so each action keeps its own column.
        connect(action, &QAction::toggled, this, [this, c](bool on) { ShowColumn(int(c), on); });
    }
    BtnColumns->setMenu(menu);
}

// Both keys are rewritten from the whole grid, not just the toggled column, so the stored lists
// always match what is hidden; Fixed columns fall in neither branch and are never written.
void TF_WardRound::ShowColumn(int column, bool shown)
{
    Grid->setColumnHidden(column, !shown);
    QStringList shownLater, hidden;
    const auto& columns = RoundColumns();
    for (size_t c = 0; c < columns.size(); ++c) {
        const bool isHidden = Grid->isColumnHidden(int(c));
        if (columns[c].choice == RoundColumn::Choice::HiddenFirst && !isHidden)
            shownLater << columns[c].title;
        else if (columns[c].choice == RoundColumn::Choice::ShownFirst && isHidden)
            hidden << columns[c].title;
    }
    WriteConfig(ColumnsPath, ColumnsKey, shownLater.join(u','));
    WriteConfig(ColumnsPath, HiddenColumnsKey, hidden.join(u','));
}

// One flag per model column, true where the grid shows it; SaveRow hands this to DayToSave.
std::vector<bool> TF_WardRound::ShownDaily() const
{
    std::vector<bool> shown;
    for (int c = 0; c < model_.columnCount(); ++c)
        shown.push_back(!Grid->isColumnHidden(c));
    return shown;
}

void TF_WardRound::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, such as restoring a minimized window; only a
    // show by the program reloads, so typed rows survive the others.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// Today's slot of now, the section's patients, the cursor on the first 体温.
void TF_WardRound::FormShow()
{
    const ChartSlot now = SlotHolding(StartHour, QDateTime::currentDateTime());
    // On later shows the change signals are already connected, so without these blockers each
    // setter below would call RoundChanged.
    const QSignalBlocker blockDate(DTDate), blockSlot(CBoxSlot), blockSection(CBoxSection);
    DTDate->setDate(now.day);
    CBoxSlot->clear();
    for (int slot = 0; slot < SlotCount; ++slot)
        CBoxSlot->addItem(SlotCaption(StartHour, slot));
    CBoxSlot->setCurrentIndex(now.slot);
    LoadSections();
    LoadRound();
    AuditOpening();
    // UniqueConnection keeps repeated FormShow calls from connecting again, which would run
    // RoundChanged once per duplicate.
    connect(DTDate, &QDateEdit::dateChanged, this, &TF_WardRound::RoundChanged,
            Qt::UniqueConnection);
    connect(CBoxSlot, &QComboBox::currentIndexChanged, this, &TF_WardRound::RoundChanged,
            Qt::UniqueConnection);
    connect(CBoxSection, &QComboBox::currentIndexChanged, this, &TF_WardRound::RoundChanged,
            Qt::UniqueConnection);
}

void TF_WardRound::LoadSections()
{
    CBoxSection->clear();
    CBoxSection->setEnabled(ownSection_.isEmpty());
    if (!ownSection_.isEmpty()) {
        CBoxSection->addItem(ownSection_);
        return;
    }
    QStringList names;
    QString error;
    // On a failed read the warning shows and the list takes whatever names holds, possibly none.
    if (!ReadSectionNames(db_, names, &error))
        MessageBox::Warning(this, QStringLiteral("读取科室信息失败，错误原因：") + error);
    CBoxSection->addItems(names);
}

void TF_WardRound::LoadRound()
{
    WardRoundModel::Round round;
    round.day = DTDate->date();
    round.startHour = StartHour;
    round.slot = CBoxSlot->currentIndex();
    std::vector<RoundPatient> patients;
    QString error;
    const QString section = CBoxSection->currentText();
    // The reads stop at the first failure, whose message is in error; the model is still loaded,
    // with the patients read so far, possibly none.
    if (!ReadDueParameters(db_, round.parameters, &error) ||
        !ReadOptions(db_, round.options, &error) ||
        !LoadWardRound(db_, section, round.day, round.parameters, patients, &error, StartHour))
        MessageBox::Warning(this, QStringLiteral("读取病区病人失败，错误原因：") + error);
    model_.Load(round, std::move(patients));
    // Wide enough for "缺 收缩压、心率、呼吸、体温、意识".
    const int scoreColumn = RoundColumnOf(RoundColumn::Kind::Score);
    // Reapplied on every load, overriding the column chooser: the score column shows only when the
    // ward uses a warning method.
    Grid->setColumnHidden(scoreColumn, WardWarningMethod(round.parameters) == WarningMethod::None);
    Grid->setColumnWidth(scoreColumn, Grid->fontMetrics().horizontalAdvance(
                                          QStringLiteral("缺 收缩压、心率、呼吸、体温、意识  ")));
    for (const RoundColumn::Kind kind :
         {RoundColumn::Kind::Bed, RoundColumn::Kind::Name, RoundColumn::Kind::Serial})
        Grid->resizeColumnToContents(RoundColumnOf(kind));
    // Remembered so RoundChanged can put the selectors back when the nurse keeps what she typed.
    shownRound_ = round;
    shownSection_ = section;
    LbSaved->clear();
    ShowCounts();
    Grid->setCurrentIndex(Grid->NextStop(model_.index(0, 0), false));
    Grid->setFocus();
}

void TF_WardRound::AuditOpening()
{
    AppendAuditOrLog(db_, {Operator, audit::WardRoundOpened,
                           QStringLiteral("科室：%1，时段：%2 %3时")
                               .arg(shownSection_, shownRound_.day.toString(Qt::ISODate),
                                    SlotCaption(StartHour, shownRound_.slot))});
}

void TF_WardRound::ShowCounts()
{
    // Recomputed after each load, save and update from others.
    LbDue->setText(QStringLiteral("本时段应测 %1 人，已录 %2 人")
                       .arg(model_.DueCount())
                       .arg(model_.EnteredCount()));
}

// Another section, day or slot: what was typed is saved, dropped or kept
// as the nurse says; kept, the grid stays where it was.
void TF_WardRound::RoundChanged()
{
    // True when nothing was typed, or the nurse chose to save or drop it; then the newly selected
    // round is loaded.
    if (SettleTyped()) {
        LoadRound();
        return;
    }
    // Signals are blocked so putting the selectors back does not call RoundChanged again.
    const QSignalBlocker blockDate(DTDate), blockSlot(CBoxSlot), blockSection(CBoxSection);
    DTDate->setDate(shownRound_.day);
    CBoxSlot->setCurrentIndex(shownRound_.slot);
    CBoxSection->setCurrentText(shownSection_);
}

} // namespace kelvaro
