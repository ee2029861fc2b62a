/*
 * Holds the machinery shared by WardService's changes. Guarded opens or joins a transaction and
 * sets refusal(). Inside it, a step claims the patient through Claim or ClaimIn, stops with
 * Refuse, and ends with Audit, so the audit entry stands or falls with the change. Prepare runs
 * once, outside a transaction, to build the tables and the unique admission-number index.
 */
#include "ward/WardService.h"

#include "chart/DayHistory.h"
#include "common/ErrorLog.h"
#include "common/ReportError.h"
#include "db/AdmissionNumbers.h"
#include "db/AuditLog.h"
#include "db/ChartArchive.h"
#include "db/InTransaction.h"
#include "db/Schema.h"

namespace kelvaro
{

namespace
{

// Enough of them to find the patients; the rest only counted.
constexpr qsizetype SharedNumbersNamed = 20;

void LogSharedNumbers(const QStringList& shared)
{
    // Example: 25 shared numbers log the first 20 joined by 、, then ……, with the count 25.
    QString named = shared.mid(0, SharedNumbersNamed).join(QStringLiteral("、"));
    if (shared.size() > SharedNumbersNamed)
        named += QStringLiteral("……");
    LogError(QStringLiteral("数据库中有%1个住院号属于多个病人（%2），没有建立住院号的唯一索引，"
                            "这些病人保持不变；请核对后改正重复的住院号")
                 .arg(shared.size())
                 .arg(named));
}

} // namespace

QString NumberTakenText()
{
    return QStringLiteral("住院号已经占用，不能重复使用，请确认!");
}

// An empty auditUser falls back to the operator code; operator_ is declared and so initialised
// before auditUser_, so it is already set here.
WardService::WardService(Database& db, QString operatorCode, QString auditUser)
    : db_(db), operator_(std::move(operatorCode)),
      auditUser_(auditUser.isEmpty() ? operator_ : std::move(auditUser))
{
}

bool WardService::Prepare(QString* error)
{
    QStringList shared;
    if (!EnsureFirstUseTables(db_, error) || !EnsureUniqueAdmissionNumbers(db_, shared, error))
        return false;
    if (!shared.isEmpty())
        LogSharedNumbers(shared);
    return true;
}

bool WardService::Guarded(const Step& step, QString* error)
{
    refusal_ = WardRefusal::None;
    if (InTransaction(db_, step, error))
        return true;
    // A step that called Refuse keeps its own kind; any other false, such as a database error,
    // becomes Failed.
    if (refusal_ == WardRefusal::None)
        refusal_ = WardRefusal::Failed;
    return false;
}

bool WardService::Refuse(WardRefusal kind, const QString& reason, QString* error)
{
    refusal_ = kind;
    return ReportError(reason, error);
}

bool WardService::Claim(const QString& contentID, std::optional<Admission>& found, QString* error)
{
    if (!ClaimAdmission(db_, contentID, found, error))
        return false;
    if (!found)
        return Refuse(WardRefusal::UnknownPatient, QStringLiteral("没有找到此病人"), error);
    // The archive is read only once the patient is found, so an unknown patient is refused as
    // unknown, not as archived.
    return RefuseArchived(contentID, error);
}

bool WardService::RefuseArchived(const QString& contentID, QString* error)
{
    bool archived = false;
    if (!IsArchived(db_, contentID, archived, error))
        return false;
    return !archived || Refuse(WardRefusal::Archived, ArchivedText(), error);
}

bool WardService::ClaimIn(const QString& contentID, int status, const QString& otherwise,
                          std::optional<Admission>& found, QString* error)
{
    if (!Claim(contentID, found, error))
        return false;
    if (found->CurrentStatus == status)
        return true;
    // Any status other than kInHospital maps to NotDischarged, so callers pass only these two
    // statuses.
    return Refuse(status == kInHospital ? WardRefusal::NotInHospital : WardRefusal::NotDischarged,
                  otherwise, error);
}

QString WardService::Particulars(const PatientRegistration& patient)
{
    return QStringLiteral("姓名：%1，科室：%2，床号：%3")
        .arg(patient.Name, patient.InHospitalSection, patient.BedNo);
}

bool WardService::Audit(const QString& operation, const QString& contentID,
                        const QString& serialNumber, const QString& detail, QString* error)
{
    return AppendAudit(db_, {auditUser_, operation, detail, contentID, serialNumber}, error);
}

void WardService::AuditRead(const QString& operation, const QString& contentID,
                            const QString& serialNumber, const QString& detail) const
{
    // There is no error out-parameter and no transaction step: a failure is logged, not returned,
    // so what was read is never refused for the audit's sake.
    AppendAuditOrLog(db_, {auditUser_, operation, detail, contentID, serialNumber});
}

// The check of the number found it free, yet the unique index refused it: a
// second workstation registered it in the meantime.
bool WardService::Stored(bool written, QString* error)
{
    if (written)
        return true;
    // Only a duplicate-key failure becomes NumberTaken; any other failed write returns false with
    // refusal left None, which Guarded then turns into Failed.
    return db_.lastFailedOnDuplicateKey() &&
           Refuse(WardRefusal::NumberTaken, NumberTakenText(), error);
}

} // namespace kelvaro
