#include "model/ChartDocument.h"

#include "common/CodePage.h"
#include "common/XmlSafeText.h"
#include "model/DayGroup.h"
#include "model/DocumentFields.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace kelvaro
{

namespace
{

// & < " as entities; line ends and tabs as character references, because a
// parser turns them into blanks inside attribute values; characters XML does
// not allow are left out, so that the reader gives back what was written.
QString Escaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : XmlSafeText(value)) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'"')
            out += QStringLiteral("&quot;");
        else if (c == u'\n')
            out += QStringLiteral("&#10;");
        else if (c == u'\r')
            out += QStringLiteral("&#13;");
        else if (c == u'\t')
            out += QStringLiteral("&#9;");
        else
            out += c;
    }
    return out;
}

// Printable ASCII but & < " stands in the document as it is.
bool IsPlain(const QString& value)
{
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F || c == u'&' || c == u'<' || c == u'"')
            return false;
    }
    return true;
}

// The document is written as its code page bytes straight away: nearly every
// value is plain ASCII, and a long chart is never held whole as characters.
class DocumentBytes
{
public:
    void Line(int tabs, std::string_view text)
    {
        bytes_ += '\n';
        bytes_.append(size_t(tabs), '\t');
        bytes_ += text;
    }
    void Text(std::string_view text) { bytes_ += text; }
    void Attribute(std::string_view name, const QString& value)
    {
        bytes_ += ' ';
        bytes_ += name;
        bytes_ += "=\"";
        if (IsPlain(value)) {
            const size_t at = bytes_.size();
            bytes_.resize(at + size_t(value.size()));
            std::copy(value.utf16(), value.utf16() + value.size(), bytes_.begin() + qsizetype(at));
        } else {
            const QByteArray escaped = ToCodePage(Escaped(value));
            bytes_.append(escaped.constData(), size_t(escaped.size()));
        }
        bytes_ += '"';
    }
    QByteArray Bytes() const { return QByteArray(bytes_.data(), qsizetype(bytes_.size())); }

private:
    std::string bytes_;
};

bool HoldsWarningItem(const TemperatureData& day, int slot)
{
    for (const SlotField& field : WarningSlotFields) {
        if (!(day.*field.texts)[size_t(slot)].isEmpty())
            return true;
    }
    return false;
}

void WriteSlot(DocumentBytes& out, const TemperatureData& day, int slot)
{
    out.Line(3, "<Data Order=\"");
    out.Text(std::string(1, char('0' + slot)));
    out.Text("\"");
    for (const SlotField& field : SlotFields)
        out.Attribute(field.name, (day.*field.texts)[size_t(slot)]);
    if (HoldsWarningItem(day, slot)) {
        for (const SlotField& field : WarningSlotFields)
            out.Attribute(field.name, (day.*field.texts)[size_t(slot)]);
    }
    out.Text(" />");
}

// The key, not the record's own Date, names the group: the reader files the
// day under that attribute, so the document reads back into the same map.
void WriteDay(DocumentBytes& out, const QString& key, const TemperatureData& day)
{
    out.Line(1, "<Group");
    out.Attribute("Date", key);
    out.Text(" >");
    out.Line(2, "<Temperature>");
    for (int slot = 0; slot < SlotCount; ++slot)
        WriteSlot(out, day, slot);
    out.Line(2, "</Temperature>");
    out.Line(2, "<OtherData>");
    for (const DailyField& field : DailyFields) {
        out.Line(3, "<");
        out.Text(field.name);
        out.Attribute("Value", day.*field.text);
        out.Text(" />");
    }
    out.Line(2, "</OtherData>");
    out.Line(2, "<OperationLog>");
    for (const OperationLogInfo& entry : day.OperationLog) {
        out.Line(3, "<Item");
        out.Attribute("Type", entry.Type);
        out.Attribute("Date", entry.Date);
        out.Attribute("Operator", entry.Operator);
        out.Text(" />");
    }
    out.Line(2, "</OperationLog>");
    out.Line(1, "</Group>");
}

} // namespace

QByteArray DocumentWriter(const QString& patientId, const QString& serialNumber,
                          const TemperatureDataMap& days)
{
    DocumentBytes out;
    out.Text("<?xml version=\"1.0\" encoding=\"GB2312\"?>");
    out.Line(1, "<Root");
    out.Attribute("PatientID", patientId);
    out.Attribute("SerialNumber", serialNumber);
    out.Text(" >");
    for (const auto& [key, day] : days)
        WriteDay(out, key, day);
    out.Line(1, "</Root>");
    return out.Bytes();
}

QByteArray DayGroup(const QString& date, const TemperatureData& day)
{
    DocumentBytes out;
    WriteDay(out, date, day);
    return out.Bytes().mid(2); // without the line end and the tab before the group
}

} // namespace kelvaro
