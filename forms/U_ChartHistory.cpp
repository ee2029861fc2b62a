/*
 * Builds the change-history dialog for one patient's chart, with a filter row that picks either a
 * single day or a date range. A change of the day radio or of any date picker calls RefreshList,
 * which reads that patient's lines for the chosen dates with ReadHistoryLines, hands them to the
 * table model and shows their count. ShowDay and ShowPeriod set the filters with signals blocked,
 * so the list is read once rather than once per setter. Print and PDF both check the model for
 * lines, build a HistoryReport and pass it to the matching callback in HistoryOutput.
 */
#include "forms/U_ChartHistory.h"

#include "chart/HistoryLines.h"
#include "forms/HistoryTableModel.h"
#include "model/ChartContent.h"
#include "ui/MessageBox.h"
#include "ui/Named.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvaro
{

namespace
{

// One format serves both the pickers' display and the filter's date strings, so the dates sent to
// ReadHistoryLines read exactly as the user sees them.
const QString DateFormat = QStringLiteral("yyyy-MM-dd");

// All three pickers start on today, so a period filter first covers today alone.
QDateEdit* DatePicker(QWidget* parent, const QString& name)
{
    auto* picker = Named(new QDateEdit(parent), name);
    picker->setDisplayFormat(DateFormat);
    picker->setCalendarPopup(true);
    picker->setDate(QDate::currentDate());
    return picker;
}

// The constructor keeps only this text and the patient id, so the dialog does not hold on to the
// chart after it is built.
QString PatientOf(const ChartContent& chart)
{
    return QStringLiteral("姓名：%1  住院号：%2  科别：%3  床号：%4")
        .arg(chart.Name, chart.SerialNumber, chart.InHospitalSection, chart.BedNo);
}

} // namespace

// Nothing is read here: the list stays empty until ShowDay, ShowPeriod, RefreshList or a filter
// change runs.
TF_ChartHistory::TF_ChartHistory(Database& db, const ChartContent& chart, int startHour,
                                 HistoryOutput output, QWidget* parent)
    : QDialog(parent), db_(db), patientId_(chart.PatientID), patient_(PatientOf(chart)),
      startHour_(startHour), output_(std::move(output))
{
    setObjectName(QStringLiteral("F_ChartHistory"));
    setWindowTitle(
        QStringLiteral("修改记录 - 姓名：%1  住院号：%2").arg(chart.Name, chart.SerialNumber));
    BuildControls();
    resize(860, 520);
}

TF_ChartHistory::~TF_ChartHistory() = default;

QWidget* TF_ChartHistory::BuildFilters()
{
    auto* filters = new QWidget(this);
    RdoDay = Named(new QRadioButton(QStringLiteral("当日"), filters), QStringLiteral("RdoDay"));
    DTDate = DatePicker(filters, QStringLiteral("DTDate"));
    RdoPeriod =
        Named(new QRadioButton(QStringLiteral("时间段"), filters), QStringLiteral("RdoPeriod"));
    DTBegin = DatePicker(filters, QStringLiteral("DTBegin"));
    DTEnd = DatePicker(filters, QStringLiteral("DTEnd"));
    // A QButtonGroup is exclusive by default, so checking one radio unchecks the other.
    auto* group = new QButtonGroup(filters);
    group->addButton(RdoDay);
    group->addButton(RdoPeriod);
    // This is checked before the signals below are connected, so building the row triggers no
    // read.
    RdoDay->setChecked(true);
    auto* row = new QHBoxLayout(filters);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(RdoDay);
    row->addWidget(DTDate);
    row->addSpacing(16);
    row->addWidget(RdoPeriod);
    row->addWidget(DTBegin);
    row->addWidget(new QLabel(QStringLiteral("至"), filters));
    row->addWidget(DTEnd);
    row->addStretch();
    // Every picker re-reads, even the ones the current mode ignores; changing DTBegin in day mode
    // reads the same list again.
    for (QDateEdit* picker : {DTDate, DTBegin, DTEnd})
        connect(picker, &QDateEdit::dateChanged, this, [this] { RefreshList(); });
    // Only RdoDay is connected: switching to RdoPeriod unchecks RdoDay through the group, so its
    // toggled signal fires on either switch and the list is read once.
    connect(RdoDay, &QRadioButton::toggled, this, [this] { RefreshList(); });
    return filters;
}

void TF_ChartHistory::BuildControls()
{
    model_ = new HistoryTableModel(this);
    GridHistory = Named(new QTableView(this), QStringLiteral("GridHistory"));
    GridHistory->setModel(model_);
    GridHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridHistory->verticalHeader()->setVisible(false);
    GridHistory->horizontalHeader()->setStretchLastSection(true);
    // Fixed widths: a whole chart's history is too long to measure.
    const int widths[] = {150, 70, 70, 90, 130, 130};
    for (int column = 0; column < int(std::size(widths)); ++column)
        GridHistory->setColumnWidth(column, widths[column]);
    LbCount = Named(new QLabel(this), QStringLiteral("LbCount"));
    BtnPrint = NamedButton(QStringLiteral("BtnPrint"), QStringLiteral("打印(&P)"), this);
    BtnPdf = NamedButton(QStringLiteral("BtnPdf"), QStringLiteral("导出PDF(&D)"), this);
    BtnClose = NamedButton(QStringLiteral("BtnClose"), QStringLiteral("关闭(&X)"), this);
    connect(BtnPrint, &QPushButton::clicked, this, &TF_ChartHistory::BtnPrintClick);
    connect(BtnPdf, &QPushButton::clicked, this, &TF_ChartHistory::BtnPdfClick);
    // Closing only rejects, because HasUnsavedInput is always false here.
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LbCount);
    buttons->addStretch();
    for (QPushButton* button : {BtnPrint, BtnPdf, BtnClose})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildFilters());
    // Stretch factor 1 gives the table all the spare height.
    layout->addWidget(GridHistory, 1);
    layout->addLayout(buttons);
}

