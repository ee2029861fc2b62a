/*
 * Writes a sealed copy of one patient's record into a new directory. It holds the chart as PDF,
 * the chart file, the history and the audit log as CSV, and a manifest of SHA-256 sums. WriteFiles
 * writes the four files first and hashes them only then, so the manifest covers the bytes on disk.
 * It then adds the audit chain's last row and makes everything owner-read-only. Any failure
 * removes the whole directory.
 */
#include "cli/SealedCopy.h"

#include "chart/ChartFile.h"
#include "chart/DayHistory.h"
#include "chart/HistoryLines.h"
#include "common/CsvText.h"
#include "common/PrivateFiles.h"
#include "common/ReportError.h"
#include "common/WholeOutput.h"
#include "db/AuditQuery.h"
#include "db/HashChain.h"
#include "db/Schema.h"
#include "db/SystemParameters.h"
#include "render/WriteChartPdf.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kelvaro
{

namespace
{

const QString ChartPdf = QStringLiteral("chart.pdf");
const QString ChartFile = QStringLiteral("chart.QDB");
const QString HistoryFile = QStringLiteral("history.csv");
const QString AuditFile = QStringLiteral("audit.csv");
const QString Manifest = QStringLiteral("manifest.txt");

// Every week of the stay, as printed but without the printer's offsets; a
// chart without days still shows its first, empty page.
bool WritePdf(CommandPatient& target, const QString& path, QString* error)
{
    bool datesOk = true;
    const int pages = target.chart.PageCount(&datesOk);
    // A day whose key is not a date stops the copy before anything is rendered.
    if (!datesOk)
        return ReportError(QStringLiteral("体温单中有一天不是日期，不能封存"), error);
    ChartPageSettings settings;
    settings.StartHour = ReadSystemParameters(target.db).StartHour;
    // At least one page, so a chart with no days still gives the empty first page.
    return WriteChartPdf(target.chart, std::max(pages, 1), settings, path, error);
}

bool WriteHistory(CommandPatient& target, const QString& path, QString* error)
{
    ChartHistoryFilter filter;
    filter.patientIds = {target.patientId};
    HistoryLineVec lines;
    // The first-use tables are made sure of before the history is read from them.
    return EnsureFirstUseTables(target.db, error) &&
           ReadHistoryLines(target.db, filter, ReadSystemParameters(target.db).StartHour, lines,
                            error) &&
           WriteWholeOutput(path, HistoryCsv(lines), error);
}

bool WriteAudit(CommandPatient& target, const QString& path, QString* error)
{
    AuditFilter filter;
    // The audit log is filtered by the chart's serial number, not by the patient id.
    filter.serialNumber = target.chart.SerialNumber;
    std::vector<AuditRecord> records;
    return ReadAuditLog(target.db, filter, records, error) &&
           WriteWholeOutput(path, AuditCsv(records), error);
}

bool MakeReadOnly(const QString& dir, const QStringList& files, QString* error)
{
    for (const QString& name : files) {
        // Files become owner-read 0400 and the directory 0500, so the copy stays readable but not
        // writable.
        if (!QFile::setPermissions(QDir(dir).filePath(name), QFileDevice::ReadOwner))
            return ReportError(QStringLiteral("不能设置 %1 为只读").arg(name), error);
    }
    if (!QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner))
        return ReportError(QStringLiteral("不能设置 %1 为只读").arg(dir), error);
    return true;
}

// The audit chain's last row as the copy was made, a comment to sha256sum:
// `kelvaro verify --anchor HASH` shows later that the chain still holds it.
// None when the chain does not reach its last row (written before chains).
bool AppendChainEnd(Database& db, QByteArray& manifest, QString* error)
{
    qint64 serialNo = 0;
    QString hash;
    if (!ReadChainEnd(db, AuditChain(), serialNo, hash, error))
        return false;
    // A chain end without a hash adds no line, and the copy still succeeds.
    if (!hash.isEmpty())
        manifest += QStringLiteral("# 审计链末行 %1 SerialNo=%2 RowHash=%3\n")
                        .arg(AuditChain().table)
                        .arg(serialNo)
                        .arg(hash)
                        .toUtf8();
    return true;
}

bool WriteFiles(CommandPatient& target, const QString& dir, QString* error)
{
    const QDir folder(dir);
    const QStringList files = {ChartPdf, ChartFile, HistoryFile, AuditFile};
    QByteArray manifest;
    // The manifest hashes files already written, so it must follow them. Making things read-only
    // comes last because writing the manifest needs the directory writable.
    return WritePdf(target, folder.filePath(ChartPdf), error) &&
           ExportChartFile(target.db, target.chart, folder.filePath(ChartFile), error) &&
           WriteHistory(target, folder.filePath(HistoryFile), error) &&
           WriteAudit(target, folder.filePath(AuditFile), error) &&
           ManifestText(dir, files, manifest, error) &&
           AppendChainEnd(target.db, manifest, error) &&
           // Written whole or not at all, as a CSV file is.
           WriteWholeOutput(folder.filePath(Manifest), manifest, error) &&
           MakeReadOnly(dir, files + QStringList{Manifest}, error);
}

} // namespace

bool ManifestText(const QString& dir, const QStringList& files, QByteArray& text, QString* error)
{
    text.clear();
    for (const QString& name : files) {
        QFile file(QDir(dir).filePath(name));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
            return ReportError(QStringLiteral("不能读取 %1：%2").arg(name, file.errorString()),
                               error);
        // One line per file in sha256sum's format: hex digest, two spaces, name.
        text += hash.result().toHex() + "  " + name.toUtf8() + '\n';
    }
    return true;
}

bool WriteSealedCopy(CommandPatient& target, const QString& dir, QString* error)
{
    // An existing path is refused, so a copy is never written over older files or mixed with them.
    if (QFileInfo::exists(dir))
        return ReportError(
            QStringLiteral("%1 已经存在；封存只写入新的目录").arg(QDir::toNativeSeparators(dir)),
            error);
    // mkdir makes only the last level, so the parent must already exist.
    if (!QDir().mkdir(dir))
        return ReportError(QStringLiteral("不能建立目录 %1").arg(QDir::toNativeSeparators(dir)),
                           error);
    // Owner-only 0700 while the files are written.
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (WriteFiles(target, dir, error))
        return true;
    // Half a sealed copy would pass for a whole one.
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Write permission is given back just above, because MakeReadOnly may already have locked some
    // files, so they can be deleted.
    QDir(dir).removeRecursively();
    return false;
}

} // namespace kelvaro
