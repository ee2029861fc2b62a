/*
 * Pins the exact output of DocumentWriter and EmptyDocument: the declaration, the tab layout, one
 * Group per day in date order with six Data lines, twelve OtherData lines and the log, attribute
 * escaping, the code page bytes, and where the early warning attributes go. Text decodes output
 * with FromCodePage so expectations can be written as QStrings, and OneDay makes a one-day map
 * whose Date matches its key.
 */
#include "common/CodePage.h"
#include "model/ChartDocument.h"

#include <gtest/gtest.h>

using namespace kelvaro;

namespace
{

QString Text(const QByteArray& document)
{
    return FromCodePage(document);
}

TemperatureDataMap OneDay(const QString& date, const TemperatureData& day = {})
{
    TemperatureData record = day;
    record.Date = date;
    return {{date, record}};
}

} // namespace

TEST(DocumentWriter, DayWithoutValuesOrLogHasEveryLineWithEmptyValues)
{
    // The Root line is indented by a tab, start tags end with a space before >, and nothing
    // follows the closing Root tag.
    QString expected = QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
                                      "\t<Root PatientID=\"P1\" SerialNumber=\"S1\" >\n"
                                      "\t<Group Date=\"2015-03-02\" >\n"
                                      "\t\t<Temperature>\n");
    // A day without values still gets six Data lines, Order 0 to 5, each with the same thirteen
    // empty attributes and no early warning ones.
    for (int slot = 0; slot < 6; ++slot) {
        expected +=
            QStringLiteral("\t\t\t<Data Order=\"%1\" YB=\"\" KB=\"\" GB=\"\" MB=\"\" HX=\"\" "
                           "XL=\"\" Event=\"\" EventTime=\"\" Event2=\"\" EventTime2=\"\" "
                           "WLJW=\"\" Memo=\"\" HXJ=\"\" />\n")
                .arg(slot);
    }
    expected += QStringLiteral("\t\t</Temperature>\n\t\t<OtherData>\n");
    // All twelve daily values are written in this fixed order, each with an empty Value.
    for (const char* name :
         {"SHTS", "CHTS", "XY1", "XY2", "SG", "TZ", "DBCS", "XBCS", "RL", "CL", "NL", "GMYW"})
        expected += QStringLiteral("\t\t\t<%1 Value=\"\" />\n").arg(QLatin1String(name));
    expected += QStringLiteral("\t\t</OtherData>\n"
                               "\t\t<OperationLog>\n"
                               "\t\t</OperationLog>\n"
                               "\t</Group>\n"
                               "\t</Root>");

    EXPECT_EQ(Text(DocumentWriter("P1", "S1", OneDay("2015-03-02"))), expected);
}

TEST(DocumentWriter, LogEntriesFollowInLogOrder)
{
    TemperatureData day;
    day.OperationLog = {{"1", "2015-03-02 08:00:00", "nurse"}, {"2", "2015-03-02 09:30:00", "王"}};
    const QString text = Text(DocumentWriter("P1", "S1", OneDay("2015-03-02", day)));
    EXPECT_TRUE(text.contains(
        QStringLiteral("\t\t<OperationLog>\n"
                       "\t\t\t<Item Type=\"1\" Date=\"2015-03-02 08:00:00\" Operator=\"nurse\" />\n"
                       "\t\t\t<Item Type=\"2\" Date=\"2015-03-02 09:30:00\" Operator=\"王\" />\n"
                       "\t\t</OperationLog>\n")))
        << qPrintable(text);
}

TEST(DocumentWriter, EmptyMapIsTheEmptyDocument)
{
    const QByteArray empty = EmptyDocument("P1", "S1");
    EXPECT_EQ(empty, QByteArray("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
                                "\t<Root PatientID=\"P1\" SerialNumber=\"S1\" >\n"
                                "\t</Root>"));
    EXPECT_EQ(DocumentWriter("P1", "S1", {}), empty);
    // An empty patient or admission gives an empty array, not a document.
    EXPECT_EQ(EmptyDocument("", "S1"), QByteArray());
    EXPECT_EQ(EmptyDocument("P1", ""), QByteArray());
}

