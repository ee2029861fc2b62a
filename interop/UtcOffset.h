#pragma once
#include <QDateTime>
#include <QString>

namespace kelvaro
{

// The offset of `when` from UTC as a sign and four digits, hours and minutes
// parted by `separator`: "+0800" for HL7, "+08:00" for FHIR.
QString UtcOffsetText(const QDateTime& when, const QString& separator = {});

} // namespace kelvaro