// The lambda captures by reference but runs inside SetFilters before this call returns, so the
// reference to day stays valid.
void TF_ChartHistory::ShowDay(const QDate& day)
{
    SetFilters([&] {
        DTDate->setDate(day);
        RdoDay->setChecked(true);
    });
}

void TF_ChartHistory::ShowPeriod(const QDate& first, const QDate& last)
{
    SetFilters([&] {
        DTBegin->setDate(first);
        DTEnd->setDate(last);
        RdoPeriod->setChecked(true);
    });
}

// Lists once, after all of them are set.
void TF_ChartHistory::SetFilters(const std::function<void()>& set)
{
    // RdoPeriod needs no blocker: nothing is connected to it, and the toggled signal that checking
    // it causes on RdoDay is blocked here. The blockers are released only after RefreshList
    // returns.
    const QSignalBlocker quietDay(RdoDay);
    const QSignalBlocker quietDate(DTDate);
    const QSignalBlocker quietBegin(DTBegin);
    const QSignalBlocker quietEnd(DTEnd);
    set();
    RefreshList();
}

void TF_ChartHistory::RefreshList()
{
    // In day mode both bounds take DTDate's date, so a single day is read as a one-day period.
    ChartHistoryFilter filter;
    filter.patientIds = {patientId_};
    const bool oneDay = RdoDay->isChecked();
    filter.firstDate = (oneDay ? DTDate : DTBegin)->date().toString(DateFormat);
    filter.lastDate = (oneDay ? DTDate : DTEnd)->date().toString(DateFormat);
    HistoryLineVec lines;
    QString error;
    // After a failed read the count and the model are still replaced with what lines holds, so the
    // previous list does not stay on screen.
    if (!ReadHistoryLines(db_, filter, startHour_, lines, &error))
        MessageBox::Information(this, QStringLiteral("读取修改记录失败，错误原因：") + error);
    // The count is taken before lines is moved into the model below.
    LbCount->setText(QStringLiteral("共 %1 项修改").arg(lines.size()));
    model_->SetLines(std::move(lines));
}

// Every filter change re-reads the list, so this period text describes the lines being printed; in
// period mode it reads begin, 至, end.
HistoryReport TF_ChartHistory::Report() const
{
    const QString period = RdoDay->isChecked()
                               ? DTDate->date().toString(DateFormat)
                               : DTBegin->date().toString(DateFormat) + QStringLiteral(" 至 ") +
                                     DTEnd->date().toString(DateFormat);
    return {patient_, QStringLiteral("日期：") + period, model_->Lines()};
}

void TF_ChartHistory::BtnPrintClick()
{
    // An empty list never reaches the output callbacks.
    if (model_->Lines().empty()) {
        MessageBox::Information(this, QStringLiteral("没有发现修改记录，不能打印!"));
        return;
    }
    output_.print(this, Report());
}

void TF_ChartHistory::BtnPdfClick()
{
    if (model_->Lines().empty()) {
        MessageBox::Information(this, QStringLiteral("没有发现修改记录，不能导出PDF!"));
        return;
    }
    output_.pdf(this, Report());
}

} // namespace kelvaro
