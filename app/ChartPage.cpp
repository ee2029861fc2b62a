#include "app/ChartPage.h"

#include "app/PatientTree.h"
#include "app/PrintMenu.h"
#include "app/Session.h"
#include "ui/MainControls.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <utility>

// Resources of a static library are linked in only when something refers to them.
static void InitMainWindowResources()
{
    Q_INIT_RESOURCE(mainwindow);
}

namespace kelvaro
{

using namespace main_controls;

namespace
{
constexpr QSize kImageSize(800, 1150);
constexpr int kLastWeek = 100;
} // namespace

ChartPage::ChartPage(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("ChartPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BuildToolBar(column);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(4, 4, 4, 4);
    column->addLayout(body, 1);
    tree_ = new PatientTree(session_, this);
    body->addWidget(tree_);
    body->addWidget(BuildChartView(), 1);
    BuildTreeMenu();
    ConnectHandlers();
    InstallChartViewHooks();
}

void ChartPage::BuildToolBar(QBoxLayout* column)
{
    InitMainWindowResources();
    QHBoxLayout* row = AddToolStrip(this, column, "ChartToolBar");
    BtnRefreshTree = AddToolButton(row, "BtnRefreshTree", QStringLiteral("刷新病人"),
                                   StandardIcon(QStyle::SP_BrowserReload));
    BtnInputData = AddToolButton(row, "BtnInputData", QStringLiteral("录入体温数据"),
                                 StandardIcon(QStyle::SP_FileDialogContentsView));
    AddWardRound(row);
    auto* printMenu = new PrintMenu(
        session_, [this] { return TxtWeek->value(); }, this);
    AdvToolBarMenuButton1 =
        AddMenuButton(row, "AdvToolBarMenuButton1", QStringLiteral("打印体温单"),
                      QIcon(QStringLiteral(":/PrintIcon")), printMenu);
    BtnRefresh = AddToolButton(row, "BtnRefresh", QStringLiteral("刷新"),
                               StandardIcon(QStyle::SP_BrowserReload));
    BtnHistory = AddToolButton(row, "BtnHistory", QStringLiteral("修改记录"),
                               StandardIcon(QStyle::SP_FileDialogDetailedView));
    AddSeparator(row);

    TxtWeek = Named(new QSpinBox(row->parentWidget()), "TxtWeek");
    TxtWeek->setRange(1, kLastWeek);
    TxtWeek->setValue(1);
    TxtWeek->setAlignment(Qt::AlignCenter);
    AddLabelled(row, QStringLiteral("第"), TxtWeek);
    AddLabel(row, QStringLiteral("周"), TxtWeek);
    AddSeparator(row);

    ChkOffsetPreView = Named(new QCheckBox(row->parentWidget()), "ChkOffsetPreView");
    ChkOffsetPreView->setText(QStringLiteral("偏移预览"));
    row->addWidget(ChkOffsetPreView);
    row->addStretch();
}

// Beyond the usual hundred weeks when the chart has more pages; a week past
// the last page of a shorter chart still shows its empty grid. The week on
// view is drawn by the caller, also when a smaller range took it back.
void ChartPage::FitWeekRange()
{
    const QSignalBlocker drawnByCaller(TxtWeek);
    TxtWeek->setMaximum(std::max(kLastWeek, session_.ChartData->PageCount()));
}

QWidget* ChartPage::BuildChartView()
{
    ScrollBox = Named(new QScrollArea(this), "ScrollBox");
    ScrollBox->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ScrollBox->setBackgroundRole(QPalette::Dark);

    Image = Named(new QLabel(ScrollBox), "Image");
    Image->setFixedSize(kImageSize);
    Image->setAlignment(Qt::AlignCenter);
    Image->setBackgroundRole(QPalette::Base);
    Image->setAutoFillBackground(true);
    ScrollBox->setWidget(Image);
    return ScrollBox;
}

void ChartPage::BuildTreeMenu()
{
    AdvPopupMenu3 = Named(new QMenu(this), "AdvPopupMenu3");
    N8 = AddItem(AdvPopupMenu3, "N8", QStringLiteral("清除病人体温单数据"));
    N11 = AddSeparator(AdvPopupMenu3, "N11");
    N12 = AddItem(AdvPopupMenu3, "N12", QStringLiteral("导入体温单数据"));
    N13 = AddItem(AdvPopupMenu3, "N13", QStringLiteral("导出体温单数据"));
    N15 = AddItem(AdvPopupMenu3, "N15", QStringLiteral("导出FHIR数据"));
    // Import and export are the administrator's; start-up shows them.
    for (QAction* item : {N12, N13, N15})
        item->setVisible(false);
}

// The date pickers of the tree and the week box answer every change, as
// their handlers expect.
void ChartPage::ConnectHandlers()
{
    using Handler = void (ChartPage::*)();
    const std::pair<QToolButton*, Handler> buttons[] = {
        {BtnRefreshTree, &ChartPage::BtnRefreshTreeClick},
        {BtnInputData, &ChartPage::BtnInputDataClick},
        {BtnRefresh, &ChartPage::BtnRefreshClick},
        {BtnHistory, &ChartPage::BtnHistoryClick},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, handler);
    const std::pair<QAction*, Handler> items[] = {
        {N8, &ChartPage::N8Click},
        {N12, &ChartPage::N12Click},
        {N13, &ChartPage::N13Click},
        {N15, &ChartPage::N15Click},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, handler);
    connect(TxtWeek, &QSpinBox::textChanged, this, &ChartPage::TxtWeekChange);
    connect(TxtWeek, &QSpinBox::editingFinished, this, &ChartPage::TxtWeekExit);
    connect(tree_, &PatientTree::PatientChosen, this, &ChartPage::OpenChart);
    connect(tree_, &PatientTree::MenuRequested, this, &ChartPage::ShowTreeMenu);
}

void ChartPage::ShowAdministratorItems()
{
    for (QAction* item : {N12, N13, N15})
        item->setVisible(true);
}

void ChartPage::BtnRefreshTreeClick()
{
    tree_->LoadPatientTreeData();
    tree_->BuildPatientTree();
}

// The items are chosen before the menu opens: a menu left with nothing but
// its separator would not open, and so never choose them again.
void ChartPage::ShowTreeMenu(const QPoint& at)
{
    AdvPopupMenu3Popup();
    if (N8->isVisible())
        AdvPopupMenu3->popup(at);
}

// The chart menu items make sense only on a patient; a root or section hides them.
void ChartPage::AdvPopupMenu3Popup()
{
    if (tree_->BranchSelected()) {
        for (QAction* item : {N8, N12, N13, N15})
            item->setVisible(false);
        return;
    }
    N8->setVisible(true);
    if (session_.IsAdministrator())
        ShowAdministratorItems();
}

} // namespace kelvaro
