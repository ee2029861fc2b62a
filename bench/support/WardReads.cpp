#include "support/WardReads.h"

#include "chart/PatientTreeData.h"
#include "chart/_temperaturedata.h"
#include "common/DaysBefore.h"
#include "db/PatientListQuery.h"
#include "db/Users.h"
#include "support/Figures.h"
#include "support/Hospital.h"
#include "ward/WardService.h"

#include <QSqlQueryModel>

namespace kelvaro::bench
{

namespace
{

// Each read three times in a row, and the middle time: the first of a kind
// after the others can meet caches that the other database has just filled.
double MiddleOfThree(const std::function<void()>& read)
{
    return Median({Ms(read), Ms(read), Ms(read)});
}

} // namespace

bool ReadAsWard(Database& db, const QDateTime& now, const QString& nurse, const QString& patientId,
                WardReads& reads)
{
    const QDate monthAgo = DaysBefore(now, 30).date();
    const PatientListFilter filter{
        {}, {}, QStringLiteral("全部"), QStringLiteral("在院"), monthAgo, now.date()};
    bool ok = true;
    QSqlQueryModel list;
    reads.list = MiddleOfThree(
        [&] { ok &= db.SelectInto(list, PatientListStatement(filter, db.dialect())); });
    reads.listed = list.rowCount();
    PatientInfoVec patients;
    QStringList sections;
    reads.tree = MiddleOfThree([&] {
        ok &=
            ReadTreePatients(db, monthAgo, now.date(), patients) && LoadTreeSections(db, sections);
    });
    reads.treePatients = int(patients.size());
    AccountSearch account;
    reads.login = MiddleOfThree([&] { ok &= FindAccount(db, nurse, NursePassword(), account); });
    _TemperatureData chart(&db);
    WardService ward(db, nurse);
    reads.openChart = MiddleOfThree([&] { ok &= ward.OpenPatientChart(chart, patientId); });
    return ok && reads.listed > 0 && account.match && !chart.Days().empty();
}

} // namespace kelvaro::bench
