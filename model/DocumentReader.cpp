#include "model/ChartDocument.h"

#include "common/ErrorLog.h"
#include "model/DocumentFields.h"
#include "model/NodeStream.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kelvaro
{

namespace
{

// Values repeat all over a chart (the same temperatures, "FALSE", the same
// nurses' names): each is held once and shared by every day that has it.
// Looked up by their bytes with the standard library's hash, which for such
// short texts costs a fraction of Qt's.
class SharedTexts
{
public:
    QString operator()(const QByteArray& utf8)
    {
        if (utf8.isEmpty())
            return {};
        const std::string_view bytes(utf8.constData(), size_t(utf8.size()));
        const auto known = texts_.find(bytes);
        if (known != texts_.end())
            return known->second;
        QString text = QString::fromUtf8(utf8);
        texts_.emplace(bytes, text);
        return text;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view bytes) const
        {
            return std::hash<std::string_view>()(bytes);
        }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> texts_;
};

// Fills the days while the document is parsed, so that a long chart is never
// held as nodes. Every child of the document element but comments is a day,
// whatever its name. Of a day, the first "Temperature", "OtherData" and
// "OperationLog" children count: every child of the first and of the last
// fills the next slot or log entry, comments included, since position alone
// decides the slot; of "OtherData", the first child of each value's name.
class DayReader final : public NodeStream
{
public:
    DayReader(const QString& patientId, const QString& serialNumber, TemperatureDataMap& days)
        : patientId_(patientId), serialNumber_(serialNumber), days_(days)
    {
    }
    // The document names the expected patient and admission, and every day was read.
    bool Whole() const { return identified_ && !stopped_; }

private:
    enum class Part { None, Slots, Daily, Log };

    void Begin() override;
    void StartElement(int depth, const StreamElement& element) override;
    void EndElement(int depth) override;
    void OtherNode(int depth, bool comment) override;

    void Identify(const StreamElement& root);
    void StartPart(const StreamElement& element);
    void ReadItem(const StreamElement* element);
    void ReadSlot(const StreamElement* element);
    void ReadDaily(const StreamElement& element);
    void AddDay(TemperatureData day);

    const QString& patientId_;
    const QString& serialNumber_;
    TemperatureDataMap& days_;
    SharedTexts text_;
    bool identified_ = false;
    bool stopped_ = false;

    // The names, as the parse holds them.
    const xmlChar* date_ = nullptr;
    const xmlChar* value_ = nullptr;
    std::array<const xmlChar*, 3> parts_{};
    std::array<const xmlChar*, SlotFields.size()> slotNames_{};
    std::array<const xmlChar*, WarningSlotFields.size()> warningNames_{};
    std::array<const xmlChar*, DailyFields.size()> dailyNames_{};
    std::array<const xmlChar*, 3> logNames_{};

    // The day being read.
    TemperatureData day_;
    Part part_ = Part::None;
    std::array<bool, 3> partsSeen_{};
    int slot_ = 0;
    std::array<bool, DailyFields.size()> dailySeen_{};
};

void DayReader::Begin()
{
    date_ = Name("Date");
    value_ = Name("Value");
    parts_ = {Name("Temperature"), Name("OtherData"), Name("OperationLog")};
    for (size_t i = 0; i < SlotFields.size(); ++i)
        slotNames_[i] = Name(SlotFields[i].name);
    for (size_t i = 0; i < WarningSlotFields.size(); ++i)
        warningNames_[i] = Name(WarningSlotFields[i].name);
    for (size_t i = 0; i < DailyFields.size(); ++i)
        dailyNames_[i] = Name(DailyFields[i].name);
    logNames_ = {Name("Type"), Name("Date"), Name("Operator")};
}

// A document of another patient or admission is never read.
void DayReader::Identify(const StreamElement& root)
{
    identified_ = QString::fromUtf8(root.Value(Name("PatientID"))) == patientId_ &&
                  QString::fromUtf8(root.Value(Name("SerialNumber"))) == serialNumber_;
    if (!identified_)
        Stop();
}

void DayReader::StartElement(int depth, const StreamElement& element)
{
    switch (depth) {
    case 0:
        Identify(element);
        break;
    case 1:
        day_ = TemperatureData();
        day_.Date = QString::fromUtf8(element.Value(date_));
        part_ = Part::None;
        partsSeen_ = {};
        break;
    case 2:
        StartPart(element);
        break;
    case 3:
        ReadItem(&element);
        break;
    default:
        break;
    }
}

void DayReader::EndElement(int depth)
{
    if (depth == 1)
        AddDay(std::move(day_));
    else if (depth == 2)
        part_ = Part::None;
}

void DayReader::OtherNode(int depth, bool comment)
{
    if (depth == 1 && !comment)
        AddDay(TemperatureData());
    else if (depth == 3)
        ReadItem(nullptr);
}

void DayReader::StartPart(const StreamElement& element)
{
    part_ = Part::None;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (element.Is(parts_[i]) && !partsSeen_[i]) {
            partsSeen_[i] = true;
            part_ = Part(i + 1);
        }
    }
    slot_ = 0;
    dailySeen_ = {};
}

// A child node of a day's part; one without attributes is null.
void DayReader::ReadItem(const StreamElement* element)
{
    switch (part_) {
    case Part::Slots:
        ReadSlot(element);
        break;
    case Part::Daily:
        if (element)
            ReadDaily(*element);
        break;
    case Part::Log:
        day_.OperationLog.push_back(element ? OperationLogInfo{text_(element->Value(logNames_[0])),
                                                               text_(element->Value(logNames_[1])),
                                                               text_(element->Value(logNames_[2]))}
                                            : OperationLogInfo());
        break;
    case Part::None:
        break;
    }
}

// Children after the sixth are passed over.
void DayReader::ReadSlot(const StreamElement* element)
{
    const int slot = slot_++;
    if (!element || slot >= SlotCount)
        return;
    for (size_t i = 0; i < SlotFields.size(); ++i)
        (day_.*SlotFields[i].texts)[size_t(slot)] = text_(element->Value(slotNames_[i]));
    for (size_t i = 0; i < WarningSlotFields.size(); ++i)
        (day_.*WarningSlotFields[i].texts)[size_t(slot)] = text_(element->Value(warningNames_[i]));
}

void DayReader::ReadDaily(const StreamElement& element)
{
    for (size_t i = 0; i < DailyFields.size(); ++i) {
        if (element.Is(dailyNames_[i]) && !dailySeen_[i]) {
            dailySeen_[i] = true;
            day_.*DailyFields[i].text = text_(element.Value(value_));
        }
    }
}

// A repeated day stops the reading; the first of the two stays.
void DayReader::AddDay(TemperatureData day)
{
    const QString key = day.Date;
    if (days_.try_emplace(key, std::move(day)).second)
        return;
    stopped_ = true;
    Mute();
}

// Counts the days, up to one past the limit.
class DayCounter final : public NodeStream
{
public:
    explicit DayCounter(qsizetype limit) : limit_(limit) {}
    bool Exceeded() const { return count_ > limit_; }

private:
    void Begin() override {}
    void StartElement(int depth, const StreamElement&) override { Count(depth, false); }
    void EndElement(int) override {}
    void OtherNode(int depth, bool comment) override { Count(depth, comment); }
    void Count(int depth, bool comment)
    {
        if (depth == 1 && !comment && ++count_ > limit_)
            Stop();
    }

    qsizetype limit_;
    qsizetype count_ = 0;
};

} // namespace

bool DocumentReader(const QByteArray& text, const QString& patientId, const QString& serialNumber,
                    TemperatureDataMap& days)
{
    days.clear();
    DayReader reader(patientId, serialNumber, days);
    const bool wellFormed = reader.Parse(text);
    if (!reader.Failure().isEmpty())
        LogError(QStringLiteral("设置体温单数据失败，错误原因：") + reader.Failure());
    // A text that is not well-formed is no document: none of it is read.
    if (!wellFormed) {
        days.clear();
        return false;
    }
    return reader.Whole() && reader.Failure().isEmpty();
}

bool HasMoreDaysThan(const QByteArray& text, qsizetype limit)
{
    DayCounter counter(limit);
    counter.Parse(text);
    return counter.Exceeded();
}

} // namespace kelvaro
