/*
 * Builds one insert statement per demonstration row and runs it with Database::Exec, returning
 * whether it succeeded and passing the error text through. Text values are written inline through
 * Literal. Date-time values follow the given database's dialect, so the same helpers serve every
 * engine.
 */
#include "db/DemoRows.h"

namespace kelvaro
{

namespace
{

// Wraps what Quoted returns in single quotes. This quote is used on every engine, unlike the date
// literals below, which take the dialect's quote.
QString Literal(const QString& text)
{
    return u'\'' + Quoted(text) + u'\'';
}

} // namespace

bool InsertDemoSection(Database& db, const QString& name, QString* error)
{
    return db.Exec(
        QStringLiteral("insert into tblSectionInfo (SectionName) values (%1)").arg(Literal(name)),
        error);
}

bool InsertDemoPatient(Database& db, const QString& contentID, const PatientRegistration& p,
                       const std::optional<QDateTime>& discharged, QString* error)
{
    // A patient without a discharge moment gets a null OutHospitalDate and CurrentStatus 1. With
    // one, it gets that moment's date literal and status 2. Age is written as quoted text like the
    // other registration fields.
    return db.Exec(
        QStringLiteral("insert into tblInPatientInfo (ContentID, SerialNumber, Name, Sex, Age, "
                       "AgeUnit, InHospitalSection, BedNo, InHospitalDate, OutHospitalDate, "
                       "CurrentStatus) values (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11)")
            .arg(Literal(contentID), Literal(p.SerialNumber), Literal(p.Name), Literal(p.Sex),
                 Literal(p.Age), Literal(p.AgeUnit), Literal(p.InHospitalSection), Literal(p.BedNo),
                 DateTimeLiteral(db.dialect(), p.InHospitalDate),
                 discharged ? DateTimeLiteral(db.dialect(), *discharged) : QStringLiteral("null"),
                 discharged ? QStringLiteral("2") : QStringLiteral("1")),
        error);
}

bool InsertDemoChart(Database& db, const QString& patientId, const QString& document,
                     const QDateTime& created, const QString& operatorName, QString* error)
{
    return db.Exec(QStringLiteral("insert into tblFebriloInfo (PatientID, BodyTempData, "
                                  "CreateDate, Operator) values (%1, %2, %3, %4)")
                       .arg(Literal(patientId), Literal(document),
                            DateTimeLiteral(db.dialect(), created), Literal(operatorName)),
                   error);
}

} // namespace kelvaro
