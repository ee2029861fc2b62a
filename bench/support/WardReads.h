#pragma once
// What a workstation reads from its database when a nurse starts it and
// opens a chart, each as the program reads it: the patient list under its
// default filter (in hospital, admitted in the last 30 days, all sections)
// fetched whole as the window's grid fetches it, the patient tree of its
// default period with its sections, the login's lookup of her account
// (FindAccount; her password is still in the old scrambled form, so that no
// slow hash is part of it: bench/login times those), and a chart opened with
// its header.
#include "db/Database.h"

#include <QDateTime>

namespace kelvaro::bench
{

struct WardReads {
    double list = 0, tree = 0, login = 0, openChart = 0; // ms
    int listed = 0, treePatients = 0;
};

// The reads on `db`, on the day of `now`, as nurse `nurse` opening the chart
// of `patientId`; each is made three times in a row and its middle time
// kept. False when one failed or found nothing.
bool ReadAsWard(Database& db, const QDateTime& now, const QString& nurse, const QString& patientId,
                WardReads& reads);

} // namespace kelvaro::bench
