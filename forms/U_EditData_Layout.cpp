/*
 * Builds the day-entry dialog's widgets: a date picker, one tab per slot built from
 * SlotEditFields, a daily panel built from DailyEditFields, and the buttons. Each field's text
 * change marks implausible values and recomputes the warning scores. Controls that carry an entry
 * option are recorded in governed_ so ApplyOptions can enable or disable them later. FieldGrid
 * places labelled controls two to a row. ChainFields runs Enter and Tab through every page, then
 * the daily values and 保存. Each SlotPage's edits follow SlotEditFields' order, and FillSlot and
 * FocusValue rely on that order by index.
 */
#include "forms/U_EditData.h"

#include "forms/ByteLimit.h"
#include "forms/EditDataFields.h"
#include "forms/SlotPageKeys.h"
#include "forms/ValueMark.h"
#include "model/EntryValues.h"
#include "model/ValueChecks.h"
#include "ui/FieldFocus.h"
#include "ui/Named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace kelvaro
{

namespace
{

// Passed to ByteLimit for the first slot's memo only.
constexpr int MemoBytes = 20;

// The items are only suggestions: free text still goes through the combo's line edit, and that
// line edit is the one the pages listen to.
QComboBox* EditableList(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* box = Named(new QComboBox(parent), name);
    box->setEditable(true);
    box->addItems(items);
    return box;
}

// Minute precision, the same HH:mm form that EventTimeOr parses when a stored day is loaded.
QTimeEdit* TimePicker(QWidget* parent, const QString& name)
{
    auto* picker = Named(new QTimeEdit(parent), name);
    picker->setDisplayFormat(QStringLiteral("HH:mm"));
    return picker;
}

// Two labelled controls to a row: the label, the control, then its unit.
class FieldGrid
{
public:
    // Each half of a row holds a label, a control and a unit, in columns 0–2 and 3–5; only the
    // control columns 1 and 4 stretch.
    explicit FieldGrid(QWidget* parent) : grid_(new QGridLayout(parent))
    {
        // Tight enough for the longest labels within the dialog's fixed width.
        grid_->setContentsMargins(6, 6, 6, 6);
        grid_->setHorizontalSpacing(4);
        grid_->setColumnStretch(1, 1);
        grid_->setColumnStretch(4, 1);
    }

    void Add(const QString& label, QWidget* control, const QString& unit = {})
    {
        // The placement alternates halves: count_ 0 goes to row 0, column 0; count_ 1 to row 0,
        // column 3; count_ 2 to row 1, column 0.
        const int column = 3 * (count_ % 2);
        const int row = count_ / 2;
        ++count_;
        auto* caption = new QLabel(label);
        caption->setBuddy(control);
        grid_->addWidget(caption, row, column, Qt::AlignRight);
        // Both columns of fields share the width left by the labels evenly.
        control->setSizePolicy(QSizePolicy::Ignored, control->sizePolicy().verticalPolicy());
        control->setMinimumWidth(48);
        grid_->addWidget(control, row, column + 1);
        if (!unit.isEmpty())
            grid_->addWidget(new QLabel(unit), row, column + 2);
    }
    // A control over the whole width of a row of its own.
    void AddWide(const QString& label, QWidget* control)
    {
        // count_ is rounded up to an even number so the wide row starts fresh. For example, count_
        // 3 becomes 4, giving row 2; count_ then becomes 6, so the next Add lands on row 3, column
        // 0.
        count_ += count_ % 2;
        const int row = count_ / 2;
        count_ += 2;
        auto* caption = new QLabel(label);
        caption->setBuddy(control);
        grid_->addWidget(caption, row, 0, Qt::AlignRight);
        // The control spans columns 1 to 5, across both halves.
        grid_->addWidget(control, row, 1, 1, 5);
    }
    // A control without a label in the next free place.
    void AddBare(QWidget* control)
    {
        // A bare control takes all three columns of its half, where a label, a control and a unit
        // would otherwise sit.
        const int column = 3 * (count_ % 2);
        grid_->addWidget(control, count_ / 2, column, 1, 3);
        ++count_;
    }

private:
    QGridLayout* grid_;
    int count_ = 0;
};

// A slot page's fields in screen order, the memo last.
std::vector<QWidget*> PageFields(const SlotPage& page)
{
    // This needs edits to be non-empty with the memo as its last entry, because the memo is moved
    // to the end after the event controls.
    std::vector<QWidget*> fields(page.edits.begin(), page.edits.end() - 1);
    fields.insert(fields.end(), {page.ChkHXJ, page.CBoxEvent, page.DTEventTime, page.CBoxEventTwo,
                                 page.DTEventTimeTwo, page.edits.back()});
    return fields;
}

} // namespace

// DayText starts as the admission date. CustomizeWindowHint turns off Qt's default title-bar
// hints, and only the title hint is asked for again.
TF_EditData::TF_EditData(Database& db, _TemperatureData& chart, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      DayText(chart.InHospitalDate), db_(db), chart_(chart)
{
    setObjectName(QStringLiteral("F_EditData"));
    setWindowTitle(QStringLiteral("录入体温单数据"));
    BuildControls();
    setFixedSize(395, 640); // room for the early warning items and the score
}

void TF_EditData::BuildControls()
{
    // Whose chart this is, filled when the dialog is shown.
    LbPatient = Named(new QLabel(this), QStringLiteral("LbPatient"));
    DTDate = Named(new QDateEdit(this), QStringLiteral("DTDate"));
    DTDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTDate->setCalendarPopup(true);
    auto* top = new QHBoxLayout;
    auto* dateLabel = new QLabel(QStringLiteral("日期："));
    dateLabel->setBuddy(DTDate);
    top->addWidget(dateLabel);
    top->addWidget(DTDate);
    top->addStretch();

    PageCtrl = Named(new QTabWidget(this), QStringLiteral("PageCtrl"));
    // The tabs start without text; SetSlotCaptions names them at show time, once StartHour has
    // been set.
    for (int slot = 0; slot < SlotCount; ++slot)
        PageCtrl->addTab(BuildSlotPage(slot), QString());

    // Enter in an edit must not save the day.
    BtnSave = NamedButton(QStringLiteral("BtnSave"), QStringLiteral("保存(&S)"), this);
    BtnCancel = NamedButton(QStringLiteral("BtnCancel"), QStringLiteral("退出(&X)"), this);
    BtnHistory = NamedButton(QStringLiteral("BtnHistory"), QStringLiteral("修改记录(&H)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnHistory);
    buttons->addStretch();
    for (QPushButton* button : {BtnSave, BtnCancel})
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(LbPatient);
    layout->addLayout(top);
    layout->addWidget(PageCtrl);
    layout->addWidget(BuildDailyPanel());
    layout->addLayout(buttons);

    // DTDate's handler is connected only once every page and the daily panel exist, because
    // DTDateChange reads all of them.
    connect(DTDate, &QDateEdit::dateChanged, this, &TF_EditData::DTDateChange);
    connect(BtnSave, &QPushButton::clicked, this, &TF_EditData::BtnSaveClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TF_EditData::reject);
    connect(BtnHistory, &QPushButton::clicked, this, &TF_EditData::BtnHistoryClick);
    // This must follow the construction of the pages and the daily panel, because it reads pages_
    // and daily_ to build the chain.
    ChainFields();
    // SlotPageKeys receives a way to find each page's first enabled field.
    new SlotPageKeys(this, PageCtrl, [this](int slot) { return FirstField(slot); });
}

// Enter and Tab go through a slot page in screen order, on to the next
// slot's page, then the daily values and 保存. From the date they go to the
// page on view, whichever slot's tab was clicked last.
void TF_EditData::ChainFields()
{
    // The chain begins at the date picker and ends at 保存, with BtnSaveClick handed over as the
    // chain's callback.
    std::vector<QWidget*> chain{DTDate};
    for (const SlotPage& page : pages_) {
        const std::vector<QWidget*> fields = PageFields(page);
        chain.insert(chain.end(), fields.begin(), fields.end());
    }
    chain.insert(chain.end(), daily_.begin(), daily_.end());
    chain.push_back(BtnSave);
    auto* enter = new EnterChain(
        std::move(chain), [this] { BtnSaveClick(); }, EnterChain::Keys::EnterAndTab);
    // From the date, the next field is the first enabled field of the tab on view rather than slot
    // 0's.
    enter->GoOnFrom(DTDate, [this] { return FirstField(PageCtrl->currentIndex()); });
}

QWidget* TF_EditData::FirstField(int slot) const
{
    // An out-of-range slot, such as a currentIndex of -1, yields nullptr.
    if (slot < 0 || slot >= SlotCount)
        return nullptr;
    for (QWidget* field : PageFields(pages_[size_t(slot)])) {
        // Fields disabled by options or by read-only mode are skipped; if a page has no enabled
        // field, the result is nullptr.
        if (field->isEnabled())
            return field;
    }
    return nullptr;
}

QWidget* TF_EditData::BuildSlotPage(int slot)
{
    auto* page = new QWidget;
    const QString number = QString::number(slot + 1);
    SlotPage& controls = pages_[size_t(slot)];
    FieldGrid grid(page);
    for (const SlotEditField& field : SlotEditFields()) {
        QWidget* control = nullptr;
        QLineEdit* edit = nullptr;
        // A field without items gets a plain edit; otherwise it gets an editable combo whose line
        // edit is watched, so both kinds report typing the same way.
        if (field.items.isEmpty()) {
            control = edit = Named(new QLineEdit(page), field.name + number);
        } else {
            auto* box = EditableList(page, field.name + number, field.items);
            control = box;
            edit = box->lineEdit();
        }
        controls.edits.push_back(control);
        // Using edit as the context object ends the connection when the edit is destroyed.
        connect(edit, &QLineEdit::textChanged, edit,
                [this, edit, value = field.value](const QString& text) {
                    MarkValue(edit, ImplausibleReason(value, text));
                    ShowScores();
                });
        // The memo is left out here and added as a wide row after the events, so it sits last on
        // the page, matching PageFields.
        if (field.value != &TemperatureData::Memo)
            grid.Add(field.label, control, field.unit);
        if (!field.option.isEmpty())
            Governed(control, field.option);
    }
    controls.ChkHXJ = Named(new QCheckBox(QStringLiteral("使用呼吸机"), page), "ChkHXJ" + number);
    grid.AddBare(controls.ChkHXJ);
    Governed(controls.ChkHXJ, QStringLiteral("呼吸机"));

    controls.CBoxEvent = EditableList(page, "CBoxEvent" + number, EventItems());
    controls.DTEventTime = TimePicker(page, "DTEventTime" + number);
    controls.CBoxEventTwo = EditableList(page, "CBoxEventTwo" + number, EventItems());
    controls.DTEventTimeTwo = TimePicker(page, "DTEventTimeTwo" + number);
    grid.Add(QStringLiteral("事件1："), controls.CBoxEvent);
    grid.Add(QStringLiteral("事件时间："), controls.DTEventTime);
    grid.Add(QStringLiteral("事件2："), controls.CBoxEventTwo);
    grid.Add(QStringLiteral("事件时间："), controls.DTEventTimeTwo);
    // Only the second event and its time are governed by an option; the first event is not.
    Governed(controls.CBoxEventTwo, QStringLiteral("事件2"));
    Governed(controls.DTEventTimeTwo, QStringLiteral("事件2"));

    // The cast relies on the memo field having no items, so it was built as a QLineEdit.
    auto* memo = static_cast<QLineEdit*>(controls.edits.back());
    grid.AddWide(SlotEditFields().back().label, memo);
    controls.LbScore = Named(new QLabel(page), "LbScore" + number);
    controls.LbScore->setAutoFillBackground(true);
    grid.AddWide(QStringLiteral("预警评分："), controls.LbScore);
    if (slot == 0) {
        new ByteLimit(memo, MemoBytes);
        memo->setToolTip(QStringLiteral("最多接收10个汉字"));
    }
    return page;
}

QWidget* TF_EditData::BuildDailyPanel()
{
    auto* panel = new QGroupBox(this);
    FieldGrid grid(panel);
    for (const DailyEditField& field : DailyEditFields()) {
        // Each daily field is a plain line edit or an editable combo, in DailyEditFields order,
        // which FillDaily and FocusValue index by.
        QWidget* control = field.items.isEmpty()
                               ? static_cast<QWidget*>(Named(new QLineEdit(panel), field.name))
                               : EditableList(panel, field.name, field.items);
        daily_.push_back(control);
        // Only plain line edits are connected: qobject_cast gives null for a combo, so daily
        // combos neither mark values nor rescore.
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            connect(edit, &QLineEdit::textChanged, edit,
                    [this, edit, value = field.value](const QString& text) {
                        MarkValue(edit, ImplausibleReason(value, text));
                        ShowScores(); // the blood pressures count
                    });
        // The field named TxtGMYW alone gets a whole row.
        if (field.name == u"TxtGMYW")
            grid.AddWide(field.label, control);
        else
            grid.Add(field.label, control, field.unit);
        if (!field.option.isEmpty())
            Governed(control, field.option);
    }
    return panel;
}

// This only records the pair; the enabled state changes in ApplyOptions, when a stored day is
// loaded.
void TF_EditData::Governed(QWidget* control, const QString& option)
{
    governed_.emplace_back(control, option);
}

} // namespace kelvaro
