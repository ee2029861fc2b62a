/*
 * Builds the patient tab: a tool strip of patient actions, a filter row (name, admission number,
 * status, department, date range) and a read-only table of patients. Every control goes into a
 * `TF_Main` member for `ConnectHandlers`, except the two text filters, whose Enter key is
 * connected here. `BtnBaseInfo` is handed `AdvPopupMenu2`, so `BuildMenus` must have run first.
 */
#include "app/U_Main.h"
#include "app/U_Main_Controls.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace kelvaro
{

using namespace main_controls;

// The tool strip and filters sit above the table, which has stretch 1 and takes the rest of the
// height.
QWidget* TF_Main::BuildPatientPage()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BuildPatientToolBar(page, column);
    BuildPatientFilters(page, column);

    PatientList = Named(new QTableView(page), "PatientList");
    // The table is read-only, with whole-row single selection, so a click selects exactly one
    // patient's row.
    PatientList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PatientList->setSelectionBehavior(QAbstractItemView::SelectRows);
    PatientList->setSelectionMode(QAbstractItemView::SingleSelection);
    PatientList->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    column->addWidget(PatientList, 1);
    return page;
}

void TF_Main::BuildPatientToolBar(QWidget* page, QBoxLayout* column)
{
    QHBoxLayout* row = AddToolStrip(page, column, "ToolBar");
    // This button opens `AdvPopupMenu2`, the administrator's menu.
    BtnBaseInfo = AddMenuButton(row, "BtnBaseInfo", QStringLiteral("基础信息"),
                                StandardIcon(QStyle::SP_FileDialogDetailedView), AdvPopupMenu2);
    BtnBaseInfo->setVisible(false); // the administrator's; start-up shows it
    BtnRefreshPatientList = AddToolButton(row, "BtnRefreshPatientList", QStringLiteral("刷新病人"),
                                          StandardIcon(QStyle::SP_BrowserReload));
    BtnRefreshPatientList->setToolTip(QStringLiteral("刷新病人列表"));
    AddSeparator(row);
    // The labels, not the member names, say what these buttons do: `BtnRefreshList` adds,
    // `BtnCheckAdvice` edits and `BtnCalcPrice` deletes. `ConnectHandlers` pairs each with its
    // handler by member, so relabelling needs no change there.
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
    // Starts disabled; nothing in this file enables it.
    BtnOutHosReturn->setEnabled(false);
    AddSeparator(row);
    BtnExit = AddToolButton(row, "BtnExit", QStringLiteral("退出"),
                            StandardIcon(QStyle::SP_DialogCloseButton));
    row->addStretch();
}

void TF_Main::BuildPatientFilters(QWidget* page, QBoxLayout* column)
{
    auto* panel = Named(new QFrame(page), "FilterPanel");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 6, 8, 6);

    TxtName = AddLabelled(row, QStringLiteral("姓名："), Named(new QLineEdit(panel), "TxtName"));
    TxtSN = AddLabelled(row, QStringLiteral("住院号："), Named(new QLineEdit(panel), "TxtSN"));
    CBoxStatus =
        AddLabelled(row, QStringLiteral("状态："), Named(new QComboBox(panel), "CBoxStatus"));
    // Two statuses in this order. Setting index 0 emits no `activated`, so no handler runs.
    CBoxStatus->addItems({QStringLiteral("在院"), QStringLiteral("出院")});
    CBoxStatus->setCurrentIndex(0);
    CBoxSectionList =
        AddLabelled(row, QStringLiteral("科室："), Named(new QComboBox(panel), "CBoxSectionList"));
    // The box keeps room for at least 8 characters even when it is empty.
    CBoxSectionList->setMinimumContentsLength(8);
    CBoxSectionList->setSizeAdjustPolicy(QComboBox::AdjustToContents); // long names whole

    // The picker is made before its label because `AddLabel` is handed it.
    DTBegin = NewDatePicker(panel, "DTBegin");
    LbType = AddLabel(row, QStringLiteral("入院日期："), DTBegin);
    LbType->setObjectName(QStringLiteral("LbType"));
    // Its later texts are shorter; the row does not move when they replace it.
    LbType->setMinimumWidth(LbType->sizeHint().width());
    // The picker is added after the label, so the label precedes it in the row.
    row->addWidget(DTBegin);
    // The end date sits after the start date in the same row.
    DTEnd = AddLabelled(row, QStringLiteral("至"), NewDatePicker(panel, "DTEnd"));
    row->addStretch();
    column->addWidget(panel);
    // Enter in a text filter applies it, as 刷新病人 does.
    for (QLineEdit* filter : {TxtName, TxtSN})
        connect(filter, &QLineEdit::returnPressed, this, &TF_Main::BtnRefreshPatientListClick);
}

} // namespace kelvaro
