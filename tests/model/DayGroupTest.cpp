/*
 * Checks that DayGroup writes one day as the same Group element text DocumentWriter puts in a
 * whole document, and that ReadDayGroup parses such text back into an equal TemperatureData,
 * returning false for anything but one whole group. SampleDay covers a slot value, a memo needing
 * escapes, a daily value and a log entry.
 */
#include "model/DayGroup.h"
#include "common/CodePage.h"
#include "model/ChartDocument.h"

#include <gtest/gtest.h>

namespace kelvaro
{
namespace
{

TemperatureData SampleDay()
{
    TemperatureData day;
    day.Date = QStringLiteral("2015-03-02");
    day.YB[3] = QStringLiteral("37.5");
    day.Memo[0] = QStringLiteral("A&B<\"C\">\n王");
    day.CHTS = QStringLiteral("3");
    day.OperationLog = {{"1", "2015-03-02 08:00:00", "nurse1"}};
    return day;
}

// A group is exactly the day's lines of the chart document, and reads back
// as the same day.
TEST(DayGroup, IsTheDocumentsOwnGroupAndReadsBack)
{
    const TemperatureData day = SampleDay();
    const QByteArray group = DayGroup(day.Date, day);
    const QByteArray document =
        DocumentWriter(QStringLiteral("P"), QStringLiteral("S"), {{day.Date, day}});
    EXPECT_TRUE(group.startsWith("<Group Date=\"2015-03-02\" >\n\t\t<Temperature>"));
    EXPECT_TRUE(group.endsWith("\n\t</Group>"));
    // The group is bounded by the tab that indents it and by the root's closing line, so it
    // matches the document byte for byte.
    EXPECT_TRUE(document.contains("\n\t" + group + "\n\t</Root>"));

    TemperatureData read;
    ASSERT_TRUE(ReadDayGroup(group, read));
    EXPECT_EQ(read, day);
}

TEST(DayGroup, NoDayIsRead)
{
    const TemperatureData day = SampleDay();
    const QByteArray group = DayGroup(day.Date, day);
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"an empty text: no day", {}},
        {"two days", group + "\n\t" + DayGroup(QStringLiteral("2015-03-03"), day)},
        {"a broken group", group.left(group.size() / 2)},
        {"a closing root", "</Root><Root>" + group},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // Only the false return is checked; what read holds after a failure is not compared.
        TemperatureData read = day;
        EXPECT_FALSE(ReadDayGroup(text, read));
    }
}

} // namespace
} // namespace kelvaro
