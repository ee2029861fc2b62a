/*
 * Builds the chart page's left panel: two date pickers above a tree of the patients read for that
 * period, under two fixed roots (in hospital, discharged), each split by section. ReadTreePatients
 * fills treePatients_, BuildPatientTree clears the tree and rebuilds every node from it, and each
 * leaf stores its index into treePatients_ under kPatientRole, so a leaf stays meaningful only
 * until treePatients_ is replaced. RefreshTreeInPlace rereads, compares and rebuilds only on
 * change, restoring the selection, the collapsed branches and the scroll position. Event hooks
 * turn a right press, the pointer entering and the Enter key into selection, focus and the
 * PatientChosen signal.
 */
#include "app/PatientTree.h"
#include "app/Session.h"
#include "ui/BulkUpdate.h"
#include "ui/MainControls.h"
#include "ui/ScrollPlace.h"

#include "ui/EventHook.h"
#include "ui/TreePath.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QFormLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace kelvaro
{

namespace
{

constexpr int kTreePanelWidth = 224;
constexpr int kPictureSize = 24;
constexpr int kTreeIndent = 27;
// Roots and sections never get a value under this role, which is how BranchSelected and LeafOf
// tell them from leaves.
constexpr int kPatientRole = Qt::UserRole; // a leaf's position in the tree's patients

// Draws into a transparent kPictureSize square with antialiasing, so every callback works in 24 by
// 24 coordinates.
QPixmap Picture(const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}

// Picture 0 (a closed folder) and picture 1 (the same folder open, shown
// while the node is selected) for roots and sections.
QIcon FolderIcon()
{
    const QColor edge(150, 110, 30);
    // The pixmap given to the constructor is the normal closed folder; the one added below is used
    // only in the Selected mode.
    QIcon icon(Picture([&](QPainter& p) {
        p.setPen(edge);
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(2.5, 6.5, 19, 14));
        p.drawRect(QRectF(2.5, 4.5, 8, 3));
    }));
    icon.addPixmap(
        Picture([&](QPainter& p) {
            p.setPen(edge);
            p.setBrush(QColor(230, 185, 70));
            p.drawRect(QRectF(2.5, 4.5, 17, 16));
            p.setBrush(QColor(255, 225, 130));
            p.drawPolygon(QPolygonF({{2.5, 20.5}, {6.5, 10.5}, {22.5, 10.5}, {19.5, 20.5}}));
        }),
        QIcon::Selected);
    return icon;
}

// Picture 2, for a patient, in both states.
QIcon PatientIcon()
{
    const QPixmap picture = Picture([](QPainter& p) {
        p.setPen(QColor(30, 80, 150));
        p.setBrush(QColor(90, 150, 220));
        p.drawEllipse(QRectF(8, 2.5, 8, 8));
        QPainterPath body;
        body.moveTo(4, 22);
        body.cubicTo(4, 11, 20, 11, 20, 22);
        body.closeSubpath();
        p.drawPath(body);
    });
    QIcon icon(picture);
    // The same pixmap in the Selected mode keeps a selected patient's picture unchanged.
    icon.addPixmap(picture, QIcon::Selected);
    return icon;
}

QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, const QIcon& icon)
{
    // The item's constructor appends it to `parent`, which owns it from then on.
    auto* node = new QTreeWidgetItem(parent, {text});
    node->setIcon(0, icon);
    return node;
}

// The section names the tree shows, from its first root.
QStringList ShownSections(const QTreeWidget& tree)
{
    QStringList sections;
    // Only the first root is read because BuildPatientTree puts the same sections under both
    // roots; an empty tree gives an empty list.
    if (const QTreeWidgetItem* root = tree.topLevelItem(0)) {
        for (int i = 0; i < root->childCount(); ++i)
            sections << root->child(i)->text(0);
    }
    return sections;
}

// Records the path of each root and section that is collapsed; leaves are not checked since they
// have no children to hide.
QList<QStringList> CollapsedBranches(const QTreeWidget& tree)
{
    QList<QStringList> collapsed;
    for (int r = 0; r < tree.topLevelItemCount(); ++r) {
        const QTreeWidgetItem* root = tree.topLevelItem(r);
        if (!root->isExpanded())
            collapsed << PathOf(root);
        for (int i = 0; i < root->childCount(); ++i) {
            if (!root->child(i)->isExpanded())
                collapsed << PathOf(root->child(i));
        }
    }
    return collapsed;
}

} // namespace

