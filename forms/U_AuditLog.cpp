/*
 * Builds and runs the audit log viewer: a row of filters over a read-only table, with a count
 * below. Each query reads the entries that match the date range, user and admission number into
 * records_, and ShowRecords rebuilds the table from them. The export writes records_ as CSV and
 * then adds its own audit entry.
 */
#include "forms/U_AuditLog.h"

#include "common/CsvText.h"
#include "common/DaysBefore.h"
#include "common/WholeOutput.h"
#include "db/AuditLog.h"
#include "ui/FieldFocus.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ui/Named.h"

#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvaro
{

namespace
{

QDateEdit* DatePicker(const char* name, const QDate& date, QWidget* parent)
{
    auto* picker = Named(new QDateEdit(date, parent), name);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace

TF_AuditLog::TF_AuditLog(Database& db, const QString& user, QWidget* parent)
    : QDialog(parent), db_(db), user_(user)
{
    setObjectName(QStringLiteral("F_AuditLog"));
    setWindowTitle(QStringLiteral("审计日志"));
    BuildControls();
    resize(960, 560);
}

void TF_AuditLog::BuildControls()
{
    AuditList = Named(new QTableWidget(0, int(AuditColumnTitles().size()), this), "AuditList");
    AuditList->setHorizontalHeaderLabels(AuditColumnTitles());
    AuditList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AuditList->setSelectionBehavior(QAbstractItemView::SelectRows);
    AuditList->verticalHeader()->hide();
    AuditList->horizontalHeader()->setStretchLastSection(true);
    // The first five columns get fixed widths; the last stretches to fill the table.
    for (auto [column, width] : {std::pair{0, 140}, {1, 110}, {2, 110}, {3, 170}, {4, 90}})
        AuditList->setColumnWidth(column, width);
    LbCount = Named(new QLabel(this), "LbCount");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(BuildFilters());
    layout->addWidget(AuditList, 1);
    layout->addWidget(LbCount);

    connect(BtnQuery, &QPushButton::clicked, this, &TF_AuditLog::BtnQueryClick);
    connect(BtnExport, &QPushButton::clicked, this, &TF_AuditLog::BtnExportClick);
    // Enter in the user or admission-number field runs the query.
    new EnterChain({TxtUser, TxtSN}, [this] { BtnQueryClick(); });
}

// The last month, as the patient filters start.
QLayout* TF_AuditLog::BuildFilters()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The range starts 30 days before today and ends today, as whole dates.
    DTBegin = DatePicker("DTBegin", DaysBefore(now, 30).date(), this);
    DTEnd = DatePicker("DTEnd", now.date(), this);
    TxtUser = Named(new QLineEdit(this), "TxtUser");
    TxtSN = Named(new QLineEdit(this), "TxtSN");
    BtnQuery = NamedButton(QStringLiteral("BtnQuery"), QStringLiteral("查询(&Q)"), this);
    BtnExport = NamedButton(QStringLiteral("BtnExport"), QStringLiteral("导出(&E)"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("日期："), this));
    row->addWidget(DTBegin);
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    row->addWidget(DTEnd);
    row->addWidget(new QLabel(QStringLiteral("用户："), this));
    row->addWidget(TxtUser);
    row->addWidget(new QLabel(QStringLiteral("住院号："), this));
    row->addWidget(TxtSN);
    row->addWidget(BtnQuery);
    row->addWidget(BtnExport);
    return row;
}

void TF_AuditLog::showEvent(QShowEvent* event)
{
    // A show by the program runs the query at once with the starting filters, so the dialog opens
    // with the last month's entries; a restore by the window system does not query again.
    if (!event->spontaneous())
        BtnQueryClick();
    QDialog::showEvent(event);
}

AuditFilter TF_AuditLog::Filter() const
{
    // User and admission number are trimmed, so stray spaces do not narrow the search.
    return {DTBegin->date(), DTEnd->date(), TxtUser->text().trimmed(), TxtSN->text().trimmed()};
}

void TF_AuditLog::BtnQueryClick()
{
    QString error;
    if (!ReadAuditLog(db_, Filter(), records_, &error)) {
        // records_ is emptied on failure, so the table and any later export show nothing stale.
        records_.clear();
        MessageBox::Warning(this, QStringLiteral("查询审计日志失败，错误原因：") + error);
    }
    ShowRecords();
}

void TF_AuditLog::ShowRecords()
{
    // clearContents drops the old items and setRowCount sizes the table to records_; the table
    // owns each new item.
    AuditList->clearContents();
    AuditList->setRowCount(int(records_.size()));
    for (size_t row = 0; row < records_.size(); ++row) {
        const QStringList columns = AuditColumns(records_[row]);
        for (int column = 0; column < columns.size(); ++column)
            AuditList->setItem(int(row), column, new QTableWidgetItem(columns.at(column)));
    }
    // For twelve entries this reads 共 12 条.
    LbCount->setText(QStringLiteral("共 %1 条").arg(records_.size()));
}

// What is shown goes out as it is shown; the export is itself audited.
void TF_AuditLog::BtnExportClick()
{
    const QString file =
        ChooseFile(this, {FileRequest::Mode::Save, QStringLiteral("CSV文件(*.csv)"),
                          QStringLiteral("csv"), QStringLiteral("审计日志.csv")});
    // An empty name means the file choice was cancelled.
    if (file.isEmpty())
        return;
    QString error;
    // Exports the records of the last query, which differ from what the filter fields now say if
    // those were changed since.
    if (!WriteWholeOutput(file, AuditCsv(records_), &error)) {
        MessageBox::Warning(this, QStringLiteral("导出审计日志失败，错误原因：") + error);
        return;
    }
    // The export is audited only after the file is written, with the entry count and the native
    // path as detail.
    AppendAuditOrLog(
        db_,
        {user_, audit::AuditExported,
         QStringLiteral("%1 条，%2").arg(records_.size()).arg(QDir::toNativeSeparators(file))});
    MessageBox::Information(this, QStringLiteral("导出审计日志成功!"));
}

} // namespace kelvaro