TEST(DocumentWriter, DaysAppearInDateOrder)
{
    TemperatureDataMap days;
    // The dates are inserted out of order; the map orders the keys, and ISO dates sort as text in
    // time order.
    for (const char* date : {"2015-03-10", "2015-03-02", "2015-02-28"})
        days[date].Date = date;
    const QString text = Text(DocumentWriter("P1", "S1", days));
    const qsizetype first = text.indexOf(QStringLiteral("Date=\"2015-02-28\""));
    const qsizetype second = text.indexOf(QStringLiteral("Date=\"2015-03-02\""));
    const qsizetype third = text.indexOf(QStringLiteral("Date=\"2015-03-10\""));
    EXPECT_GE(first, 0);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

TEST(DocumentWriter, EscapesValues)
{
    struct Case {
        QString memo;
        QString written;
    };
    // Newline, carriage return and tab become character references, since a parser would turn them
    // into spaces if they stood raw in an attribute. U+0001, U+FFFE and a lone surrogate are
    // dropped, while U+20000, a surrogate pair in QString, is written as itself.
    const Case cases[] = {
        {QStringLiteral("A&B<\"C\">"), QStringLiteral("Memo=\"A&amp;B&lt;&quot;C&quot;>\"")},
        {QStringLiteral("a\nb\rc\td"), QStringLiteral("Memo=\"a&#10;b&#13;c&#9;d\"")},
        // Characters XML cannot hold are left out; those outside the BMP stay.
        {QStringLiteral("a") + QChar(0x01) + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("b"),
         QStringLiteral("Memo=\"ab\"")},
        {QString::fromUcs4(U"x\U00020000y"), QString::fromUcs4(U"Memo=\"x\U00020000y\"")},
    };
    for (const Case& c : cases) {
        TemperatureData day;
        day.Memo[3] = c.memo;
        const QString text = Text(DocumentWriter("P1", "S1", OneDay("2015-03-02", day)));
        EXPECT_TRUE(text.contains(c.written)) << qPrintable(c.written);
    }
}

TEST(DocumentWriter, WritesCodePageBytes)
{
    TemperatureData day;
    day.GMYW = QStringLiteral("青霉素");
    const QByteArray document = DocumentWriter("P1", "S1", OneDay("2015-03-02", day));
    // 青霉素 in code page 936.
    EXPECT_TRUE(document.contains("<GMYW Value=\"\xC7\xE0\xC3\xB9\xCB\xD8\" />"));
}

// The early warning items follow HXJ on the slots that hold one of them; the
// other slots keep the line every chart always had.
TEST(DocumentWriter, WarningItemsOnlyOnSlotsThatHoldOne)
{
    // SPO2 on slot 1 and YS with TT on slot 4 leave slots 0, 2, 3 and 5 plain, hence four plain
    // lines.
    TemperatureData day;
    day.SPO2[1] = "95";
    day.YS[4] = QStringLiteral("对声音有反应");
    day.TT[4] = "3";
    const QString text = Text(DocumentWriter("P1", "S1", OneDay("2015-03-02", day)));
    const QString plain = QStringLiteral("WLJW=\"\" Memo=\"\" HXJ=\"\" />\n");
    EXPECT_TRUE(text.contains(QStringLiteral("<Data Order=\"0\" YB=\"\"")));
    EXPECT_EQ(text.count(plain), 4) << qPrintable(text);
    // A slot with any early warning item gets all four, SPO2, XYL, YS and TT in that order, with
    // the unset ones empty.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Order=\"1\" YB=\"\" KB=\"\" GB=\"\" MB=\"\" HX=\"\" XL=\"\" Event=\"\" EventTime=\"\" "
        "Event2=\"\" EventTime2=\"\" WLJW=\"\" Memo=\"\" HXJ=\"\" SPO2=\"95\" XYL=\"\" YS=\"\" "
        "TT=\"\" />\n")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(
        QStringLiteral("HXJ=\"\" SPO2=\"\" XYL=\"\" YS=\"对声音有反应\" TT=\"3\" />\n")));

    // Reading the document back gives each item on its slot.
    TemperatureDataMap read;
    ASSERT_TRUE(
        DocumentReader(DocumentWriter("P1", "S1", OneDay("2015-03-02", day)), "P1", "S1", read));
    EXPECT_EQ(read.at("2015-03-02").SPO2[1], "95");
    EXPECT_EQ(read.at("2015-03-02").YS[4], QStringLiteral("对声音有反应"));
    EXPECT_EQ(read.at("2015-03-02").TT[4], "3");
}
