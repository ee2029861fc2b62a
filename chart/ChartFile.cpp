#include "chart/ChartFile.h"

#include "chart/ChartRow.h"
#include "chart/DayHistory.h"
#include "chart/_temperaturedata.h"
#include "common/ReportError.h"
#include "common/WholeOutput.h"
#include "db/AuditLog.h"
#include "model/ChartDocument.h"
#include "model/DocumentIdentity.h"

#include <QFile>

namespace kelvaro
{

namespace
{

// A hundred years of days is beyond any stay, and a chart file of more than
// 64 MiB beyond any chart: such files are refused before they are read whole.
constexpr qint64 MaxChartFileBytes = 64 * 1024 * 1024;
constexpr qsizetype MaxChartDays = 36600;

QString NotImported(const QString& reason)
{
    return reason + QStringLiteral("，没有导入，原有数据未改变!");
}

// Why `text`, which the reader refused, is no chart document at all, in the
// parser's words; "" for a whole document that names another patient or admission.
QString DocumentDamage(const QByteArray& text, const _TemperatureData& chart)
{
    if (text.isEmpty())
        return QStringLiteral("文件是空的");
    const DocumentSurvey survey = SurveyDocument(text);
    if (survey.typeDeclared)
        return QStringLiteral("含有文档类型声明DOCTYPE");
    if (!survey.wellFormed) {
        return survey.errorMessage.isEmpty()
                   ? QStringLiteral("不是XML文本")
                   : QStringLiteral("第%1行：%2").arg(survey.errorLine).arg(survey.errorMessage);
    }
    if (!survey.chartRoot)
        return QStringLiteral("没有体温单数据的根元素Root");
    if (survey.identity == DocumentIdentity{chart.PatientID, chart.SerialNumber})
        return QStringLiteral("体温单数据的内容无法读取");
    return {};
}

QString RefusalReason(const QByteArray& text, const _TemperatureData& chart)
{
    const QString damage = DocumentDamage(text, chart);
    if (!damage.isEmpty())
        return NotImported(QStringLiteral("此文件已损坏或不是体温单数据文件（%1）").arg(damage));
    return NotImported(QStringLiteral("此文件不是该病人本次住院（住院号 %1）的体温单数据")
                           .arg(chart.SerialNumber));
}

// A chart file's text ends at its first zero byte. The file is read in pieces
// up to the bound: not every file tells its size beforehand.
bool ReadChartText(const QString& path, QByteArray& text, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReportError(QStringLiteral("不能读取文件 %1：%2").arg(path, file.errorString()),
                           error);
    if (file.size() <= MaxChartFileBytes) {
        text.reserve(file.size());
        QByteArray piece;
        while (text.size() <= MaxChartFileBytes && !(piece = file.read(1 << 20)).isEmpty())
            text += piece;
    }
    if (file.size() > MaxChartFileBytes || text.size() > MaxChartFileBytes)
        return ReportError(NotImported(QStringLiteral("此文件大于 %1 MiB，超出任何体温单的大小")
                                           .arg(MaxChartFileBytes / (1024 * 1024))),
                           error);
    const qsizetype end = text.indexOf('\0');
    if (end >= 0)
        text.truncate(end);
    return true;
}

// The file's days for the chart's patient and admission; false with the
// message for the user when the file is refused.
bool ImportedDays(const QString& path, const _TemperatureData& chart, TemperatureDataMap& days,
                  QString* error)
{
    QByteArray text;
    if (!ReadChartText(path, text, error))
        return false;
    if (HasMoreDaysThan(text, MaxChartDays))
        return ReportError(
            NotImported(
                QStringLiteral("此文件的体温单多于 %1 天，超出任何住院的长度").arg(MaxChartDays)),
            error);
    if (!DocumentReader(text, chart.PatientID, chart.SerialNumber, days))
        return ReportError(RefusalReason(text, chart), error);
    return true;
}

} // namespace

bool ExportChartFile(Database& db, const _TemperatureData& chart, const QString& path,
                     QString* error)
{
    if (chart.GetDocumentText().isEmpty())
        return ReportError(QStringLiteral("从数据库读取体温单数据失败，请重试!"), error);
    if (!WriteWholeOutput(path, chart.GetDocumentText(), error))
        return false;
    AppendAuditOrLog(db, {chart.Operator, audit::ChartExported, QStringLiteral("文件 ") + path,
                          chart.PatientID, chart.SerialNumber});
    return true;
}

bool ImportChartFile(Database& db, _TemperatureData& chart, const QString& path, QString* error)
{
    TemperatureDataMap days;
    if (!ImportedDays(path, chart, days, error))
        return false;
    // Read from a document, the days are as a document carries them.
    const auto fileDays = [&days](const TemperatureDataMap&, TemperatureDataMap& next, QString*) {
        next = std::move(days);
        return true;
    };
    ChartHistoryNote note = NoteOf(chart, ChartChangeKind::Import);
    note.file = path;
    const ChartStoreResult stored =
        UpdateStoredChart(db, chart, note, fileDays, UnreadableChart::Replace);
    if (stored.patientGone || stored.archived)
        return ReportError(stored.reason, error);
    if (!stored.stored)
        return ReportError(QStringLiteral("保存体温单数据失败，错误原因：") + stored.reason, error);
    return true;
}

} // namespace kelvaro
