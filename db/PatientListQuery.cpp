/*
 * Builds the patient list's SQL from a PatientListFilter, with the dialect's PatientSource as the
 * row source. The statement starts with "where 1=1", so each condition can be appended as " and
 * ..." without knowing whether it comes first. An empty name or serial number adds no condition,
 * and neither does the section "全部". CountInHospitalBefore counts the in-hospital patients
 * admitted before the period, and SectionFilterStatement lists section names in SerialNo order.
 */
#include "db/PatientListQuery.h"

#include "db/Database.h"

namespace kelvaro
{

namespace
{

QString TextCondition(const QString& column, const QString& op, const QString& typed)
{
    // The typed value goes in as a quoted literal. A word operator carries its own spaces, for
    // example " like ".
    return QStringLiteral(" and ") + column + op + QLatin1Char('\'') + Quoted(typed) +
           QLatin1Char('\'');
}

QString SectionCondition(const QString& section)
{
    return section == QStringLiteral("全部")
               ? QString()
               : TextCondition(QStringLiteral("InHospitalSection"), QStringLiteral("="), section);
}

} // namespace

QString PatientListStatement(const PatientListFilter& filter, const Dialect& dialect)
{
    QString sql =
        QStringLiteral("select * from ") + dialect.PatientSource + QStringLiteral(" where 1=1");
    if (!filter.Name.isEmpty())
        sql += TextCondition(QStringLiteral("Name"), QStringLiteral("="), filter.Name);
    if (!filter.SerialNumber.isEmpty())
        sql += TextCondition(QStringLiteral("SerialNumber"), QStringLiteral(" like "),
                             filter.SerialNumber);
    sql += SectionCondition(filter.Section);
    const QString period = PeriodLiteral(dialect, filter.Begin, filter.End);
    // Status "在院" selects by admission date within the period with CurrentStatus=1. Any other
    // status selects by discharge date with CurrentStatus=2.
    if (filter.Status == QStringLiteral("在院"))
        sql += QStringLiteral(" and InHospitalDate between  ") + period +
               QStringLiteral(" and CurrentStatus=1");
    else
        sql += QStringLiteral(" and OutHospitalDate between ") + period +
               QStringLiteral(" and CurrentStatus=2");
    return sql;
}

bool SelectPatientList(Database& db, const PatientListFilter& filter, QSqlQueryModel& model,
                       QString* error)
{
    return db.SelectInto(model, PatientListStatement(filter, db.dialect()), error);
}

bool CountInHospitalBefore(Database& db, const PatientListFilter& filter, int& count,
                           QString* error)
{
    const Dialect& dialect = db.dialect();
    Rows rows;
    // The cutoff is the start of Begin's day, so a patient admitted at any time on that first day
    // is left out of the count. If the query returns no row, the count is 0.
    if (!db.Select(QStringLiteral("select count(*) as Outside from ") + dialect.PatientSource +
                       QStringLiteral(" where CurrentStatus=1 and InHospitalDate < ") +
                       DateTimeLiteral(dialect, filter.Begin.startOfDay()) +
                       SectionCondition(filter.Section),
                   rows, error))
        return false;
    count = rows.empty() ? 0 : rows.front().text(QStringLiteral("Outside")).toInt();
    return true;
}

QString SectionFilterStatement()
{
    return QStringLiteral("select SectionName from tblSectionInfo where 1=1") +
           QStringLiteral(" order by SerialNo");
}

} // namespace kelvaro
