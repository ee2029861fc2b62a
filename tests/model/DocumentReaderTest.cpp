/*
 * Tests DocumentReader, which parses a chart document, matches its PatientID and SerialNumber
 * against the given ones and fills a map of days keyed by Date, and HasMoreDaysThan, which counts
 * day elements. Document and DocumentWithDtd wrap hand-written markup in a root and encode it with
 * ToCodePage, so cases can hold what DocumentWriter never writes: reordered or foreign children,
 * comments, CDATA, references and DTDs. Failing reads are expected to leave the map empty, except
 * a repeated date in an otherwise whole text, which keeps the days before it. Round trips through
 * DocumentWriter check that reading loses nothing and that writing again gives the same bytes.
 */
#include "common/CodePage.h"
#include "model/ChartDocument.h"
#include "support/DoctypeCharts.h"

#include <gtest/gtest.h>

using namespace kelvaro;

namespace
{

// A document of patient P1, admission S1, around the given day elements.
QByteArray Document(const QString& days, const QString& serialNumber = QStringLiteral("S1"))
{
    // The two-argument arg fills both placeholders in one pass, so a % sign in the day markup is
    // never taken for a placeholder; days goes in as markup and is not escaped.
    return ToCodePage(QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
                                     "<Root PatientID=\"P1\" SerialNumber=\"%1\">%2</Root>")
                          .arg(serialNumber, days));
}

// The same with a DTD of its own.
QByteArray DocumentWithDtd(const QString& declarations, const QString& days)
{
    return ToCodePage(QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
                                     "<!DOCTYPE Root [%1]>"
                                     "<Root PatientID=\"P1\" SerialNumber=\"S1\">%2</Root>")
                          .arg(declarations, days));
}

QString Slot(const QString& memo, int order = 0)
{
    // The memo goes in raw, so cases write their own entities such as &amp; and may put markup
    // characters in on purpose.
    return QStringLiteral("<Data Order=\"%1\" Memo=\"%2\"/>").arg(order).arg(memo);
}

QString Day(const QString& date, const QString& temperature)
{
    // The day has only a Temperature child; OtherData and OperationLog are left out, and the tests
    // expect the reader to accept that.
    return QStringLiteral("<Group Date=\"%1\"><Temperature>%2</Temperature></Group>")
        .arg(date, temperature);
}

// Gives values of each kind: slot items, an event with its time, a ventilator flag, a memo with
// tab, newline, carriage return, markup characters and a character outside GB2312, a DBCS value
// with inner spaces, daily values, early warning items and a two-entry log.
TemperatureData RichDay(const QString& date)
{
    TemperatureData day;
    day.Date = date;
    day.YB[0] = QStringLiteral("36.5");
    day.MB[1] = QStringLiteral("80");
    day.Event[2] = QStringLiteral("入院");
    day.EventTime[2] = QStringLiteral("10:15");
    day.HXJ[5] = QStringLiteral("TRUE");
    day.Memo[4] = QStringLiteral("喆\n\tA&B<\"C\">\r");
    day.XY1 = QStringLiteral("120/80");
    day.DBCS = QStringLiteral("1     1/E");
    day.GMYW = QStringLiteral("青霉素");
    day.CHTS = QStringLiteral("3");
    day.SPO2[3] = QStringLiteral("94");
    day.XYL[3] = QStringLiteral("2");
    day.YS[3] = QStringLiteral("新发意识模糊");
    day.TT[5] = QStringLiteral("6");
    day.OperationLog = {{"1", "2015-03-02 08:00:00", "admin"}, {"2", "2015-03-02 09:00:00", "王"}};
    return day;
}

} // namespace

TEST(DocumentReader, RoundTripGivesSameMapAndSameBytes)
{
    TemperatureDataMap days;
    days["2015-03-02"] = RichDay("2015-03-02");
    days["2015-03-03"].Date = "2015-03-03"; // no values, no log entries
    days["2015-03-09"] = RichDay("2015-03-09");

    const QByteArray written = DocumentWriter("P1", "S1", days);
    TemperatureDataMap read;
    // The map read back must equal the one written, and writing it again must give the very same
    // bytes.
    ASSERT_TRUE(DocumentReader(written, "P1", "S1", read));
    EXPECT_EQ(read, days);
    EXPECT_EQ(DocumentWriter("P1", "S1", read), written);
}

