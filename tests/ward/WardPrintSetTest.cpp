/*
 * Tests the chart pages printed for one ward on a chosen date, on a fresh database of each engine.
 * Admit registers a patient at 08:00 with a bed and a section, and Record saves one chart day.
 * LoadWardPrintSet picks the section's patients, either those in hospital on the date or those
 * with a record on the page holding it. It gives each patient the page of the stay that contains
 * the date and counts those left out. Pages reduces the result to "serial:week" strings, so order
 * and page numbers are compared at once.
 */
#include "db/Engines.h"

#include "chart/DaySave.h"
#include "chart/WardPrintSet.h"
#include "chart/_temperaturedata.h"
#include "common/ProgramHome.h"
#include "ward/WardService.h"

namespace kelvaro
{
namespace
{

// A ward's print on a fresh database of each engine.
class WardPrintSetTest : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        KELVARO_FRESH_DATABASE_OR_SKIP(fresh, GetParam(), test::FreshDatabase::Contents::Schema);
        ASSERT_TRUE(EnterProgramHome(fresh.dir()));
    }

    // Returns an empty id if registration fails, with the failure already recorded.
    QString Admit(const char* serial, const char* bed, const QDate& admitted,
                  const char* section = "内科")
    {
        QString id, error;
        EXPECT_TRUE(ward.Register({QString::fromLatin1(serial), QStringLiteral("病人"),
                                   QStringLiteral("男"), QStringLiteral("45"), QStringLiteral("岁"),
                                   QString::fromUtf8(section), QString::fromLatin1(bed),
                                   QDateTime(admitted, QTime(8, 0))},
                                  id, &error))
            << error.toStdString();
        return id;
    }

    void Record(const QString& id, const QDate& day)
    {
        // A new chart object is opened for each day, so earlier calls leave no state in it.
        _TemperatureData chart(&fresh.db());
        ASSERT_TRUE(ward.OpenPatientChart(chart, id));
        TemperatureData data;
        data.Date = day.toString(QStringLiteral("yyyy-MM-dd"));
        data.YB[3] = QStringLiteral("37.0");
        ASSERT_TRUE(SaveDay(fresh.db(), chart, data, QStringLiteral("nurse1")).stored);
    }

    // "serial:week" of each page, in order.
    QStringList Pages(const WardPrintSet& set)
    {
        QStringList pages;
        for (const WardPrintPage& page : set.pages)
            pages << page.chart->SerialNumber + u':' + QString::number(page.week);
        return pages;
    }

    test::FreshDatabase fresh;
    WardService ward{fresh.db(), QStringLiteral("nurse1")};
};

const QDate March1(2015, 3, 1);
const QDate March16(2015, 3, 16);

TEST_P(WardPrintSetTest, InHospitalPatientsInBedOrderEachOnThePageHoldingTheDate)
{
    Admit("A10", "10", March1);
    Admit("A2", "2", March16); // admitted on the date: his first page
    Admit("A2A", "2A", QDate(2015, 3, 10));
    Admit("AX", "加1", March1);
    Admit("LATE", "3", QDate(2015, 3, 17)); // after the date: left out
    Admit("OTHER", "1", March1, "外科");
    const QString gone = Admit("GONE", "4", March1);
    ASSERT_TRUE(ward.Discharge(gone, QDateTime(QDate(2015, 3, 5), QTime(9, 0))));

    WardPrintSet set;
    QString error;
    ASSERT_TRUE(LoadWardPrintSet(fresh.db(), QStringLiteral("内科"), March16,
                                 WardPrintWho::InHospital, set, &error))
        << error.toStdString();
    // The order shows beds compared by number, so 2 comes before 2A and 2A before 10, with the bed
    // that has no leading number last. A2A, admitted March 10, is on page 1 (March 10 to 16), and
    // A10 is on page 3.
    EXPECT_EQ(Pages(set), QStringList({"A2:1", "A2A:1", "A10:3", "AX:3"}));
    // Of the patients not printed, exactly one is counted as left out.
    EXPECT_EQ(set.leftOut, 1);
    // The detail text carries the section, the chosen date and the number of patients printed.
    EXPECT_EQ(WardPrintDetail(QStringLiteral("内科"), March16, 4),
              QStringLiteral("科室：内科，2015-03-16所在的一周，4位病人"));
}

// Those with a record on their page of the week, discharged ones too; a
// stay that ended before that page is left out and counted.
TEST_P(WardPrintSetTest, PatientsWithRecordsInTheWeek)
{
    const QString recorded = Admit("R1", "1", March1);
    Record(recorded, QDate(2015, 3, 15));
    // Q1's only record is on page 1, so he is neither printed nor counted as left out.
    const QString quiet = Admit("Q1", "2", March1);
    Record(quiet, QDate(2015, 3, 2));
    const QString left = Admit("D1", "3", March1);
    Record(left, QDate(2015, 3, 15));
    // D1 left on March 15, yet his record on page 3 keeps him in the set.
    ASSERT_TRUE(ward.Discharge(left, QDateTime(QDate(2015, 3, 15), QTime(12, 0))));
    const QString early = Admit("D2", "4", March1);
    Record(early, QDate(2015, 3, 2));
    ASSERT_TRUE(ward.Discharge(early, QDateTime(QDate(2015, 3, 11), QTime(12, 0))));

    WardPrintSet set;
    ASSERT_TRUE(LoadWardPrintSet(fresh.db(), QStringLiteral("内科"), March16,
                                 WardPrintWho::RecordsInWeek, set));
    // March 16 lies on page 3 of a stay from March 1 (March 15 to 21).
    EXPECT_EQ(Pages(set), QStringList({"R1:3", "D1:3"}));
    EXPECT_EQ(set.leftOut, 1); // D2 left on March 11, before his page of the week

    // The page number comes from the admission date string: the day before admission is 0, days 1
    // to 7 are page 1 and the eighth day starts page 2.
    EXPECT_EQ(PageHoldingDate(QStringLiteral("2015-03-01"), March1.addDays(-1)), 0);
    EXPECT_EQ(PageHoldingDate(QStringLiteral("2015-03-01"), QDate(2015, 3, 7)), 1);
    EXPECT_EQ(PageHoldingDate(QStringLiteral("2015-03-01"), QDate(2015, 3, 8)), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, WardPrintSetTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
