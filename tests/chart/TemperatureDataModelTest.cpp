/*
 * Tests _TemperatureData on its own, with no database (it is built with nullptr). The cases cover
 * a new manager's defaults, ResetPatient and ClearDays, and SetDocumentText checked against the
 * open patient. They also cover how WeekCount and PageCount are worked out from the day keys. In
 * each case, ok is first set to the opposite of the expected value, so the test proves the method
 * writes it.
 */
#include "chart/_temperaturedata.h"
#include "model/ChartDocument.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace kelvaro;

namespace
{

const QString today()
{
    // The format matches the InHospitalDate a new or reset manager gets.
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

TEST(TemperatureDataModel, NewManagerIsEmptyAndAdmittedToday)
{
    _TemperatureData chart(nullptr);
    EXPECT_TRUE(chart.Days().empty());
    EXPECT_TRUE(chart.GetDocumentText().isEmpty());
    EXPECT_TRUE(chart.Title.isEmpty() && chart.Operator.isEmpty());
    EXPECT_TRUE(chart.PatientID.isEmpty() && chart.SerialNumber.isEmpty());
    EXPECT_EQ(chart.InHospitalDate, today());
}

TEST(TemperatureDataModel, ResetPatientKeepsDaysAndInstallationValues)
{
    _TemperatureData chart(nullptr);
    chart.EditDays()["2015-03-02"].Date = "2015-03-02";
    chart.Title = "t";
    chart.Operator = "admin";
    chart.PatientID = "P1";
    chart.Name = QStringLiteral("张三");
    chart.InHospitalDate = "2015-03-01";
    chart.OutHospitalDate = "2015-03-09";

    // ResetPatient clears the patient's own fields, empties OutHospitalDate and sets
    // InHospitalDate to today. It keeps Title, Operator and the days. Only ClearDays empties the
    // days.
    chart.ResetPatient();
    EXPECT_EQ(chart.Days().size(), 1u);
    EXPECT_EQ(chart.Title, "t");
    EXPECT_EQ(chart.Operator, "admin");
    EXPECT_TRUE(chart.PatientID.isEmpty() && chart.Name.isEmpty());
    EXPECT_TRUE(chart.OutHospitalDate.isEmpty());
    EXPECT_EQ(chart.InHospitalDate, today());

    chart.ClearDays();
    EXPECT_TRUE(chart.Days().empty());
}

TEST(TemperatureDataModel, SetDocumentTextReadsAgainstTheOpenPatient)
{
    _TemperatureData chart(nullptr);
    chart.PatientID = "P1";
    chart.SerialNumber = "S1";
    TemperatureDataMap days;
    days["2015-03-02"].Date = "2015-03-02";
    const QByteArray document = DocumentWriter("P1", "S1", days);

    EXPECT_TRUE(chart.SetDocumentText(document));
    EXPECT_EQ(chart.Days(), days);
    EXPECT_EQ(chart.GetDocumentText(), document);

    // A document whose serial number is not the open patient's is rejected and empties the days.
    // Empty text is also rejected and empties both the days and the document text.
    EXPECT_FALSE(chart.SetDocumentText(DocumentWriter("P1", "S2", days)));
    EXPECT_TRUE(chart.Days().empty());

    chart.EditDays() = days;
    EXPECT_FALSE(chart.SetDocumentText(QByteArray()));
    EXPECT_TRUE(chart.Days().empty());
    EXPECT_TRUE(chart.GetDocumentText().isEmpty());
}

TEST(TemperatureDataModel, WeekCount)
{
    const struct {
        std::vector<QString> keys;
        int weeks;
        bool ok;
    } cases[] = {
        {{}, 0, true},
        {{"2015-03-02"}, 1, true},
        {{"2015-03-01", "2015-03-07"}, 1, true},
        {{"2015-03-01", "2015-03-08"}, 2, true},
        {{"2015-03-01", "2015-03-15"}, 3, true},
        {{"2015-02-26", "2015-03-01", "2015-03-04"}, 1, true},
        {{"2015-02-26", "2015-03-05"}, 2, true},
        {{"", "2015-03-01", "2015-03-15"}, 0, true},
        {{"2015-03-01", "someday"}, 0, false},
        {{"2015-02-30", "2015-03-01"}, 0, false},
    };
    for (const auto& c : cases) {
        _TemperatureData chart(nullptr);
        for (const QString& key : c.keys)
            chart.EditDays()[key].Date = key;
        bool ok = !c.ok;
        EXPECT_EQ(chart.WeekCount(&ok), c.weeks) << c.keys.size();
        EXPECT_EQ(ok, c.ok) << c.keys.size();
    }
}

// Page 1 is the admission week: the pages run to the week of the last record
// wherever the first one lies.
TEST(TemperatureDataModel, PageCountRunsFromTheAdmissionWeekToTheLastRecord)
{
    const struct {
        const char* admitted;
        std::vector<QString> keys;
        int pages;
        bool ok;
    } cases[] = {
        {"2026-12-05", {}, 0, true},
        {"2026-12-05", {"2026-12-06", "2026-12-12"}, 2, true},
        {"2026-12-05", {"2026-12-05", "2026-12-11"}, 1, true},
        {"2026-12-05", {"2027-02-15"}, 11, true},              // its only day in week 11
        {"2026-12-05", {"2026-11-01", "2026-12-04"}, 0, true}, // all before the admission
        {"2026-12-05", {"2026-11-01", "2026-12-19"}, 3, true},
        {"2026-12-05", {"2026-12-06", "someday"}, 0, false},
    };
    for (const auto& c : cases) {
        _TemperatureData chart(nullptr);
        chart.InHospitalDate = QString::fromLatin1(c.admitted);
        for (const QString& key : c.keys)
            chart.EditDays()[key].Date = key;
        bool ok = !c.ok;
        EXPECT_EQ(chart.PageCount(&ok), c.pages) << c.keys.size();
        EXPECT_EQ(ok, c.ok) << c.keys.size();
        // FirstDayOfWeek does not depend on the keys: week 2 starts seven days after the admission
        // date, in every case.
        EXPECT_EQ(chart.FirstDayOfWeek(2), QDate(2026, 12, 12));
    }
}
