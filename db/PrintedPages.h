#pragma once
#include "db/Database.h"
#include "db/TableOnFirstUse.h"

#include <map>

namespace kelvaro
{

// The chart pages printed on paper (tblPrintedPages), per patient and week:
// what each held when it was last printed (its last recorded day and a
// digest of its days), so that continued printing (续打) knows which pages
// are still to print and which changed since.

// The table as init-db makes it.
TableDefinition PrintedPagesTable(Engine engine);

struct PrintedPage {
    QString lastDay; // yyyy-MM-dd; empty for a page without days
    QString digest;  // of the page's days as printed
    QString printedAt;
    QString printedBy;
};

// The printed pages of the patient, by week.
bool ReadPrintedPages(Database& db, const QString& contentID, std::map<int, PrintedPage>& pages,
                      QString* error = nullptr);
// Records the pages printed now, replacing what was recorded of them.
bool WritePrintedPages(Database& db, const QString& contentID,
                       const std::map<int, PrintedPage>& pages, QString* error = nullptr);

} // namespace kelvaro
