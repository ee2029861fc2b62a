/*
 * Builds the 病人管理 page from top to bottom: tool bar, filter row, patient list and the line under
 * it, then connects the handlers. The administrator-only controls start hidden until
 * ShowAdministratorControls shows them. SetPeriod sets the date range with the pickers' signals
 * blocked, so code can preset it without refreshing the list, while a user's edit of either picker
 * runs DTBeginChange.
 */
#include "app/PatientPage.h"
#include "ui/MainControls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <utility>

namespace kelvaro
{

using namespace main_controls;

PatientPage::PatientPage(Session& session, QMenu* adminMenu, QWidget* parent)
    : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("PatientPage"));
    // Zero margins and spacing let the tool strip and the filter panel sit flush against the page
    // edges.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BuildToolBar(adminMenu, column);
    BuildFilters(column);
    BuildList(column);
    ConnectHandlers();
}

void PatientPage::BuildToolBar(QMenu* adminMenu, QBoxLayout* column)
{
    // Buttons are appended left to right in display order; the final stretch keeps them packed to
    // the left.
    QHBoxLayout* row = AddToolStrip(this, column, "ToolBar");
    BtnBaseInfo = AddMenuButton(row, "BtnBaseInfo", QStringLiteral("基础信息"),
                                StandardIcon(QStyle::SP_FileDialogDetailedView), adminMenu);
    BtnBaseInfo->setVisible(false); // the administrator's; start-up shows it
    BtnRefreshPatientList = AddToolButton(row, "BtnRefreshPatientList", QStringLiteral("刷新病人"),
                                          StandardIcon(QStyle::SP_BrowserReload));
    BtnRefreshPatientList->setToolTip(QStringLiteral("刷新病人列表"));
    AddSeparator(row);
    // BtnRefreshList carries 添加病人, BtnCheckAdvice carries 修改病人 and BtnCalcPrice carries 删除病人;
    // ConnectHandlers ties each button to the handler of the same name.
    BtnRefreshList = AddToolButton(row, "BtnRefreshList", QStringLiteral("添加病人"),
                                   StandardIcon(QStyle::SP_FileDialogNewFolder));
    BtnCheckAdvice = AddToolButton(row, "BtnCheckAdvice", QStringLiteral("修改病人"),
                                   StandardIcon(QStyle::SP_FileDialogContentsView));
    BtnCalcPrice = AddToolButton(row, "BtnCalcPrice", QStringLiteral("删除病人"),
                                 StandardIcon(QStyle::SP_TrashIcon));
    AddSeparator(row);
    BtnOutHos = AddToolButton(row, "BtnOutHos", QStringLiteral("病人出院"),
                              StandardIcon(QStyle::SP_DialogApplyButton));
    BtnOutHosReturn = AddToolButton(row, "BtnOutHosReturn", QStringLiteral("出院回退"),
                                    StandardIcon(QStyle::SP_ArrowBack));
    BtnOutHosReturn->setEnabled(false);
    BtnArchive = AddToolButton(row, "BtnArchive", QStringLiteral("归档"),
                               StandardIcon(QStyle::SP_DialogSaveButton));
    BtnUndoArchive = AddToolButton(row, "BtnUndoArchive", QStringLiteral("取消归档"),
                                   StandardIcon(QStyle::SP_DialogResetButton));
    BtnArchive->setVisible(false); // the administrator's; start-up shows them
    BtnUndoArchive->setVisible(false);
    AddSeparator(row);
    BtnExit = AddToolButton(row, "BtnExit", QStringLiteral("退出"),
                            StandardIcon(QStyle::SP_DialogCloseButton));
    row->addStretch();
}

