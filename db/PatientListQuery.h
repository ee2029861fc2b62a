#pragma once
#include "db/Dialect.h"
#include <QDate>
#include <QString>
class QSqlQueryModel;
namespace kelvaro
{
class Database;
struct PatientListFilter {
    QString Name, SerialNumber, Section, Status;
    QDate Begin, End;
};
// The patient list's statement in `dialect`; SelectPatientList runs it in the
// dialect of `db`, every row fetched into `model` (cleared on failure).
QString PatientListStatement(const PatientListFilter& filter, const Dialect& dialect);
bool SelectPatientList(Database& db, const PatientListFilter& filter, QSqlQueryModel& model,
                       QString* error = nullptr);
QString SectionFilterStatement();
// How many patients in hospital of the filter's section (all for "全部") were
// admitted before its period: the list of 在院 does not show them.
bool CountInHospitalBefore(Database& db, const PatientListFilter& filter, int& count,
                           QString* error = nullptr);
} // namespace kelvaro
