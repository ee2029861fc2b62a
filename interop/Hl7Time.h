#pragma once
#include <QDateTime>
#include <QString>

namespace kelvaro
{

// An HL7 date-time (DTM, or TS's first component): YYYY[MM[DD[HH[MM[SS[.S…]]]]]]
// with an optional +/-ZZZZ offset, in local time. Precision short of
// `minimumDigits` (8 for a day, 12 for a minute) or anything else: invalid.
QDateTime ReadHl7DateTime(const QString& text, int minimumDigits);

// `when` as an HL7 date-time to the second with its offset: 20150307080509+0800.
QString Hl7DateTime(const QDateTime& when);

} // namespace kelvaro
