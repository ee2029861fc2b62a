#pragma once
// A hospital's ten years against its first weeks: both databases are built
// (support/Hospital.h), then what a workstation reads (support/WardReads.h)
// is measured on each in turn, so that both meet the same moments of a busy
// machine. Prints the large database's times and their ratios to the small
// one's.
//
// The small database holds what the list and the tree show of the large one
// (the patients in hospital and the last 30 days' discharges, about 8,000
// admissions); with fewer admissions they would show fewer rows, and the
// ratio would measure the rows shown instead of the years kept.
#include "db/Database.h"

namespace kelvaro::bench
{

struct HospitalSizes {
    int admissions = 730000;
    int small = 10000;
};

bool ReportHospital(Engine engine, const HospitalSizes& sizes);

} // namespace kelvaro::bench
