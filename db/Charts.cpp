#include "db/Charts.h"

#include "common/CodePage.h"
#include "db/RowExists.h"

namespace kelvaro
{

namespace
{

// " where PatientID='…'" for the patient's chart rows.
QString PatientCondition(const QString& patientId)
{
    return QStringLiteral(" where PatientID='") + Quoted(patientId) + QLatin1Char('\'');
}

} // namespace

QString RowMakingStatement(const Dialect& dialect, const QString& patientId,
                           const QString& operatorName, const QDateTime& now)
{
    return QStringLiteral("insert into tblFebriloInfo(PatientID,BodyTempData,CreateDate,Operator)"
                          " Values('") +
           Quoted(patientId) + QStringLiteral("',") + dialect.EmptyDocumentValue +
           QLatin1Char(',') + DateTimeLiteral(dialect, now) + QStringLiteral(",'") +
           Quoted(operatorName) + QStringLiteral("');");
}

bool MakeChartRow(Database& db, const QString& patientId, const QString& operatorName,
                  QString* error)
{
    return db.Exec(RowMakingStatement(db.dialect(), patientId, operatorName), error);
}

bool ReadChartDocument(Database& db, const QString& patientId, std::optional<QByteArray>& document,
                       QString* error)
{
    Rows rows;
    if (!db.Select(QStringLiteral("select BodyTempData from tblFebriloInfo") +
                       PatientCondition(patientId),
                   rows, error))
        return false;
    document.reset();
    if (!rows.empty())
        document = rows.front().bytes(QStringLiteral("BodyTempData"));
    return true;
}

bool DeleteChartRows(Database& db, const QString& patientId, QString* error)
{
    return db.Exec(QStringLiteral("delete from tblFebriloInfo") + PatientCondition(patientId),
                   error);
}

// SQLite's transactions take the whole file for writing when they begin;
// there a claim would only write once more. Elsewhere the row is taken first,
// so that a deletion cannot come between the look and the change.
bool ClaimChart(Database& db, const QString& patientId, bool& registered, QString* error)
{
    const QString patient =
        QStringLiteral(" where ContentID='") + Quoted(patientId) + QLatin1Char('\'');
    if (db.engine() != Engine::SQLite &&
        !db.Exec(QStringLiteral("update tblInPatientInfo set ContentID=ContentID") + patient,
                 error))
        return false;
    return RowExists(db, QStringLiteral("select ContentID from tblInPatientInfo") + patient,
                     registered, error);
}

bool ReadChartRow(Database& db, const QString& patientId, ChartRow& row, QString* error)
{
    Rows rows;
    const QString select = QStringLiteral("select SerialNo,BodyTempData from tblFebriloInfo") +
                           PatientCondition(patientId);
    if (!db.Select(select, rows, error))
        return false;
    row = ChartRow();
    if (rows.empty())
        return true;
    row.found = true;
    row.serialNo = rows.front().text(QStringLiteral("SerialNo"));
    row.document = rows.front().bytes(QStringLiteral("BodyTempData"));
    return true;
}

// The database keeps the document as text; its code page bytes come back on
// reading. The text goes apart from the statement: a long chart's document
// is neither quoted nor parsed as part of one.
bool WriteChartRow(Database& db, const ChartRow& row, const QByteArray& document, QString* error)
{
    return db.Exec(QStringLiteral("update tblFebriloInfo set BodyTempData=? where SerialNo=") +
                       row.serialNo,
                   {FromCodePage(document)}, error);
}

} // namespace kelvaro
