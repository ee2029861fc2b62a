#pragma once
#include "cli/CommandPatient.h"

#include <QString>

namespace kelvaro
{

// The sealed copy (封存) of one admission in a new folder `dir`: the chart as
// PDF (every page) and as chart file, the correction history and the
// patient's audit entries as CSV, and "manifest.txt" with each file's SHA-256
// as sha256sum writes them (so that `sha256sum -c manifest.txt` checks the
// copy) and, as a comment line, the audit chain's last hash when it has one. The files end up 0400
// and the folder 0500. An existing `dir` is refused; a copy that cannot be written whole is removed
// again.
bool WriteSealedCopy(CommandPatient& target, const QString& dir, QString* error = nullptr);

// The manifest's text for the files of `dir`, in the order named.
bool ManifestText(const QString& dir, const QStringList& files, QByteArray& text,
                  QString* error = nullptr);

} // namespace kelvaro
