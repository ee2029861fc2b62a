/*
 * Defines tblPrintedPages and reads and writes its rows, one per patient and week. Each row holds
 * a page's last day, digest, print time and the user who printed it. ReadPrintedPages rebuilds a
 * week-keyed map from the rows. WritePrintedPages replaces the row of each given week inside
 * InTransaction and leaves rows for other weeks untouched.
 */
#include "db/PrintedPages.h"

#include "db/ColumnTypes.h"
#include "db/InTransaction.h"

namespace kelvaro
{

TableDefinition PrintedPagesTable(Engine engine)
{
    const ColumnTypes t = ColumnTypesFor(engine);
    // Only SQL Server gives PatientID the bounded type nvarchar(64); other engines use their text
    // type. The %3 placeholder fills all four text columns.
    const QString key = engine == Engine::SQLServer ? QStringLiteral("nvarchar(64)") : t.text;
    return {
        QStringLiteral("tblPrintedPages"),
        {QStringLiteral("create table tblPrintedPages (PatientID %1 not null, Week %2 not null, "
                        "LastDay %3, Digest %3, PrintedAt %3, PrintedBy %3, "
                        "primary key (PatientID, Week))")
             .arg(key, t.integer, t.text)}};
}

bool ReadPrintedPages(Database& db, const QString& contentID, std::map<int, PrintedPage>& pages,
                      QString* error)
{
    Rows rows;
    if (!db.Select("select Week,LastDay,Digest,PrintedAt,PrintedBy from tblPrintedPages where "
                   "PatientID='" +
                       Quoted(contentID) + "'",
                   rows, error))
        return false;
    // The map is cleared only after the select succeeds, and a patient with no rows yields an
    // empty map. Each row's Week becomes the map key.
    pages.clear();
    for (const Row& row : rows)
        pages[row.value(QStringLiteral("Week")).toInt()] = {
            row.text(QStringLiteral("LastDay")), row.text(QStringLiteral("Digest")),
            row.text(QStringLiteral("PrintedAt")), row.text(QStringLiteral("PrintedBy"))};
    return true;
}

// All pages of one print, or none: in one transaction.
bool WritePrintedPages(Database& db, const QString& contentID,
                       const std::map<int, PrintedPage>& pages, QString* error)
{
    return InTransaction(
        db,
        [&](QString* failed) {
            for (const auto& [week, page] : pages) {
                // The week is an integer placed straight into the text, while the ContentID in the
                // delete is quoted. The insert binds its texts as parameters instead.
                const QString where = QStringLiteral(" where PatientID='%1' and Week=%2")
                                          .arg(Quoted(contentID))
                                          .arg(week);
                // Deleting and then inserting replaces a recorded week the same way on every
                // engine. Any failing statement makes the callback return false, which ends the
                // loop at that week.
                if (!db.Exec("delete from tblPrintedPages" + where, failed) ||
                    !db.Exec(QStringLiteral("insert into tblPrintedPages (PatientID,Week,LastDay,"
                                            "Digest,PrintedAt,PrintedBy) values (?,%1,?,?,?,?)")
                                 .arg(week),
                             {contentID, page.lastDay, page.digest, page.printedAt, page.printedBy},
                             failed))
                    return false;
            }
            return true;
        },
        error);
}

} // namespace kelvaro
