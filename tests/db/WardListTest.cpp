/*
 * Tests the ward-side reads on each engine, plus one engine-free test. The section's in-hospital
 * patients come back in bed order, with rows inserted directly by SQL through Admit. Due
 * parameters read defaults from an empty tblSystemConfig, writes first insert and then update one
 * row per item, and an unusable stored value falls back to that item's default. A read or write on
 * a missing table fails with a message. TakeDueParameter is checked case by case against exact
 * refusal texts.
 */
#include "Engines.h"

#include "db/DueParameters.h"
#include "db/SystemParameters.h"
#include "db/WardPatients.h"

using namespace kelvaro;

namespace
{

class WardListTest : public kelvaro::test::EngineTest<>
{
protected:
    // A failing ASSERT here returns from this helper only, not from the calling test.
    void Exec(const QString& sql)
    {
        QString error;
        ASSERT_TRUE(fresh.db().Exec(sql, &error)) << error.toStdString();
    }

    // The first arg call fills %1 to %4 and the second fills %5 with status. For example,
    // Admit("S3","内科","2",1) stores ContentID 'idS3', Name 'name S3', bed '2' and status 1,
    // admitted at 09:00 of the date, written as a literal for the engine's dialect.
    void Admit(const QString& serial, const QString& section, const QString& bed, int status,
               const QDate& admitted = QDate(2020, 1, 1))
    {
        Exec(QStringLiteral("insert into tblInPatientInfo(ContentID,SerialNumber,Name,"
                            "InHospitalSection,BedNo,InHospitalDate,CurrentStatus) values('id%1',"
                            "'%1','name %1','%2','%3',%4,%5)")
                 .arg(serial, section, bed,
                      DateTimeLiteral(fresh.db().dialect(), QDateTime(admitted, QTime(9, 0))))
                 .arg(status));
    }
};

TEST_P(WardListTest, InHospitalPatientsOfTheSectionInBedOrder)
{
    const QDate longAgo(2001, 5, 1);
    // S5 belongs to another section and S6 has status 2; neither may be listed, leaving eight
    // rows.
    for (const auto& [serial, section, bed, status] :
         std::vector<std::tuple<QString, QString, QString, int>>{{"S1", "内科", "10", 1},
                                                                 {"S2", "内科", "走廊", 1},
                                                                 {"S3", "内科", "2", 1},
                                                                 {"S4", "内科", "2A", 1},
                                                                 {"S5", "外科", "1", 1},
                                                                 {"S6", "内科", "1", 2},
                                                                 {"S7", "内科", "加1", 1},
                                                                 {"S8", "内科", " 3", 1},
                                                                 {"S9", "内科", "", 1},
                                                                 {"S10", "内科", "2", 1}}) {
        // Only S1 gets an old admission date, so the date check below can tell it came from the
        // row; S1's bed 10 puts it fifth.
        Admit(serial, section, bed, status, serial == u"S1" ? longAgo : QDate(2020, 1, 1));
    }
    std::vector<WardPatient> patients;
    QString error;
    ASSERT_TRUE(ReadPatientsInHospital(fresh.db(), QStringLiteral("内科"), patients, &error))
        << error.toStdString();
    QStringList order;
    for (const WardPatient& p : patients)
        order << p.SerialNumber;
    // Numbers by value (equal beds by admission number), then the rest by text.
    // Beds 2, 2, 2A, " 3", 10, then "", 加1, 走廊.
    EXPECT_EQ(order.join(u' '), QStringLiteral("S10 S3 S4 S8 S1 S9 S7 S2"));
    // Guards back() and the index below against an empty result.
    ASSERT_FALSE(patients.empty());
    EXPECT_EQ(patients.back().Name, QStringLiteral("name S2"));
    EXPECT_EQ(patients[4].InHospitalDate, longAgo);
}

TEST_P(WardListTest, DueParametersHaveDefaultsAndKeepWhatIsWritten)
{
    Database& db = fresh.db();
    // Fever is set to 0 so that reading "37.5" through the item table proves the read replaced it
    // with the default.
    DueParameters read;
    read.Fever = 0;
    QString error;
    ASSERT_TRUE(ReadDueParameters(db, read, &error)) << error.toStdString();
    EXPECT_EQ(DueParameterText(read, DueParameterItems()[2]), QStringLiteral("37.5"));
    EXPECT_EQ(read.HighFever, 39.0);
    EXPECT_EQ(read.RoutineTimes, 2);
    EXPECT_EQ(read.DefaultRoute, QStringLiteral("腋表"));

    DueParameters written;
    written.HighFever = 38.8;
    written.FeverDays = 5;
    written.NewAdmissionTimes = 6;
    written.DefaultRoute = QStringLiteral("口表");
    // The first round inserts into the empty table and the second updates. RoutineTimes changes
    // only after the first write, so the 1 checked after the loop comes from the update.
    for (int round = 0; round < 2; ++round) { // made, then updated
        ASSERT_TRUE(WriteDueParameters(db, written, &error)) << error.toStdString();
        ASSERT_TRUE(ReadDueParameters(db, read, &error));
        EXPECT_EQ(read.HighFever, 38.8);
        EXPECT_EQ(read.FeverDays, 5);
        EXPECT_EQ(read.NewAdmissionTimes, 6);
        EXPECT_EQ(read.DefaultRoute, QStringLiteral("口表"));
        written.RoutineTimes = 1;
    }
    EXPECT_EQ(read.RoutineTimes, 1);
    Rows rows;
    ASSERT_TRUE(db.Select(QStringLiteral("select ItemName from tblSystemConfig"), rows));
    // One row per item after two writes, so the update did not add duplicates.
    EXPECT_EQ(rows.size(), DueParameterItems().size());

    // What a rule cannot use, stored by hand, leaves that item's default.
    Exec(
        QStringLiteral("update tblSystemConfig set ItemValue='abc' where ItemName='高热体温阈值'"));
    // 3 is not among the allowed counts, so FeverTimes falls back to 4, just as 'abc' leaves
    // HighFever at 39.0. FeverDays keeps the 5 that was written.
    Exec(QStringLiteral("update tblSystemConfig set ItemValue='3' where ItemName='发热测量次数'"));
    ASSERT_TRUE(ReadDueParameters(db, read, &error));
    EXPECT_EQ(read.HighFever, 39.0);
    EXPECT_EQ(read.FeverTimes, 4);
    EXPECT_EQ(read.FeverDays, 5);
}

TEST_P(WardListTest, AFailedReadSaysWhy)
{
    // Without tblSystemConfig, both the read and the write must fail.
    Exec(QStringLiteral("drop table tblSystemConfig"));
    DueParameters read;
    QString error;
    EXPECT_FALSE(ReadDueParameters(fresh.db(), read, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteDueParameters(fresh.db(), read, &error));
}

INSTANTIATE_TEST_SUITE_P(Engines, WardListTest, test::AllEngines(), test::EngineName);

// Each case names an item by its stored name, gives a text, and expects either acceptance or the
// exact refusal text.
TEST(DueParameterTest, OnlyUsableValuesAreTaken)
{
    // An unknown name records a failure and returns the first item, so the remaining cases still
    // run.
    const auto item = [](const QString& name) {
        for (const DueParameterItem& i : DueParameterItems())
            if (i.name == name)
                return i;
        ADD_FAILURE() << name.toStdString();
        return DueParameterItems().front();
    };
    const struct {
        const char* item;
        const char* text;
        const char* refusal; // empty: taken
    } cases[] = {
        {"高热体温阈值", "38.5", ""},
        {"发热体温阈值", " 37 ", ""},
        {"发热体温阈值", "37,5", "发热体温阈值应为34.0至42.0之间的体温"},
        {"高热体温阈值", "43", "高热体温阈值应为34.0至42.0之间的体温"},
        {"高热体温阈值", "", "高热体温阈值应为34.0至42.0之间的体温"},
        {"发热测量天数", "0", ""},
        {"术后测量天数", "15", "术后测量天数应为0至14之间的整数"},
        {"新入院测量天数", "1.5", "新入院测量天数应为0至14之间的整数"},
        {"常规测量次数", "0", ""},
        {"高热测量次数", "6", ""},
        {"发热测量次数", "3", "发热测量次数应为0、1、2、4或6"},
        {"默认测温方式", "肛表", ""},
        {"默认测温方式", "耳温", "默认测温方式应为腋表、口表或肛表"},
        {"预警评分方法", "NEWS2", ""},
        {"预警评分方法", "不使用", ""},
        {"预警评分方法", "NEWS", "预警评分方法应为MEWS、NEWS2或不使用"},
        {"MEWS通知医生分值", "14", ""},
        {"MEWS抢救分值", "15", "MEWS抢救分值应为0至14之间的整数"},
    };
    for (const auto& c : cases) {
        // Labels any failure with the item and the text of its case.
        SCOPED_TRACE(std::string(c.item) + " " + c.text);
        DueParameters parameters;
        QString error;
        const bool taken =
            TakeDueParameter(parameters, item(QString::fromUtf8(c.item)), c.text, &error);
        // A case counts as accepted exactly when its refusal is empty; error must then stay empty,
        // and otherwise equal the refusal word for word.
        EXPECT_EQ(taken, *c.refusal == 0);
        EXPECT_EQ(error, QString::fromUtf8(c.refusal));
        if (taken) {
            // An accepted value must read back as the same number as the trimmed input, so " 37 "
            // must give 37.
            EXPECT_EQ(DueParameterText(parameters, item(QString::fromUtf8(c.item))).toDouble(),
                      QString::fromUtf8(c.text).trimmed().toDouble());
        }
    }
}

} // namespace