TEST(DocumentReader, ReadsEscapingExampleBack)
{
    TemperatureDataMap read;
    ASSERT_TRUE(DocumentReader(
        Document(Day("2015-03-02", Slot(QStringLiteral("A&amp;B&lt;&quot;C&quot;>")))), "P1", "S1",
        read));
    // The bare > is legal in an attribute value and reads as itself.
    EXPECT_EQ(read.at("2015-03-02").Memo[0], QStringLiteral("A&B<\"C\">"));
}

TEST(DocumentReader, DropsCharactersXmlCannotHoldButKeepsTheRest)
{
    TemperatureData day;
    day.Date = "2015-03-02";
    // U+0007 is no XML character; the writer leaves it out, so only its neighbours come back.
    day.Memo[0] = QStringLiteral("a") + QChar(0x07) + QStringLiteral("b");
    TemperatureDataMap read;
    ASSERT_TRUE(DocumentReader(DocumentWriter("P1", "S1", {{day.Date, day}}), "P1", "S1", read));
    EXPECT_EQ(read.at("2015-03-02").Memo[0], QStringLiteral("ab"));
}

TEST(DocumentReader, RejectsWithEmptyMap)
{
    // Shows that Document by itself makes an acceptable text, so each case fails for its own flaw.
    const QByteArray wellFormedDay = Document(Day("2015-03-02", Slot("x")));
    const QString twoDays = Day("2015-03-02", Slot("x")) + Day("2015-03-03", Slot("y"));
    // Identity is compared case-sensitively, and the whole text must parse even after the root has
    // closed: a self-closing root followed by 100000 spaces and a stray < still fails.
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"empty text", QByteArray()},
        {"not XML", QByteArray("<Root PatientID=\"P1\" SerialNumber=\"S1\"><Group")},
        {"other patient", EmptyDocument("P2", "S1")},
        {"other admission", Document(Day("2015-03-02", Slot("x")), "S2")},
        {"identity differing in case", EmptyDocument("p1", "S1")},
        // Read as it is parsed, a text broken after its days is still no document.
        {"cut after two days", Document(twoDays).chopped(3)},
        {"rubbish after the root", Document(twoDays) + "<Root>"},
        {"repeated day, then broken", Document(twoDays + Day("2015-03-02", "")).chopped(3)},
        {"no days, then broken", EmptyDocument("P1", "S1") + "<"},
        {"empty root element, then broken",
         "<Root PatientID=\"P1\" SerialNumber=\"S1\"/>" + QByteArray(100000, ' ') + "<"},
        // Bytes that are no GB18030 end the text as if it ended there.
        {"no GB18030 after the root", Document(twoDays) + "\x81<!-- c -->"},
        {"no GB18030 in a day", Document(Day("2015-03-02", Slot("@"))).replace('@', "\x81 ")},
        {"]]> in text", Document(Day("2015-03-02", QStringLiteral("]]>")))},
        {"undeclared entity", Document(twoDays + QStringLiteral("&x;"))},
    };
    for (const auto& c : cases) {
        // The stale entry proves that a failed read empties the map rather than leaving old days
        // in it.
        TemperatureDataMap days{{"stale", {}}};
        EXPECT_FALSE(DocumentReader(c.text, "P1", "S1", days)) << c.what;
        EXPECT_TRUE(days.empty()) << c.what;
    }
    TemperatureDataMap days;
    EXPECT_TRUE(DocumentReader(wellFormedDay, "P1", "S1", days));
}

TEST(DocumentReader, EmptyDocumentOfThePatientReadsAsNoDays)
{
    TemperatureDataMap days{{"stale", {}}};
    EXPECT_TRUE(DocumentReader(EmptyDocument("P1", "S1"), "P1", "S1", days));
    EXPECT_TRUE(days.empty());
}

TEST(DocumentReader, RepeatedDayKeepsTheFirstAndStops)
{
    const QByteArray text =
        Document(Day("2015-03-02", Slot("first")) + Day("2015-03-02", Slot("second")) +
                 Day("2015-03-05", Slot("third")));
    TemperatureDataMap days;
    // The second 2015-03-02 makes the read fail; the first stays in the map, and 2015-03-05 after
    // it is never read.
    EXPECT_FALSE(DocumentReader(text, "P1", "S1", days));
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days.at("2015-03-02").Memo[0], QStringLiteral("first"));
}