PatientTree::PatientTree(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("TreePanel"));
    setFixedWidth(kTreePanelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto* period = new QFormLayout;
    column->addLayout(period);
    DTBegin2 = main_controls::NewDatePicker(this, "DTBegin2");
    DTEnd2 = main_controls::NewDatePicker(this, "DTEnd2");
    period->addRow(QStringLiteral("日期："), DTBegin2);
    period->addRow(QStringLiteral("至"), DTEnd2);

    PatientTreeView = Named(new QTreeWidget(this), "PatientTreeView");
    PatientTreeView->setHeaderHidden(true);
    // A leaf keeps its whole text (the admission number tells two patients of
    // one name apart); a narrow panel scrolls sideways instead of cutting it.
    PatientTreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    PatientTreeView->header()->setStretchLastSection(false);
    PatientTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PatientTreeView, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // The position arrives in viewport coordinates and is turned into global ones before the
        // signal.
        Q_EMIT MenuRequested(PatientTreeView->viewport()->mapToGlobal(at));
    });
    // The tree takes all height the date form leaves over.
    column->addWidget(PatientTreeView, 1);

    // Either picker changing rereads the period and rebuilds the whole tree.
    for (QDateEdit* picker : {DTBegin2, DTEnd2})
        connect(picker, &QDateEdit::dateChanged, this, &PatientTree::DTBegin2Change);
    connect(PatientTreeView, &QTreeWidget::itemDoubleClicked, this,
            &PatientTree::PatientTreeViewDblClick);
    InstallTreeHooks();
}

void PatientTree::SetPeriod(const QDate& begin, const QDate& end)
{
    // Blocking dateChanged keeps DTBegin2Change from firing twice here, so nothing is reread; the
    // caller loads and builds when it wants the new period shown.
    const QSignalBlocker quietBegin(DTBegin2), quietEnd(DTEnd2);
    DTBegin2->setDate(begin);
    DTEnd2->setDate(end);
}

void PatientTree::LoadPatientTreeData()
{
    ReadTreePatients(session_.DBConnect, DTBegin2->date(), DTEnd2->date(), treePatients_);
}

// A failed read of the sections leaves the tree with the nodes added so far.
void PatientTree::BuildPatientTree()
{
    const BulkUpdate bulk(PatientTreeView);
    // Clearing deletes every item, so any QTreeWidgetItem pointer taken before this call is no
    // longer valid.
    PatientTreeView->clear();
    const QIcon folder = FolderIcon();
    QTreeWidgetItem* root = PatientTreeView->invisibleRootItem();
    QTreeWidgetItem* inHospital = AddNode(root, QStringLiteral("在院病人"), folder);
    QTreeWidgetItem* discharged = AddNode(root, QStringLiteral("出院病人"), folder);
    QStringList sections;
    LoadTreeSections(session_.DBConnect, sections);
    for (const QString& section : sections) {
        // Each section is added under both roots, even where it has no patient of that status.
        AddSectionPatients(AddNode(inHospital, section, folder), section, kInHospital);
        AddSectionPatients(AddNode(discharged, section, folder), section, kDischarged);
    }
    // Every rebuild starts fully expanded; RefreshTreeInPlace collapses the remembered branches
    // again afterwards.
    PatientTreeView->expandAll();
}

void PatientTree::AddSectionPatients(QTreeWidgetItem* sectionNode, const QString& section,
                                     int status)
{
    const QIcon picture = PatientIcon();
    // SectionPatients yields positions in treePatients_, not copies; each is kept on its leaf
    // under kPatientRole.
    for (const int at : SectionPatients(treePatients_, section, status)) {
        const PatientInfo& patient = treePatients_[size_t(at)];
        // The leaf text is name then number in brackets: name X with number 1001 gives "X[1001]".
        QTreeWidgetItem* leaf = AddNode(
            sectionNode, patient.Name + QLatin1Char('[') + patient.SerialNumber + QLatin1Char(']'),
            picture);
        leaf->setData(0, kPatientRole, at);
        leaf->setToolTip(0, QStringLiteral("姓名：%1\n住院号：%2\n科室：%3")
                                .arg(patient.Name, patient.SerialNumber, section));
    }
}

const PatientInfo* PatientTree::SelectedPatient() const
{
    const QTreeWidgetItem* node = PatientTreeView->currentItem();
    // A leaf sits two levels down (root, section, leaf); a root or section gives nullptr.
    if (!node || !node->parent() || !node->parent()->parent())
        return nullptr;
    const QVariant at = node->data(0, kPatientRole);
    // The range check turns an index left over from a larger treePatients_ into nullptr instead of
    // an out-of-range read.
    if (!at.isValid() || at.toInt() < 0 || at.toInt() >= int(treePatients_.size()))
        return nullptr;
    return &treePatients_[size_t(at.toInt())];
}

