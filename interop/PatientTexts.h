#pragma once
#include <QDate>
#include <QString>

#include <optional>

namespace kelvaro
{

// How the registration keeps what HL7 sends of a patient.

// Family name then given name: Chinese names as one text ("张" "三" → "张三"),
// others with a blank between ("Smith John"); a middle name follows a given one.
QString PatientNameText(const QString& family, const QString& given, const QString& middle);

// PID-8 (table 0001): M 男, F 女, O and A 其他, U and N 未知 (also when
// empty); none for another code.
std::optional<QString> SexText(const QString& code);

// The age a chart shows, with its unit: whole years from one year on, whole
// months under a year, days under a month (the first day counts 0). A
// birthday the year or month lacks (29 February, the 31st) falls on its last day.
struct AgeText {
    QString Age, AgeUnit;
};
// None when the birth date lies after the admission.
std::optional<AgeText> AgeAtAdmission(const QDate& birth, const QDate& admitted);

} // namespace kelvaro
