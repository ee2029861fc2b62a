/*
 * Checks how lock minutes are stored and read on each engine, and how typed values are parsed. The
 * engine test walks from a missing row, through a written value, through texts stored by hand, to
 * a dropped table. The plain test checks TypedLockMinutes alone.
 */
#include "Engines.h"

#include "db/LockMinutes.h"

using namespace kelvaro;

namespace
{

class LockMinutesTest : public kelvaro::test::EngineTest<>
{
};

// What a lock cannot use, stored by hand, reads as the default; a failed
// reading too, and says why.
TEST_P(LockMinutesTest, StoredTextsReadAsMinutesOrTheDefault)
{
    Database& db = fresh.db();
    int minutes = -1;
    // A fresh schema has no lock row; reading still succeeds and gives the default.
    ASSERT_TRUE(ReadLockMinutes(db, minutes));
    EXPECT_EQ(minutes, DefaultLockMinutes); // no row
    ASSERT_TRUE(WriteLockMinutes(db, 3));
    ASSERT_TRUE(ReadLockMinutes(db, minutes));
    EXPECT_EQ(minutes, 3);
    // The update below only finds a row because WriteLockMinutes made one. " 25 " reads as 25;
    // out-of-range, negative, non-numeric and empty texts read as the default.
    const std::pair<const char*, int> stored[] = {{"0", 0},
                                                  {" 25 ", 25},
                                                  {"1441", DefaultLockMinutes},
                                                  {"-5", DefaultLockMinutes},
                                                  {"x'", DefaultLockMinutes},
                                                  {"", DefaultLockMinutes}};
    for (const auto& [text, expected] : stored) {
        ASSERT_TRUE(db.Exec(QStringLiteral("update tblSystemConfig set ItemValue='%1' "
                                           "where ItemName='自动锁定时间'")
                                .arg(Quoted(QString::fromUtf8(text)))));
        ASSERT_TRUE(ReadLockMinutes(db, minutes));
        EXPECT_EQ(minutes, expected) << text;
    }
    ASSERT_TRUE(db.Exec(QStringLiteral("drop table tblSystemConfig")));
    QString error;
    // With the table gone, reading fails, still puts the default into minutes, and gives a reason.
    EXPECT_FALSE(ReadLockMinutes(db, minutes, &error));
    EXPECT_EQ(minutes, DefaultLockMinutes);
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, LockMinutesTest, test::AllEngines(), test::EngineName);

TEST(TypedLockMinutes, TakesWholeMinutesFromNoneToADay)
{
    // Typed input is stricter than stored text: " 5" is rejected while a stored " 25 " is read.
    // Leading zeros are taken, and 0 through 1440 inclusive are the accepted range.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0", 0},    {"10", 10}, {"1440", 1440}, {"007", 7},  {"1441", {}}, {"-1", {}},
        {"1.5", {}}, {"", {}},   {" 5", {}},     {"abc", {}}, {"99999", {}}};
    for (const auto& [typed, minutes] : cases)
        EXPECT_EQ(TypedLockMinutes(QString::fromLatin1(typed)), minutes) << typed;
}

} // namespace
