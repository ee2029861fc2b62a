/*
 * Builds the chart tab. A tool strip at the top holds entry, ward round, print, refresh, history,
 * a week spin box and an offset-preview check box. Below it, a fixed-width panel holds a date
 * range over the patient tree, and a scroll area shows the chart image. Each control is stored in
 * a `TF_Main` member that `ConnectHandlers` later connects. The print button is handed
 * `AdvPopupMenu1` as it stands, and the tree's context menu uses `N8` and `AdvPopupMenu3`, so
 * `BuildMenus` must run first.
 */
#include "app/U_Main.h"
#include "app/U_Main_Controls.h"
#include "app/U_Main_WardRound.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

// Resources of a static library are linked in only when something refers to them.
static void InitMainWindowResources()
{
    // Registers the `mainwindow` resource collection so that `:/PrintIcon` can be found.
    // `BuildChartToolBar` calls this before loading that icon.
    Q_INIT_RESOURCE(mainwindow);
}

namespace kelvaro
{

using namespace main_controls;

namespace
{
// The tree panel keeps this width whatever the window does; long patient entries scroll sideways
// instead.
constexpr int kTreePanelWidth = 224;
// The chart image is drawn at 800×1150. The scroll area adds scroll bars when it is smaller than
// that.
constexpr QSize kImageSize(800, 1150);
// Upper bound of the week spin box, which runs from week 1 to week 100.
constexpr int kLastWeek = 100;
} // namespace

// The tool strip sits above the body row, and in that row only the chart view has stretch, so the
// extra width goes to the image rather than the tree.
QWidget* TF_Main::BuildChartPage()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BuildChartToolBar(page, column);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(4, 4, 4, 4);
    column->addLayout(body, 1);
    body->addWidget(BuildTreePanel(page));
    body->addWidget(BuildChartView(page), 1);
    return page;
}

void TF_Main::BuildChartToolBar(QWidget* page, QBoxLayout* column)
{
    InitMainWindowResources();
    QHBoxLayout* row = AddToolStrip(page, column, "ChartToolBar");
    BtnRefreshTree = AddToolButton(row, "BtnRefreshTree", QStringLiteral("刷新病人"),
                                   StandardIcon(QStyle::SP_BrowserReload));
    BtnInputData = AddToolButton(row, "BtnInputData", QStringLiteral("录入体温数据"),
                                 StandardIcon(QStyle::SP_FileDialogContentsView));
    // `AddWardRound` puts its controls into the row at this point, between entry and print.
    AddWardRound(*this, row);
    // This menu button opens `AdvPopupMenu1`, which holds the print items.
    AdvToolBarMenuButton1 =
        AddMenuButton(row, "AdvToolBarMenuButton1", QStringLiteral("打印体温单"),
                      QIcon(QStringLiteral(":/PrintIcon")), AdvPopupMenu1);
    BtnRefresh = AddToolButton(row, "BtnRefresh", QStringLiteral("刷新"),
                               StandardIcon(QStyle::SP_BrowserReload));
    BtnHistory = AddToolButton(row, "BtnHistory", QStringLiteral("修改记录"),
                               StandardIcon(QStyle::SP_FileDialogDetailedView));
    AddSeparator(row);

    TxtWeek = Named(new QSpinBox(row->parentWidget()), "TxtWeek");
    // No handlers are connected yet, so setting the range and the start value runs none.
    TxtWeek->setRange(1, kLastWeek);
    TxtWeek->setValue(1);
    TxtWeek->setAlignment(Qt::AlignCenter);
    // The box stands between the two labels, read as week N.
    AddLabelled(row, QStringLiteral("第"), TxtWeek);
    AddLabel(row, QStringLiteral("周"), TxtWeek);
    AddSeparator(row);

    ChkOffsetPreView = Named(new QCheckBox(row->parentWidget()), "ChkOffsetPreView");
    ChkOffsetPreView->setText(QStringLiteral("偏移预览"));
    row->addWidget(ChkOffsetPreView);
    row->addStretch();
}

QWidget* TF_Main::BuildTreePanel(QWidget* page)
{
    auto* panel = Named(new QWidget(page), "TreePanel");
    panel->setFixedWidth(kTreePanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* period = new QFormLayout;
    column->addLayout(period);
    // `ConnectHandlers` connects both ends of the range to `DTBegin2Change` later.
    DTBegin2 = NewDatePicker(panel, "DTBegin2");
    DTEnd2 = NewDatePicker(panel, "DTEnd2");
    period->addRow(QStringLiteral("日期："), DTBegin2);
    period->addRow(QStringLiteral("至"), DTEnd2);

    PatientTreeView = Named(new QTreeWidget(panel), "PatientTreeView");
    PatientTreeView->setHeaderHidden(true);
    // A leaf keeps its whole text (the admission number tells two patients of
    // one name apart); a narrow panel scrolls sideways instead of cutting it.
    PatientTreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    PatientTreeView->header()->setStretchLastSection(false);
    // Custom policy, so that the request signal below runs the lambda instead of a default menu.
    PatientTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The items are chosen before the menu opens: a menu left with nothing
    // but its separator would not open, and so never choose them again.
    connect(PatientTreeView, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // `AdvPopupMenu3Popup` sets up the items first, and the visibility of `N8` then decides
        // whether the menu opens at all. The position arrives in viewport coordinates, so it is
        // mapped from the viewport to the screen.
        AdvPopupMenu3Popup();
        if (N8->isVisible())
            AdvPopupMenu3->popup(PatientTreeView->viewport()->mapToGlobal(at));
    });
    column->addWidget(PatientTreeView, 1);
    return panel;
}

QWidget* TF_Main::BuildChartView(QWidget* page)
{
    ScrollBox = Named(new QScrollArea(page), "ScrollBox");
    // The image is centred horizontally and held at the top, on a dark surround.
    ScrollBox->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ScrollBox->setBackgroundRole(QPalette::Dark);

    // `setWidget` below moves the label into the scroll area, which then owns it.
    Image = Named(new QLabel(ScrollBox), "Image");
    Image->setFixedSize(kImageSize);
    Image->setAlignment(Qt::AlignCenter);
    Image->setBackgroundRole(QPalette::Base);
    // The Base role with auto-fill makes the page a light sheet against the dark surround.
    Image->setAutoFillBackground(true);
    ScrollBox->setWidget(Image);
    return ScrollBox;
}

} // namespace kelvaro
