#include "app/PatientListRows.h"
#include "app/PatientPage.h"
#include "app/Session.h"
#include "ui/BulkUpdate.h"
#include "ui/ScrollPlace.h"

#include "db/PatientListQuery.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

#include <memory>

namespace kelvaro
{

namespace
{

const QString inHospital = QStringLiteral("在院");

struct ListColumn {
    const char* title;
    const char* field;
    int width;
};
constexpr ListColumn listColumns[] = {
    {"住院号", "SerialNumber", 120},
    {"姓名", "Name", 80},
    {"性别", "Sex", 60},
    {"年龄", "Age", 60},
    {"科室", "InHospitalSection", 130},
    {"床号", "BedNo", 100},
    {"入院日期", "InHospitalDate", 140},
    {"出院日期", "OutHospitalDate", 140},
};

// Server engines hand dates back as typed values; show them as the local
// engine's text shows them.
class DateTimeText : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return QStyledItemDelegate::displayText(value, locale);
    }
};

// Shows the list's columns in their order under their titles and hides the
// rest of "select *" (the key among them).
void ShowListColumns(QTableView& view, QSqlQueryModel& model)
{
    QHeaderView& header = *view.horizontalHeader();
    const QSqlRecord record = model.record();
    for (int column = 0; column < record.count(); ++column)
        view.setColumnHidden(column, true);
    int position = 0;
    for (const ListColumn& shown : listColumns) {
        const int column = record.indexOf(QString::fromLatin1(shown.field));
        if (column < 0)
            continue;
        model.setHeaderData(column, Qt::Horizontal, QString::fromUtf8(shown.title));
        view.setColumnHidden(column, false);
        header.moveSection(header.visualIndex(column), position++);
        view.setColumnWidth(column, shown.width);
    }
}

bool SameRows(const QSqlQueryModel& a, const QSqlQueryModel& b)
{
    if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount())
        return false;
    for (int row = 0; row < a.rowCount(); ++row) {
        for (int column = 0; column < a.columnCount(); ++column) {
            if (a.data(a.index(row, column)) != b.data(b.index(row, column)))
                return false;
        }
    }
    return true;
}

int RowOf(const QSqlQueryModel& model, const QString& contentId)
{
    const int column = model.record().indexOf(QStringLiteral("ContentID"));
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.data(model.index(row, column)).toString() == contentId)
            return row;
    }
    return -1;
}

} // namespace

void PatientPage::FillSectionFilter()
{
    Rows rows;
    QString error;
    const bool read = session_.DBConnect.Select(SectionFilterStatement(), rows, &error);
    if (!read) {
        MessageBox::Warning(this, QStringLiteral("访问数据库失败，错误原因：") + error);
        return;
    }
    CBoxSectionList->clear();
    for (const Row& row : rows)
        CBoxSectionList->addItem(row.text(QStringLiteral("SectionName")));
    CBoxSectionList->setCurrentIndex(0);
}

// A fresh database has no section when the window starts; without this the
// first patients registered would not be listed until the next start. With
// the choice kept, the list and its selection stay as they were.
void PatientPage::TakeEditedSections()
{
    const QString chosen = CBoxSectionList->currentText();
    FillSectionFilter();
    const int kept = CBoxSectionList->findText(chosen);
    if (kept >= 0)
        CBoxSectionList->setCurrentIndex(kept);
    RefreshPatientListInPlace();
}

void PatientPage::RefreshPatientList()
{
    if (!PatientListModel) {
        PatientListModel = new PatientListRows(this);
        PatientList->setModel(PatientListModel);
        PatientList->setItemDelegate(new DateTimeText(PatientList));
        PatientList->verticalHeader()->setVisible(true); // the row indicator
    }
    ShowOutsideDates();
    if (!SelectPatientList(session_.DBConnect, ListFilter(), *PatientListModel)) {
        MessageBox::Information(this, QStringLiteral("刷新病人列表失败，请重试!"));
        return;
    }
    ShowListColumns(*PatientList, *PatientListModel);
    if (PatientListModel->rowCount() > 0)
        PatientList->selectRow(0);
}

