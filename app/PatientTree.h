#pragma once
#include "chart/PatientTreeData.h"

#include <QWidget>

class QDate;
class QDateEdit;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvaro
{

class Session;

// The chart page's left panel: the period DTBegin2–DTEnd2 and the tree
// PatientTreeView of its patients, in hospital then discharged, each by
// section. Leaves refer to the patients by position in TreePatients until the
// next rebuild.
class PatientTree : public QWidget
{
    Q_OBJECT

public:
    PatientTree(Session& session, QWidget* parent);

    void LoadPatientTreeData();
    void BuildPatientTree();
    // The tree's period, set without rebuilding it.
    void SetPeriod(const QDate& begin, const QDate& end);

    const PatientInfoVec& TreePatients() const { return treePatients_; }
    // The PatientInfo of the selected leaf; nullptr for no leaf.
    const PatientInfo* SelectedPatient() const;
    // A root or a section is selected: nothing the chart menu could act on.
    bool BranchSelected() const;
    // The selected node's text: a leaf's is the patient's name and number.
    QString SelectedText() const;

public Q_SLOTS:
    // The tree takes what is stored now for its period without losing the
    // nurse's place.
    void RefreshTreeInPlace();

Q_SIGNALS:
    // A patient's leaf was double-clicked.
    void PatientChosen(const PatientInfo& patient);
    // The pop-up menu is wanted at `at` (global), over the selected node.
    void MenuRequested(const QPoint& at);

private Q_SLOTS:
    void DTBegin2Change();
    void PatientTreeViewDblClick();

private:
    void InstallTreeHooks();
    void AddSectionPatients(QTreeWidgetItem* sectionNode, const QString& section, int status);
    QTreeWidgetItem* LeafOf(const QString& contentId) const;

    Session& session_;
    QDateEdit* DTBegin2 = nullptr;
    QDateEdit* DTEnd2 = nullptr;
    QTreeWidget* PatientTreeView = nullptr;
    PatientInfoVec treePatients_;
};

} // namespace kelvaro
