#pragma once
#include "db/Engines.h"

#include "chart/ChartRow.h"
#include "chart/PatientBaseInfo.h"
#include "db/Patients.h"
#include "forms/U_EditData.h"
#include "model/ChartDocument.h"
#include "support/ScriptedMessages.h"
#include "ui/MessageBox.h"

#include <QDateEdit>
#include <QPushButton>
#include <memory>

namespace kelvaro::test
{

// A patient with a chart row, and the entry dialog opened on his chart.
class EditDataTest : public kelvaro::test::EngineTest<>
{
protected:
    static inline const QString Patient = QStringLiteral("0A1B2C3D4E5F60718293A4B5C6D7E8F9");
    static inline const QString Admission = QStringLiteral("1001");

    void SetUpFixture() override
    {
        const PatientRegistration patient{Admission,
                                          QStringLiteral("张三"),
                                          QStringLiteral("男"),
                                          QStringLiteral("45"),
                                          QStringLiteral("岁"),
                                          QStringLiteral("内科"),
                                          QStringLiteral("12"),
                                          QDateTime(QDate(2015, 3, 2), QTime(8, 5))};
        ASSERT_TRUE(InsertPatient(db(), Patient, patient));
    }

    // Stores `days` as the patient's chart, as an import would.
    void StoreChart(const TemperatureDataMap& days, const QString& serial = Admission)
    {
        StoreDocument(DocumentWriter(Patient, serial, days));
    }
    void StoreDocument(const QByteArray& document)
    {
        ASSERT_TRUE(MakeChartRow(db(), Patient, QStringLiteral("admin")));
        ChartRow row;
        ASSERT_TRUE(ReadChartRow(db(), Patient, row, nullptr));
        ASSERT_TRUE(WriteChartRow(db(), row, document, nullptr));
    }
    QByteArray StoredDocument()
    {
        ChartRow row;
        EXPECT_TRUE(ReadChartRow(db(), Patient, row, nullptr));
        return row.document;
    }
    TemperatureDataMap StoredDays()
    {
        TemperatureDataMap days;
        EXPECT_TRUE(DocumentReader(StoredDocument(), Patient, Admission, days));
        return days;
    }

    // The dialog as the main window opens it on the chart it shows, loaded
    // from the database, the day shown first being `day`.
    std::unique_ptr<TF_EditData> Open(const QString& day, int startHour = 2)
    {
        chart = std::make_unique<_TemperatureData>(&db());
        chart->Operator = QStringLiteral("nurse1");
        chart->PatientID = Patient;
        EXPECT_TRUE(ReadPatientBaseInfo(db(), *chart)); // the header, as the window reads it
        chart->InHospitalDate = day;
        chart->LoadChart();
        auto dialog = std::make_unique<TF_EditData>(db(), *chart);
        dialog->StartHour = startHour;
        dialog->show();
        return dialog;
    }

    template <class Control> static Control* Find(const QWidget& dialog, const QString& name)
    {
        auto* control = dialog.findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    static void ShowDay(const QWidget& dialog, const QDate& day)
    {
        Find<QDateEdit>(dialog, QStringLiteral("DTDate"))->setDate(day);
    }

    static void Save(const QWidget& dialog)
    {
        Find<QPushButton>(dialog, QStringLiteral("BtnSave"))->click();
    }

    ScriptedMessages messages;
    std::unique_ptr<_TemperatureData> chart; // the main window's, which the dialog works on
};

} // namespace kelvaro::test