TEST(DocumentReader, PositionDecidesTheSlot)
{
    QString eight, reordered;
    // Eight Data children with Order 0 to 7; the last two get no slot.
    for (int i = 0; i < 8; ++i)
        eight += Slot(QString::number(i), i);
    for (int order = 5; order >= 0; --order)
        reordered += Slot(QString::number(order), order);
    // Slots follow child position, not Order: only the first six children count, a comment takes
    // slot 0, and any element name serves.
    const struct {
        const char* what;
        QString temperature;
        std::array<const char*, 6> memos;
    } cases[] = {
        {"eight children", eight, {"0", "1", "2", "3", "4", "5"}},
        {"two children", Slot("a") + Slot("b"), {"a", "b", "", "", "", ""}},
        {"listed as Order 5 to 0", reordered, {"5", "4", "3", "2", "1", "0"}},
        {"a comment first",
         QStringLiteral("<!-- c -->") + reordered,
         {"", "5", "4", "3", "2", "1"}},
        {"other element names",
         QStringLiteral("<X Memo=\"x\"/><Y Memo=\"y\"/>"),
         {"x", "y", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        TemperatureDataMap days;
        ASSERT_TRUE(DocumentReader(Document(Day("2015-03-02", c.temperature)), "P1", "S1", days))
            << c.what;
        const TemperatureData& day = days.at("2015-03-02");
        for (int slot = 0; slot < 6; ++slot)
            EXPECT_EQ(day.Memo[slot], QString::fromUtf8(c.memos[slot])) << c.what << " " << slot;
    }
}

TEST(DocumentReader, ReorderedSlotsAreWrittenBackInSlotOrder)
{
    QString reordered;
    for (int order = 5; order >= 0; --order)
        reordered += Slot(QString::number(order), order);
    TemperatureDataMap days;
    ASSERT_TRUE(DocumentReader(Document(Day("2015-03-02", reordered)), "P1", "S1", days));
    // Writing numbers Order from the slot, so slot 0, which read the first child, is written as
    // Order 0 with memo 5.
    const QString text = FromCodePage(DocumentWriter("P1", "S1", days));
    EXPECT_TRUE(
        text.contains(QStringLiteral("<Data Order=\"0\" YB=\"\" KB=\"\" GB=\"\" MB=\"\" "
                                     "HX=\"\" XL=\"\" Event=\"\" EventTime=\"\" Event2=\"\" "
                                     "EventTime2=\"\" WLJW=\"\" Memo=\"5\" HXJ=\"\" />")));
}

TEST(DocumentReader, CommentBetweenDaysIsNoDay)
{
    TemperatureDataMap days;
    // Comments among the days are skipped, unlike comments inside Temperature, which take a slot.
    ASSERT_TRUE(DocumentReader(Document(QStringLiteral("<!-- first -->") + Day("2015-03-02", "") +
                                        QStringLiteral("<!-- between -->") + Day("2015-03-03", "")),
                               "P1", "S1", days));
    ASSERT_EQ(days.size(), 2u);
    EXPECT_TRUE(days.count("2015-03-02") && days.count("2015-03-03"));
}

TEST(DocumentReader, EveryChildOfTheLogIsAnEntry)
{
    // Each log child gives one entry in its place: the comment an empty entry, Other one with only
    // its Type. The day element is named Day and has no Temperature, and it is read all the same.
    const QString day =
        QStringLiteral("<Day Date=\"2015-03-02\"><OperationLog>"
                       "<Item Type=\"1\" Date=\"2015-03-02 08:00:00\" Operator=\"a\"/>"
                       "<!-- note --><Other Type=\"2\"/>"
                       "</OperationLog></Day>");
    TemperatureDataMap days;
    ASSERT_TRUE(DocumentReader(Document(day), "P1", "S1", days));
    const OperationLogInfoVec expected = {{"1", "2015-03-02 08:00:00", "a"}, {}, {"2", "", ""}};
    EXPECT_EQ(days.at("2015-03-02").OperationLog, expected);
}

TEST(DocumentReader, DailyValuesComeFromOtherData)
{
    // Only the first TZ counts, 65 and not 67; lower-case tz is another name, SHTS without Value
    // reads empty, and SG outside OtherData is ignored.
    const QString day =
        QStringLiteral("<Group Date=\"2015-03-02\"><OtherData>"
                       "<TZ Value=\"65\"/><SHTS/><tz Value=\"66\"/><TZ Value=\"67\"/>"
                       "</OtherData><SG Value=\"outside\"/></Group>");
    TemperatureDataMap days;
    ASSERT_TRUE(DocumentReader(Document(day), "P1", "S1", days));
    const TemperatureData& read = days.at("2015-03-02");
    EXPECT_EQ(read.TZ, QStringLiteral("65"));
    EXPECT_EQ(read.SHTS, QString());
    EXPECT_EQ(read.SG, QString());
}

TEST(DocumentReader, DayWithoutDateSortsFirst)
{
    TemperatureDataMap days;
    ASSERT_TRUE(
        DocumentReader(Document(Day("2015-03-02", "") + QStringLiteral("<Group><Temperature>") +
                                Slot("undated") + QStringLiteral("</Temperature></Group>")),
                       "P1", "S1", days));
    ASSERT_EQ(days.size(), 2u);
    // A Group without Date is keyed by the empty string, which sorts before every date.
    EXPECT_EQ(days.begin()->first, QString());
    EXPECT_EQ(days.begin()->second.Memo[0], QStringLiteral("undated"));
}

// Every child node counts, as a tree holds it: a CDATA section even of
// white space, adjacent sections as one, a processing instruction, text
// other than white space (entities and character references included).
TEST(DocumentReader, EveryKindOfChildNodeTakesASlot)
{
    // In the first case, the two adjacent CDATA sections make one node in slot 0, Slot 1 goes to
    // slot 1, the single-space CDATA to slot 2 and Slot 2 to slot 3. In the last case, the x text
    // takes slot 0 while pure layout takes none, and &amp; and &#32; each take a slot, though the
    // second is only a space.
    const struct {
        const char* what;
        QString temperature;
        std::array<const char*, 6> memos;
    } cases[] = {
        {"CDATA sections",
         "<![CDATA[a]]><![CDATA[b]]>" + Slot("1") + "<![CDATA[ ]]>" + Slot("2"),
         {"", "1", "", "2", "", ""}},
        {"processing instruction", "<?pi data?>" + Slot("1"), {"", "1", "", "", "", ""}},
        {"text and layout",
         " x " + Slot("1") + " \n\t " + Slot("2") + "&amp;" + Slot("3") + "&#32;" + Slot("4"),
         {"", "1", "2", "", "3", "4"}},
    };
    for (const auto& c : cases) {
        TemperatureDataMap days;
        ASSERT_TRUE(DocumentReader(Document(Day("2015-03-02", c.temperature)), "P1", "S1", days))
            << c.what;
        const TemperatureData& read = days.at("2015-03-02");
        for (int slot = 0; slot < 6; ++slot)
            EXPECT_EQ(read.Memo[slot], QString::fromUtf8(c.memos[slot])) << c.what << " " << slot;
    }
}

TEST(DocumentReader, AttributeValuesResolveReferences)
{
    // &#51; is the digit 3, so YB reads 37.0; &amp; and &#38; both give &.
    const QString day = QStringLiteral("<Group Date=\"2015-03-02\"><Temperature>"
                                       "<Data YB=\"&#51;7.0\" Memo=\"a&amp;b&#38;c&lt;&quot;\"/>"
                                       "</Temperature></Group>");
    TemperatureDataMap days;
    ASSERT_TRUE(DocumentReader(Document(day), "P1", "S1", days));
    const TemperatureData& read = days.at("2015-03-02");
    EXPECT_EQ(read.YB[0], QStringLiteral("37.0"));
    EXPECT_EQ(read.Memo[0], QStringLiteral("a&b&c<\""));
}

// No chart declares a document type, and its entities could make a small
// text a chart of gigabytes: none of such a text is read, nor its days counted.
TEST(DocumentReader, RefusesADocumentThatDeclaresADocumentType)
{
    // Applying the first DTD would set the memo from an entity and give the second Data a default
    // YB; the second text names an external DTD. These, and every chart DoctypeCharts supplies,
    // must be refused.
    std::vector<std::pair<const char*, QByteArray>> texts{
        {"entities and an attribute default",
         DocumentWithDtd(QStringLiteral("<!ENTITY t \"37.0\"><!ATTLIST Data YB CDATA \"36.6\">"),
                         Day("2015-03-02", QStringLiteral("<Data Memo=\"&t;\"/><Data/>")))},
        {"an external DTD",
         "<?xml version=\"1.0\"?><!DOCTYPE Root SYSTEM \"http://127.0.0.1:9/x.dtd\">"
         "<Root PatientID=\"P1\" SerialNumber=\"S1\"><Group Date=\"d\"/></Root>"}};
    for (const test::DoctypeChart& chart : test::DoctypeCharts("P1", "S1"))
        texts.emplace_back(chart.what, chart.text);
    for (const auto& [what, text] : texts) {
        TemperatureDataMap days;
        days["stale"] = TemperatureData();
        EXPECT_FALSE(DocumentReader(text, "P1", "S1", days)) << what;
        EXPECT_TRUE(days.empty()) << what;
        // Counting refuses such a text too: not even more than zero days are reported.
        EXPECT_FALSE(HasMoreDaysThan(text, 0)) << what;
    }
}

TEST(DocumentReader, DecodesCharactersBeyondGb2312)
{
    // 喆 is outside GB2312; code page 936 has it.
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"GB2312\"?>"
                            "<Root PatientID=\"P1\" SerialNumber=\"S1\"><Group Date=\"d\">"
                            "<Temperature><Data Memo=\"" +
                            ToCodePage(QStringLiteral("喆")) + "\"/></Temperature></Group></Root>";
    TemperatureDataMap days;
    // The declaration says GB2312, yet the bytes ToCodePage wrote for 喆 still decode.
    ASSERT_TRUE(DocumentReader(text, "P1", "S1", days));
    EXPECT_EQ(days.at("d").Memo[0], QStringLiteral("喆"));
}

TEST(DocumentReader, CountsDaysAsItReadsThem)
{
    // A comment and layout are no days; an element of any name is one.
    const QByteArray text =
        Document(QStringLiteral("<!-- note -->") + Day("2015-03-02", "") +
                 QStringLiteral("\n\t\t") + Day("2015-03-03", "") + QStringLiteral("<Other/>"));
    TemperatureDataMap days;
    ASSERT_TRUE(DocumentReader(text, "P1", "S1", days));
    // The Other element is the third day, under the empty Date key; the comment and the layout add
    // none.
    ASSERT_EQ(days.size(), 3u);
    EXPECT_TRUE(HasMoreDaysThan(text, 2));
    EXPECT_FALSE(HasMoreDaysThan(text, 3));
    // A document without days and an empty text both count as zero days.
    EXPECT_FALSE(HasMoreDaysThan(EmptyDocument("P1", "S1"), 0));
    EXPECT_FALSE(HasMoreDaysThan(QByteArray(), 0));
}

// Every character XML can hold, in memos: libxml2 and Qt once disagreed on
// 43 of them (龴 U+9FB4, ︐ U+FE10, some private-use ones), so that a chart
// with one of them written in could no longer be read.
TEST(DocumentReader, EveryCharacterReadsBackAsWritten)
{
    QString all;
    // Collects every XML 1.0 character except NUL, in code point order: tab, newline and carriage
    // return, then the ranges that leave out U+D800 to U+DFFF, U+FFFE and U+FFFF.
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
            (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000)
            all += QString::fromUcs4(&c, 1);
    }
    TemperatureDataMap days;
    // Each day holds six memos of 4096 UTF-16 units, since mid counts QChar units, and the string
    // is spread over as many days as it needs.
    const qsizetype perDay = 6 * 4096;
    for (qsizetype start = 0; start < all.size(); start += perDay) {
        // Zero-padding start to eight digits makes the keys sort in numeric order: d00000000,
        // d00024576, and so on.
        const QString date = QStringLiteral("d%1").arg(start, 8, 10, QLatin1Char('0'));
        TemperatureData& day = days[date];
        day.Date = date;
        for (int slot = 0; slot < SlotCount; ++slot)
            day.Memo[slot] = all.mid(start + slot * 4096, 4096);
    }
    TemperatureDataMap read;
    ASSERT_TRUE(DocumentReader(DocumentWriter("P1", "S1", days), "P1", "S1", read));
    // EXPECT_TRUE on == keeps a failure from printing maps that hold over a million characters.
    EXPECT_TRUE(read == days);
}

// Readers take attributes by name: the early warning items may stand anywhere.
TEST(DocumentReader, WarningItemsAreReadByName)
{
    TemperatureDataMap days;
    // TT comes before YB and XYL after it; the second Data has only SPO2 and YS, and slot 2, which
    // has no Data, leaves SPO2 empty.
    ASSERT_TRUE(DocumentReader(
        Document(Day("2015-03-02", QStringLiteral("<Data TT=\"4\" YB=\"37\" XYL=\"1.5\"/>"
                                                  "<Data SPO2=\"99\" YS=\"清醒\"/>"))),
        "P1", "S1", days));
    const TemperatureData& day = days.at("2015-03-02");
    EXPECT_EQ(day.TT[0], "4");
    EXPECT_EQ(day.XYL[0], "1.5");
    EXPECT_EQ(day.YB[0], "37");
    EXPECT_EQ(day.SPO2[1], "99");
    EXPECT_EQ(day.YS[1], QStringLiteral("清醒"));
    EXPECT_TRUE(day.SPO2[2].isEmpty());
}
