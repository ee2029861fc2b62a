#include "model/DayGroup.h"

#include "model/ChartDocument.h"

namespace kelvaro
{

// Read as the one day of a document, by the document's own reader.
bool ReadDayGroup(const QByteArray& group, TemperatureData& day)
{
    if (group.isEmpty())
        return false;
    const QString identity = QStringLiteral("Group");
    QByteArray document = EmptyDocument(identity, identity);
    document.insert(document.lastIndexOf("\n\t</Root>"), "\n\t" + group);
    TemperatureDataMap days;
    if (!DocumentReader(document, identity, identity, days) || days.size() != 1)
        return false;
    day = std::move(days.begin()->second);
    return true;
}

} // namespace kelvaro
