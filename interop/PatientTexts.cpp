/*
 * Turns what HL7 sends of a patient into the texts a registration keeps. A name is joined with no
 * blanks when the family or given name holds a Han character, and with blanks otherwise. A sex
 * code is matched without regard to case. An age at admission is given in years, months or days.
 * The functions share no state.
 */
#include "interop/PatientTexts.h"

#include <QStringList>

namespace kelvaro
{

namespace
{

bool HasHan(const QString& text)
{
    // One Han character anywhere decides the check; the middle name is never looked at by the
    // caller.
    for (QChar c : text) {
        if (c.script() == QChar::Script_Han)
            return true;
    }
    return false;
}

} // namespace

QString PatientNameText(const QString& family, const QString& given, const QString& middle)
{
    if (HasHan(family) || HasHan(given))
        return family + given + middle;
    QStringList parts;
    for (const QString& part : {family, given, middle}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(u' ');
}

std::optional<QString> SexText(const QString& code)
{
    // Upper-casing first makes "f" and "F" the same, and a code outside the table yields no value
    // rather than a guess.
    const QString upper = code.toUpper();
    if (upper == u"M")
        return QStringLiteral("男");
    if (upper == u"F")
        return QStringLiteral("女");
    if (upper == u"O" || upper == u"A")
        return QStringLiteral("其他");
    if (upper.isEmpty() || upper == u"U" || upper == u"N")
        return QStringLiteral("未知");
    return std::nullopt;
}

std::optional<AgeText> AgeAtAdmission(const QDate& birth, const QDate& admitted)
{
    if (!birth.isValid() || !admitted.isValid() || birth > admitted)
        return std::nullopt;
    // Example: born on 10 May and admitted on 1 March of the 24th calendar year after, 24 drops to
    // 23 because that year's birthday is still ahead.
    int years = admitted.year() - birth.year();
    if (birth.addYears(years) > admitted)
        --years;
    if (years >= 1)
        return AgeText{QString::number(years), QStringLiteral("岁")};
    // This is reached only when years is 0, so the count is under 12. Example: born on the 20th
    // and admitted on the 10th of the next month, 1 drops to 0 and days are used.
    int months = (admitted.year() - birth.year()) * 12 + admitted.month() - birth.month();
    if (birth.addMonths(months) > admitted)
        --months;
    if (months >= 1)
        return AgeText{QString::number(months), QStringLiteral("月")};
    return AgeText{QString::number(birth.daysTo(admitted)), QStringLiteral("天")};
}

} // namespace kelvaro
