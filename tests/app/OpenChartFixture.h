#pragma once
#include "TreeFixture.h"

#include <QToolButton>

#include <vector>

namespace kelvaro::test
{

// The window after its own start-up on its chart page, logged in as
// `loginCode`, the section "内科" and its `patients` in the tree (a case's
// constructor may name others). Charts are opened as the nurse opens them:
// by double-clicking the patient's leaf.
class OpenChartFixture : public TreeFixture
{
protected:
    static inline const QDateTime March7{QDate(2015, 3, 7), QTime(8, 5, 9)};

    // A patient of the section "内科"; a discharged one (status 2) left two
    // days after his admission.
    struct WardPatient {
        QString serialNumber;
        QString name;
        int status = 1;
        QDateTime admitted = March7;
    };

    void SetUp() override
    {
        TreeFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AddSections({QStringLiteral("内科")});
        for (const WardPatient& patient : patients)
            AddPatient(patient.serialNumber, patient.name, QStringLiteral("内科"), patient.admitted,
                       patient.status,
                       patient.status == 2 ? patient.admitted.addDays(2) : QDateTime());
        QTest::mouseClick(Find<QToolButton>("BtnRefreshTree"), Qt::LeftButton);
    }

    // The path of the patient's leaf: his status's root, his section, himself.
    QStringList Leaf(const QString& serialNumber) const
    {
        for (const WardPatient& patient : patients) {
            if (patient.serialNumber == serialNumber)
                return {patient.status == 2 ? QStringLiteral("出院病人")
                                            : QStringLiteral("在院病人"),
                        QStringLiteral("内科"), patient.name + '[' + serialNumber + ']'};
        }
        ADD_FAILURE() << "no patient " << serialNumber.toStdString();
        return {};
    }

    // Double-clicks the tree's node at the path of node texts.
    void Open(const QStringList& path)
    {
        QTreeWidgetItem* node = Node(path);
        ASSERT_NE(node, nullptr) << path.join('/').toStdString();
        DoubleClickNode(node);
    }

    // The patient's chart opened from his leaf.
    void OpenChart(const QString& serialNumber)
    {
        Open(Leaf(serialNumber));
        ASSERT_EQ(window->session().ChartData->PatientID, "ID" + serialNumber);
    }

    std::vector<WardPatient> patients{{QStringLiteral("A1"), QStringLiteral("王一")}};
};

} // namespace kelvaro::test
