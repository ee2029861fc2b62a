/*
 * Reads and writes patients' registration data. Every statement embeds its values as quoted
 * literals and its dates as the dialect's date-time literal. RegistrationOf turns a selected row
 * into a PatientRegistration for the reads in this file. InsertPatient and UpdatePatient each wrap
 * one statement in ChangePatients. ReadRegistration and the serial-number checks query
 * tblInPatientInfo directly, while ReadPatientBase, ReadContentIdsBySerial and
 * PatientTreeStatement read from the dialect's PatientSource.
 */
#include "db/Patients.h"

#include "db/ChangeNotices.h"
#include "db/RowExists.h"

namespace kelvaro
{

PatientRegistration RegistrationOf(const Row& row)
{
    // Every column is read as text except InHospitalDate, which is read as a date-time. The braces
    // follow the member order of PatientRegistration, so the two must change together.
    const auto text = [&row](const char* column) { return row.text(QLatin1String(column)); };
    return {text("SerialNumber"), text("Name"),
            text("Sex"),          text("Age"),
            text("AgeUnit"),      text("InHospitalSection"),
            text("BedNo"),        row.dateTime(QStringLiteral("InHospitalDate"))};
}

bool ReadRegistration(Database& db, const QString& contentID,
                      std::optional<PatientRegistration>& patient, QString* error)
{
    Rows rows;
    if (!db.Select("select SerialNumber,Name,Sex,Age,AgeUnit,InHospitalSection,\t\t\tBedNo,"
                   "InHospitalDate from tblInPatientInfo where ContentID='" +
                       Quoted(contentID) + "'",
                   rows, error))
        return false;
    // The output is cleared only after the select succeeds, so on failure it keeps its earlier
    // value. A missing patient is a success with no value.
    patient.reset();
    if (rows.empty())
        return true;
    patient = RegistrationOf(rows.front());
    return true;
}

bool SerialNumberTaken(Database& db, const QString& serialNumber, bool& taken, QString* error)
{
    // No status is filtered, so discharged patients count as well. RowExists sets `taken`
    // according to whether the select yields a row.
    return RowExists(db,
                     "select SerialNo from tblInPatientInfo where SerialNumber='" +
                         Quoted(serialNumber) + "'",
                     taken, error);
}

bool SerialNumberTakenByOther(Database& db, const QString& serialNumber, const QString& contentID,
                              bool& taken, QString* error)
{
    // Excluding the patient's own ContentID lets an edit keep an unchanged admission number
    // without it counting as a clash.
    return RowExists(db,
                     "select SerialNo from tblInPatientInfo where SerialNumber='" +
                         Quoted(serialNumber) + "' and ContentID<>'" + Quoted(contentID) + "'",
                     taken, error);
}

namespace
{

bool InsertRow(Database& db, const QString& contentID, const PatientRegistration& p, QString* error)
{
    // A new row always gets CurrentStatus 1 (in hospital). The admission date goes in unquoted as
    // the dialect's literal; every text goes in quoted.
    return db.Exec(
        "insert into tblInPatientInfo(ContentID,SerialNumber,Name,Sex,Age,\t\t\t\tAgeUnit,"
        "InHospitalSection,BedNo,InHospitalDate,CurrentStatus) Values('" +
            Quoted(contentID) + "','" + Quoted(p.SerialNumber) + "','" + Quoted(p.Name) + "','" +
            Quoted(p.Sex) + "','" + Quoted(p.Age) + "','" + Quoted(p.AgeUnit) + "','" +
            Quoted(p.InHospitalSection) + "','" + Quoted(p.BedNo) + "'," +
            DateTimeLiteral(db.dialect(), p.InHospitalDate) + ",1)",
        error);
}

bool UpdateRow(Database& db, const QString& contentID, const PatientRegistration& p, QString* error)
{
    // Every registration field is rewritten from `p`, including unchanged ones. CurrentStatus and
    // OutHospitalDate are left as they are.
    return db.Exec("update tblInPatientInfo set SerialNumber='" + Quoted(p.SerialNumber) +
                       "',Name='" + Quoted(p.Name) + "',Sex='" + Quoted(p.Sex) + "',Age='" +
                       Quoted(p.Age) + "',AgeUnit='" + Quoted(p.AgeUnit) + "',InHospitalSection='" +
                       Quoted(p.InHospitalSection) + "',BedNo='" + Quoted(p.BedNo) +
                       "',InHospitalDate=" + DateTimeLiteral(db.dialect(), p.InHospitalDate) +
                       " where ContentID='" + Quoted(contentID) + "'",
                   error);
}

} // namespace

bool InsertPatient(Database& db, const QString& contentID, const PatientRegistration& patient,
                   QString* error)
{
    // The lambda captures by reference and runs inside ChangePatients, which supplies the error
    // slot it reports through.
    return ChangePatients(
        db, [&](QString* failed) { return InsertRow(db, contentID, patient, failed); }, error);
}

bool UpdatePatient(Database& db, const QString& contentID, const PatientRegistration& patient,
                   QString* error)
{
    return ChangePatients(
        db, [&](QString* failed) { return UpdateRow(db, contentID, patient, failed); }, error);
}

bool ReadPatientBase(Database& db, const QString& contentID, std::optional<PatientHeader>& patient,
                     QString* error)
{
    Rows rows;
    const QString select = QStringLiteral("select ContentID,SerialNumber,Name,Sex,Age,AgeUnit,"
                                          "InHospitalSection,\t\t\tBedNo,InHospitalDate,"
                                          "OutHospitalDate from ") +
                           db.dialect().PatientSource + QStringLiteral(" where ContentID='") +
                           Quoted(contentID) + QLatin1Char('\'');
    if (!db.Select(select, rows, error))
        return false;
    // As in ReadRegistration, `patient` is reset only after a successful select. The header adds
    // OutHospitalDate to the registration read from the same row.
    patient.reset();
    if (!rows.empty())
        patient = PatientHeader{rows.front().text(QStringLiteral("ContentID")),
                                RegistrationOf(rows.front()),
                                rows.front().dateTime(QStringLiteral("OutHospitalDate"))};
    return true;
}

bool ReadContentIdsBySerial(Database& db, const QString& serialNumber, QStringList& ids,
                            QString* error)
{
    const QString select = QStringLiteral("select ContentID from ") + db.dialect().PatientSource +
                           QStringLiteral(" where SerialNumber='") + Quoted(serialNumber) +
                           QLatin1Char('\'');
    // SelectColumn collects the ContentID of each row into `ids`. More than one id comes back when
    // several rows share the admission number.
    return SelectColumn(db, select, QStringLiteral("ContentID"), ids, error);
}

QString PatientTreeStatement(const Dialect& dialect, const QDate& from, const QDate& to, int status)
{
    // A patient in hospital stays reachable however long ago he came.
    const QString condition = status == kInHospital
                                  ? QStringLiteral(" where CurrentStatus=")
                                  : QStringLiteral(" where OutHospitalDate between ") +
                                        PeriodLiteral(dialect, from, to) +
                                        QStringLiteral(" and CurrentStatus=");
    return QStringLiteral("select ContentID,SerialNumber,Name,InHospitalSection,BedNo from ") +
           dialect.PatientSource + condition + QString::number(status);
}

} // namespace kelvaro
