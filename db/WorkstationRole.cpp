/*
 * Sets up the PostgreSQL role the workstations log in as. It checks the name's form and refuses
 * the connecting role and any superuser. It creates a missing role with a password built by
 * ScramVerifier, then revokes and regrants privileges on each schema table, giving protected
 * tables only select and insert, plus the view and the sequences.
 */
#include "db/WorkstationRole.h"

#include "common/ReportError.h"
#include "db/Protections.h"
#include "db/Schema.h"
#include "db/ScramVerifier.h"

#include <QRegularExpression>

namespace kelvaro
{

namespace
{

bool ReadText(Database& db, const QString& statement, QString& text, QString* error)
{
    Rows rows;
    if (!db.Select(statement, rows, error))
        return false;
    // An empty result gives an empty text, which CheckRole reads as a role that does not exist.
    text = rows.empty() ? QString() : rows.front().text(QStringLiteral("T"));
    return true;
}

// An existing role named: not the administrator's, not a superuser.
bool CheckRole(Database& db, const WorkstationRole& role, bool& exists, QString* error)
{
    QString administrator, superuser;
    if (!ReadText(db, QStringLiteral("select current_user as T"), administrator, error) ||
        !ReadText(db,
                  QStringLiteral("select case when rolsuper then 'yes' else 'no' end as T from "
                                 "pg_roles where rolname = '%1'")
                      .arg(role.name),
                  superuser, error))
        return false;
    // pg_roles returns a row only for an existing role, so the 'yes' or 'no' text is empty exactly
    // when the role is missing.
    exists = !superuser.isEmpty();
    // current_user is lowered because role.name was already lowered by the caller.
    if (role.name == administrator.toLower())
        return ReportError(
            QStringLiteral("工作站角色不能是 %1：那是 init-db 连接所用、拥有各表的角色")
                .arg(role.name),
            error);
    if (superuser == QLatin1String("yes"))
        return ReportError(
            QStringLiteral("工作站角色 %1 是超级用户；请指定一个普通角色").arg(role.name), error);
    // An existing role keeps its password; a password is required only to create one.
    if (!exists && role.password.isEmpty())
        return ReportError(
            QStringLiteral("新的工作站角色 %1 需要密码（--workstation-password-file）")
                .arg(role.name),
            error);
    return true;
}

QStringList Grants(const QString& role, const QString& schema)
{
    const QStringList appendOnly = ProtectedTables();
    QStringList statements = {QStringLiteral("grant usage on schema %1 to %2").arg(schema, role)};
    for (const QString& table : SchemaTableNames()) {
        // Revoking everything first removes earlier grants beyond these, such as update on an
        // append-only table, before the new grant.
        statements << QStringLiteral("revoke all on %1 from %2").arg(table, role)
                   << QStringLiteral("grant %1 on %2 to %3")
                          .arg(appendOnly.contains(table)
                                   ? QStringLiteral("select, insert")
                                   : QStringLiteral("select, insert, update, delete"),
                               table, role);
    }
    // The view gets only select; usage on the schema's sequences lets inserts take values from
    // them.
    statements
        << QStringLiteral("grant select on ViewInPatientInfo to %1").arg(role)
        << QStringLiteral("grant usage on all sequences in schema %1 to %2").arg(schema, role);
    return statements;
}

} // namespace

bool GrantWorkstationRole(Database& db, WorkstationRole& role, QString* error)
{
    // Up to 63 characters, first not a digit; the name is written into statements without quoting,
    // which only this form permits.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!plainName.match(role.name).hasMatch())
        return ReportError(
            QStringLiteral("工作站角色名 %1 只能由字母、数字和 _ 组成").arg(role.name), error);
    // Lowered after the check to match how PostgreSQL keeps unquoted names, which CheckRole
    // compares against.
    role.name = role.name.toLower();
    bool exists = false;
    QString schema;
    if (!CheckRole(db, role, exists, error) ||
        !ReadText(db, QStringLiteral("select current_schema() as T"), schema, error))
        return false;
    if (!exists && !db.Exec(QStringLiteral("create role %1 login password '%2'")
                                .arg(role.name, ScramVerifier(role.password)),
                            error))
        return false;
    // The first failing statement stops the loop; the rest is left to the caller's transaction.
    for (const QString& statement : Grants(role.name, schema)) {
        if (!db.Exec(statement, error))
            return false;
    }
    return true;
}

} // namespace kelvaro