// A patient in hospital for longer than the period is easily missed: the
// nurse is told how many the list of 在院 leaves out.
void PatientPage::ShowOutsideDates()
{
    const PatientListFilter filter = ListFilter();
    int outside = 0;
    if (filter.Status != inHospital ||
        !CountInHospitalBefore(session_.DBConnect, filter, outside) || outside == 0) {
        LbOutsideDates->clear();
        return;
    }
    LbOutsideDates->setText(QStringLiteral("另有 %1 位在院病人入院日期早于所选日期").arg(outside));
}

// The list takes what is stored now without losing the nurse's place: the
// selected patient (by key; none when he left the list), the scroll position
// and the columns as she arranged them. An unchanged list is left alone, and
// a failed read keeps the list as it is.
void PatientPage::RefreshPatientListInPlace()
{
    if (!PatientListModel)
        return;
    ShowOutsideDates();
    auto fresh = std::make_unique<PatientListRows>();
    if (!SelectPatientList(session_.DBConnect, ListFilter(), *fresh) ||
        SameRows(*fresh, *PatientListModel))
        return;
    const std::optional<QString> selected = SelectedContentID();
    const QByteArray columns = PatientList->horizontalHeader()->saveState();
    const ScrollPlace place(*PatientList);
    const BulkUpdate bulk(PatientList);
    const std::unique_ptr<QItemSelectionModel> oldSelection(PatientList->selectionModel());
    const std::unique_ptr<QSqlQueryModel> oldModel(PatientListModel);
    fresh->setParent(this);
    PatientListModel = fresh.release();
    PatientList->setModel(PatientListModel);
    ShowListColumns(*PatientList, *PatientListModel);
    PatientList->horizontalHeader()->restoreState(columns);
    const int row = selected ? RowOf(*PatientListModel, *selected) : -1;
    if (row >= 0)
        PatientList->selectRow(row);
    place.Restore(*PatientList);
}

PatientListFilter PatientPage::ListFilter() const
{
    return {TxtName->text(),           TxtSN->text(),   CBoxSectionList->currentText(),
            CBoxStatus->currentText(), DTBegin->date(), DTEnd->date()};
}

// No current row, as after the selected patient left the list, is no
// selection: an action must not fall on whoever came first.
std::optional<QString> PatientPage::SelectedContentID() const
{
    const int row = PatientList->currentIndex().row();
    if (!PatientListModel || row < 0)
        return std::nullopt;
    return PatientListModel->record(row).value(QStringLiteral("ContentID")).toString();
}

void PatientPage::PatientListDblClick(const QModelIndex& index)
{
    if (!PatientListModel || !index.isValid())
        return;
    const QSqlRecord row = PatientListModel->record(index.row());
    const auto text = [&row](const char* field) {
        return row.value(QString::fromLatin1(field)).toString();
    };
    Q_EMIT PatientChosen({text("ContentID"), text("SerialNumber"), text("Name"),
                          text("InHospitalSection"), text("BedNo"),
                          row.value(QStringLiteral("CurrentStatus")).toInt()});
}

void PatientPage::CBoxStatusChange()
{
    const bool listsInHospital = CBoxStatus->currentText() == inHospital;
    LbType->setText(listsInHospital ? QStringLiteral("入院日期") : QStringLiteral("出院日期"));
    BtnOutHosReturn->setEnabled(!listsInHospital);
    BtnOutHos->setEnabled(listsInHospital);
    RefreshPatientList();
}

void PatientPage::CBoxSectionListChange()
{
    RefreshPatientList();
}

void PatientPage::DTBeginChange()
{
    RefreshPatientList();
}

void PatientPage::BtnRefreshPatientListClick()
{
    RefreshPatientList();
}

void PatientPage::ShowPatientChange()
{
    RefreshPatientList();
    Q_EMIT PatientsChanged();
}

} // namespace kelvaro
