#include "app/CommandPatient.h"

#include "chart/PatientBaseInfo.h"
#include "common/ProgramHome.h"
#include "db/Dialect.h"
#include "db/HomeDatabase.h"

namespace kelvaro
{

// Opens the home database, records its installed kind on the chart manager, and looks up the
// patient's content ID by admission number in that kind's patient source. A failed connection gets
// a prefix meant for the user.
bool OpenCommandPatient(const QString& serialNumber, CommandPatient& target, QString& error)
{
    if (!OpenHomeDatabase(target.db, &error)) {
        error = QStringLiteral("连接数据库失败：") + error;
        return false;
    }
    target.chart.DatabaseKind = InstalledDatabaseKind();
    return FindContentIdBySerial(target.db, DialectForKind(target.chart.DatabaseKind).PatientSource,
                                 serialNumber, target.patientId, &error);
}

} // namespace kelvaro