// The tree takes what is stored now for its period without losing the
// nurse's place: the selected patient (by key, wherever his leaf went) or
// branch, the collapsed branches and the scroll position. An unchanged tree
// is left alone, and a failed read keeps it as it is. The status of the chart
// on view follows its patient's.
void PatientTree::RefreshTreeInPlace()
{
    PatientInfoVec patients;
    QStringList sections;
    // Both reads must succeed before anything changes, so a failure leaves the tree and
    // treePatients_ as they were.
    if (!ReadTreePatients(session_.DBConnect, DTBegin2->date(), DTEnd2->date(), patients) ||
        !LoadTreeSections(session_.DBConnect, sections))
        return;
    // This runs before the comparison, so the chart's status follows its patient even when the
    // tree itself is unchanged; the loop does not stop, so with two matches the last one wins.
    for (const PatientInfo& patient : patients) {
        if (session_.ChartData && patient.ContentID == session_.ChartData->PatientID)
            session_.PatientStatus = patient.Status;
    }
    if (patients == treePatients_ && sections == ShownSections(*PatientTreeView))
        return;
    // The key is copied out now because the move below replaces treePatients_ and the returned
    // pointer would no longer refer to this patient.
    const PatientInfo* selectedPatient = SelectedPatient();
    const QString selectedId = selectedPatient ? selectedPatient->ContentID : QString();
    // The path is used only when no leaf is selected, to find the same root or section again.
    const QStringList selectedPath = PathOf(PatientTreeView->currentItem());
    const QList<QStringList> collapsed = CollapsedBranches(*PatientTreeView);
    const ScrollPlace place(*PatientTreeView);
    const BulkUpdate bulk(PatientTreeView);
    treePatients_ = std::move(patients);
    BuildPatientTree();
    for (const QStringList& path : collapsed) {
        if (QTreeWidgetItem* node = NodeAt(*PatientTreeView, path))
            node->setExpanded(false);
    }
    // A leaf is found by key wherever its status or section moved it; a branch by its path; when
    // neither exists no item is made current.
    QTreeWidgetItem* current =
        selectedId.isEmpty() ? NodeAt(*PatientTreeView, selectedPath) : LeafOf(selectedId);
    if (current)
        PatientTreeView->setCurrentItem(current);
    place.Restore(*PatientTreeView);
}

QTreeWidgetItem* PatientTree::LeafOf(const QString& contentId) const
{
    // Walks every node; only those with a kPatientRole value index treePatients_, and the first
    // leaf with the key is returned.
    for (QTreeWidgetItemIterator it(PatientTreeView); *it; ++it) {
        const QVariant at = (*it)->data(0, kPatientRole);
        if (at.isValid() && treePatients_[size_t(at.toInt())].ContentID == contentId)
            return *it;
    }
    return nullptr;
}

void PatientTree::DTBegin2Change()
{
    // Unlike RefreshTreeInPlace, this rebuild keeps neither the collapsed branches nor the
    // selection.
    LoadPatientTreeData();
    BuildPatientTree();
}

void PatientTree::PatientTreeViewDblClick()
{
    // Only a leaf emits; a double-click on a root or section does nothing here.
    if (const PatientInfo* patient = SelectedPatient())
        Q_EMIT PatientChosen(*patient);
}

bool PatientTree::BranchSelected() const
{
    const QTreeWidgetItem* node = PatientTreeView->currentItem();
    // True only for a node at depth 0 or 1 without a patient index; with nothing selected it is
    // false.
    return node && (!node->parent() || !node->parent()->parent()) &&
           !node->data(0, kPatientRole).isValid();
}

QString PatientTree::SelectedText() const
{
    const QTreeWidgetItem* node = PatientTreeView->currentItem();
    return node ? node->text(0) : QString();
}

// A right-button press selects the node under the pointer, so that the pop-up
// menu acts on it; the press goes no further, so empty space changes nothing.
// The pointer over the tree gives it the focus.
void PatientTree::InstallTreeHooks()
{
    // Indentation and icon size are fitted to the 24-pixel pictures, and editing is switched off
    // so no double-click or key opens an editor.
    PatientTreeView->setIndentation(kTreeIndent);
    PatientTreeView->setIconSize(QSize(kPictureSize, kPictureSize));
    PatientTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Mouse presses reach the viewport, not the tree, so the hook sits there; returning true stops
    // the right press from reaching the tree, while other buttons pass on.
    OnEvent(PatientTreeView->viewport(), QEvent::MouseButtonPress, [this](QEvent* event) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::RightButton)
            return false;
        // itemAt takes viewport coordinates, matching the event's; on empty space the current item
        // stays as it was.
        if (QTreeWidgetItem* node = PatientTreeView->itemAt(press->position().toPoint()))
            PatientTreeView->setCurrentItem(node);
        return true;
    });
    // Returning false lets the tree still see the enter event after taking the focus.
    OnEvent(PatientTreeView, QEvent::Enter, [this](QEvent*) {
        PatientTreeView->setFocus();
        return false;
    });
    // Enter on a patient opens his chart as a double-click does.
    OnEvent(PatientTreeView, QEvent::KeyPress, [this](QEvent* event) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Other keys, and Enter on a root or section, pass on to the tree's own key handling.
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !SelectedPatient())
            return false;
        PatientTreeViewDblClick();
        return true;
    });
}

} // namespace kelvaro
