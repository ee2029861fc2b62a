#pragma once
#include "db/Database.h"
#include "db/TableOnFirstUse.h"

#include <functional>
#include <utility>

namespace kelvaro
{

// The access audit, tblAuditLog: who did what, when, on which workstation,
// and to which patient. Rows are only ever added: the program has no
// statement that changes or deletes one, and triggers of the database refuse
// any that another program sends.
//
//   AppendAudit(db, {UserNumber, audit::Login, QStringLiteral("科室：内科")});
//
// Inside an open transaction the entry belongs to it: written with the change
// it records, or not at all.

// What one entry says. The time is the database's clock when the row is
// written; the workstation is this computer's host name.
struct AuditEntry {
    AuditEntry(QString user, QString operation, QString detail = {}, QString patientId = {},
               QString serialNumber = {})
        : user(std::move(user)), operation(std::move(operation)), detail(std::move(detail)),
          patientId(std::move(patientId)), serialNumber(std::move(serialNumber))
    {
    }

    QString user;         // the account code; "ADT"; "命令行:<system user>" for a command
    QString operation;    // one of the names below, or a command with its arguments
    QString detail;       // short, and never a password
    QString patientId;    // the patient's ContentID, where a patient is concerned
    QString serialNumber; // and his admission number (住院号)
};

// What the audit calls the operations, as the administrator reads them.
namespace audit
{
inline const QString Login = QStringLiteral("登录");
inline const QString LoginFailed = QStringLiteral("登录失败");
inline const QString AccountLocked = QStringLiteral("账户锁定");
inline const QString AccountUnlocked = QStringLiteral("解除锁定");
inline const QString PasswordChanged = QStringLiteral("修改密码");
inline const QString PasswordsHashed = QStringLiteral("旧式密码改为散列");
inline const QString SectionAdded = QStringLiteral("新建科室");
inline const QString SectionChanged = QStringLiteral("修改科室");
inline const QString SectionDeleted = QStringLiteral("删除科室");
inline const QString UserAdded = QStringLiteral("新建账号");
inline const QString UserChanged = QStringLiteral("修改账号");
inline const QString UserDeleted = QStringLiteral("删除账号");
inline const QString ParametersChanged = QStringLiteral("设置参数");
inline const QString OptionsChanged = QStringLiteral("选项设置");
inline const QString Backup = QStringLiteral("备份数据库");
inline const QString Compaction = QStringLiteral("压缩数据库");
inline const QString AdtMessage = QStringLiteral("ADT消息");
inline const QString ConnectionRefused = QStringLiteral("拒绝连接");
inline const QString AuditExported = QStringLiteral("导出审计日志");
inline const QString ChartOpened = QStringLiteral("打开体温单");
inline const QString DaySaved = QStringLiteral("保存体温数据");
inline const QString ChartImported = QStringLiteral("导入体温单数据");
inline const QString ChartCleared = QStringLiteral("清除体温单数据");
inline const QString ChartExported = QStringLiteral("导出体温单数据");
inline const QString FhirExported = QStringLiteral("导出FHIR数据");
inline const QString PatientRegistered = QStringLiteral("添加病人");
inline const QString PatientChanged = QStringLiteral("修改病人");
inline const QString PatientTransferred = QStringLiteral("转科转床");
inline const QString PatientDischarged = QStringLiteral("病人出院");
inline const QString DischargeUndone = QStringLiteral("出院回退");
inline const QString PatientDeleted = QStringLiteral("删除病人");
inline const QString AdmissionCancelled = QStringLiteral("取消入院");
inline const QString Logout = QStringLiteral("退出登录");
inline const QString IdleLocked = QStringLiteral("空闲锁定");
inline const QString IdleUnlocked = QStringLiteral("空闲解锁");
inline const QString ChartPrinted = QStringLiteral("打印体温单");
inline const QString PdfExported = QStringLiteral("导出PDF");
inline const QString ChartArchived = QStringLiteral("归档");
inline const QString ChartArchivedAutomatically = QStringLiteral("自动归档");
inline const QString ArchiveUndone = QStringLiteral("取消归档");
inline const QString ChartSealed = QStringLiteral("封存");
inline const QString ProtectionRestored = QStringLiteral("审计保护已恢复");
// The user of what the program does of itself, for no one.
inline const QString SystemUser = QStringLiteral("系统");
inline const QString WarningShown = QStringLiteral("预警提示");
inline const QString WardRoundOpened = QStringLiteral("病区批量录入");
inline const QString HistoryViewed = QStringLiteral("查看修改记录");
// The user of what the ADT interface does.
inline const QString AdtUser = QStringLiteral("ADT");
} // namespace audit

// The table, its indexes and the triggers that keep it append-only, as
// init-db makes them.
TableDefinition AuditLogTable(Engine engine);

// Adds `entry` with one bound insert; a detail longer than a line or two is
// cut short.
bool AppendAudit(Database& db, const AuditEntry& entry, QString* error = nullptr);
// `change` and the entry that records it in one transaction: both are kept,
// or neither. Inside a transaction already open they join it.
bool AuditedChange(Database& db, const AuditEntry& entry,
                   const std::function<bool(QString* error)>& change, QString* error = nullptr);
// For an entry written after what it records, outside a transaction: when it
// cannot be written the error log keeps it, with the reason.
void AppendAuditOrLog(Database& db, const AuditEntry& entry);

// The name this workstation has in the audit: its host name.
QString AuditWorkstation();

} // namespace kelvaro