void PatientPage::BuildFilters(QBoxLayout* column)
{
    auto* panel = Named(new QFrame(this), "FilterPanel");
    auto* row = new QHBoxLayout(panel);
    // The filters sit in their own framed panel, which is added to the column after the tool bar.
    row->setContentsMargins(8, 6, 8, 6);

    TxtName = AddLabelled(row, QStringLiteral("姓名："), Named(new QLineEdit(panel), "TxtName"));
    TxtSN = AddLabelled(row, QStringLiteral("住院号："), Named(new QLineEdit(panel), "TxtSN"));
    CBoxStatus =
        AddLabelled(row, QStringLiteral("状态："), Named(new QComboBox(panel), "CBoxStatus"));
    CBoxStatus->addItems({QStringLiteral("在院"), QStringLiteral("出院")});
    // 在院 is preselected; setCurrentIndex emits no activated signal, so no handler runs.
    CBoxStatus->setCurrentIndex(0);
    CBoxSectionList =
        AddLabelled(row, QStringLiteral("科室："), Named(new QComboBox(panel), "CBoxSectionList"));
    // The box is at least eight characters wide even before the sections are filled in.
    CBoxSectionList->setMinimumContentsLength(8);
    CBoxSectionList->setSizeAdjustPolicy(QComboBox::AdjustToContents); // long names whole

    DTBegin = NewDatePicker(panel, "DTBegin");
    LbType = AddLabel(row, QStringLiteral("入院日期："), DTBegin);
    LbType->setObjectName(QStringLiteral("LbType"));
    // Its later texts are shorter; the row does not move when they replace it.
    LbType->setMinimumWidth(LbType->sizeHint().width());
    row->addWidget(DTBegin);
    DTEnd = AddLabelled(row, QStringLiteral("至"), NewDatePicker(panel, "DTEnd"));
    row->addStretch();
    column->addWidget(panel);
    // Enter in a text filter applies it, as 刷新病人 does.
    for (QLineEdit* filter : {TxtName, TxtSN})
        connect(filter, &QLineEdit::returnPressed, this, &PatientPage::BtnRefreshPatientListClick);
}

void PatientPage::BuildList(QBoxLayout* column)
{
    PatientList = Named(new QTableView(this), "PatientList");
    // Selection is read-only, by whole rows and single, so that each action works on one patient,
    // the current row.
    PatientList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PatientList->setSelectionBehavior(QAbstractItemView::SelectRows);
    PatientList->setSelectionMode(QAbstractItemView::SingleSelection);
    PatientList->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // A stretch of 1 gives the list all the spare height; the filter panel and the outside-dates
    // line keep their size hints.
    column->addWidget(PatientList, 1);
    LbOutsideDates = Named(new QLabel(this), "LbOutsideDates");
    LbOutsideDates->setContentsMargins(8, 3, 8, 3);
    column->addWidget(LbOutsideDates);
}

// Combo boxes answer the user's choice only (activated), so that filling or
// presetting them in code runs no handler; date pickers answer every change,
// as their handler expects.
void PatientPage::ConnectHandlers()
{
    using Handler = void (PatientPage::*)();
    // Each tool button is paired with its click handler. BtnBaseInfo is left out because it drops
    // down the administrator's menu instead.
    const std::pair<QToolButton*, Handler> buttons[] = {
        {BtnRefreshPatientList, &PatientPage::BtnRefreshPatientListClick},
        {BtnRefreshList, &PatientPage::BtnRefreshListClick},
        {BtnCheckAdvice, &PatientPage::BtnCheckAdviceClick},
        {BtnCalcPrice, &PatientPage::BtnCalcPriceClick},
        {BtnOutHos, &PatientPage::BtnOutHosClick},
        {BtnOutHosReturn, &PatientPage::BtnOutHosReturnClick},
        {BtnArchive, &PatientPage::BtnArchiveClick},
        {BtnUndoArchive, &PatientPage::BtnUndoArchiveClick},
        {BtnExit, &PatientPage::BtnExitClick},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, handler);
    connect(CBoxStatus, &QComboBox::activated, this, &PatientPage::CBoxStatusChange);
    connect(CBoxSectionList, &QComboBox::activated, this, &PatientPage::CBoxSectionListChange);
    // Both pickers share DTBeginChange, so a change to either end of the range runs the same
    // handler.
    for (QDateEdit* picker : {DTBegin, DTEnd})
        connect(picker, &QDateEdit::dateChanged, this, &PatientPage::DTBeginChange);
    // Double-clicking a row runs PatientListDblClick with that row's index.
    connect(PatientList, &QTableView::doubleClicked, this, &PatientPage::PatientListDblClick);
}

void PatientPage::SetPeriod(const QDate& begin, const QDate& end)
{
    // Both blockers last until the function ends, so neither setDate runs DTBeginChange, and the
    // list is not refreshed halfway with one old date.
    const QSignalBlocker quietBegin(DTBegin), quietEnd(DTEnd);
    DTBegin->setDate(begin);
    DTEnd->setDate(end);
}

void PatientPage::ShowAdministratorControls()
{
    // Shows the three controls that BuildToolBar built hidden.
    BtnBaseInfo->setVisible(true);
    BtnArchive->setVisible(true);
    BtnUndoArchive->setVisible(true);
}

void PatientPage::BtnExitClick()
{
    // Closes the top-level window that holds the page, not the page alone.
    window()->close();
}

} // namespace kelvaro
