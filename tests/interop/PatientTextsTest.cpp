/*
 * Checks the helpers that turn admission data into chart texts and HL7 times: the age with its
 * unit, the patient name, the sex from codes of table 0001, and HL7 date-times both read and
 * written.
 */
#include "interop/PatientTexts.h"
#include "interop/Hl7Time.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace kelvaro
{
namespace
{

// A birthday that the year or month lacks (29 February, the 31st) falls on
// the last day of that month.
TEST(PatientTexts, AgeCountsYearsThenMonthsThenDays)
{
    struct Case {
        QDate birth, admitted;
        const char* age;
        const char* unit;
    } cases[] = {
        {{1970, 3, 7}, {2015, 3, 7}, "45", "岁"}, {{1970, 3, 8}, {2015, 3, 7}, "44", "岁"},
        {{2014, 3, 7}, {2015, 3, 7}, "1", "岁"},  {{2014, 3, 8}, {2015, 3, 7}, "11", "月"},
        {{2015, 2, 7}, {2015, 3, 7}, "1", "月"},  {{2015, 2, 8}, {2015, 3, 7}, "27", "天"},
        {{2015, 3, 7}, {2015, 3, 7}, "0", "天"},  {{2012, 2, 29}, {2015, 2, 28}, "3", "岁"},
        {{2012, 2, 29}, {2015, 3, 1}, "3", "岁"}, {{2015, 1, 31}, {2015, 2, 28}, "1", "月"},
    };
    // Years are used once at least one is complete, else months, else days. For example, 8
    // February to 7 March 2015 is 27 days, because February 2015 has 28. For a birth on 29
    // February 2012, the birthday in 2015 falls on 28 February, so 3 years are complete on that
    // day.
    for (const Case& c : cases) {
        const std::optional<AgeText> age = AgeAtAdmission(c.birth, c.admitted);
        ASSERT_TRUE(age) << c.birth.toString().toStdString();
        EXPECT_EQ(age->Age, QLatin1String(c.age)) << c.birth.toString().toStdString();
        EXPECT_EQ(age->AgeUnit, QString::fromUtf8(c.unit)) << c.birth.toString().toStdString();
    }
    // A birth after admission, or an invalid birth date, gives no age.
    EXPECT_FALSE(AgeAtAdmission({2015, 3, 8}, {2015, 3, 7}));
    EXPECT_FALSE(AgeAtAdmission({}, {2015, 3, 7}));
}

TEST(PatientTexts, ChineseNamesAreOneTextOthersKeepTheirBlanks)
{
    // Chinese family and given names join without a blank; other names join with single blanks and
    // leave out empty parts.
    EXPECT_EQ(PatientNameText("张", "三", ""), QStringLiteral("张三"));
    EXPECT_EQ(PatientNameText("欧阳", "", ""), QStringLiteral("欧阳"));
    EXPECT_EQ(PatientNameText("王小明", "", ""), QStringLiteral("王小明"));
    EXPECT_EQ(PatientNameText("Smith", "John", "Q"), QStringLiteral("Smith John Q"));
    EXPECT_EQ(PatientNameText("", "John", ""), QStringLiteral("John"));
}

TEST(PatientTexts, SexCodesOfTable0001)
{
    const std::pair<const char*, const char*> known[] = {
        {"M", "男"},   {"f", "女"},   {"O", "其他"}, {"A", "其他"},
        {"U", "未知"}, {"N", "未知"}, {"", "未知"}};
    // Codes match regardless of case, as the lowercase f shows; O and A share one text, and so do
    // U, N and the empty code.
    for (const auto& [code, text] : known)
        EXPECT_EQ(SexText(QLatin1String(code)), QString::fromUtf8(text)) << code;
    // An unknown code gives no text at all, rather than the unknown text.
    for (const char* code : {"X", "MALE", "男"})
        EXPECT_FALSE(SexText(QString::fromUtf8(code))) << code;
}

TEST(Hl7Time, ReadsEachPrecisionAndOffset)
{
    const QDateTime local(QDate(2015, 3, 7), QTime(8, 5, 9));
    // The second argument is the fewest digits accepted: 8 admits a bare date, while 12 refuses
    // both a bare date and a 10-digit value that stops at the hour.
    EXPECT_EQ(ReadHl7DateTime("20150307080509", 12), local);
    // Fractions of a second are dropped, and missing seconds count as zero.
    EXPECT_EQ(ReadHl7DateTime("20150307080509.1234", 12), local);
    EXPECT_EQ(ReadHl7DateTime("201503070805", 12), local.addSecs(-9));
    EXPECT_EQ(ReadHl7DateTime("20150307", 8), local.date().startOfDay());
    const QDateTime utc(QDate(2015, 3, 7), QTime(0, 5, 9), QTimeZone::utc());
    // A value with an offset is converted to local time: 08:05:09 at +0800 and 20:35:09 on the day
    // before at -0330 are both 00:05:09 UTC.
    EXPECT_EQ(ReadHl7DateTime("20150307080509+0800", 12), utc.toLocalTime());
    EXPECT_EQ(ReadHl7DateTime("20150306203509-0330", 12), utc.toLocalTime());
    for (const char* bad : {"2015030708", "20150307", "201503070", "2015-03-07 08:05",
                            "20151307080509", "20150230080509", "20150307250000", "", "x"})
        EXPECT_FALSE(ReadHl7DateTime(QLatin1String(bad), 12).isValid()) << bad;
    // The offset is written as a sign, hours and minutes, with no colon.
    EXPECT_EQ(
        Hl7DateTime(QDateTime(QDate(2015, 3, 7), QTime(8, 5, 9), QTimeZone(-5 * 3600 - 1800))),
        QStringLiteral("20150307080509-0530"));
}

} // namespace
} // namespace kelvaro
