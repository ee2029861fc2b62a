/*
 * Widens tblUserInfo.Pwd to 255 characters on a server engine when its declared width is below
 * PasswordHashLength. The width is read from the information schema first. SQLite is left as it
 * is, and each engine gets its own form of both statements.
 */
#include "db/PasswordColumn.h"

#include "db/PasswordHash.h"

namespace kelvaro
{

namespace
{

// The declared width; 0 when the column has none.
QString WidthStatement(Engine engine)
{
    // PostgreSQL folds unquoted names to lower case, so both names are compared lowered.
    // current_schema() limits the match to the connection's schema.
    if (engine == Engine::PostgreSQL)
        return QStringLiteral(
            "select character_maximum_length as N from "
            "information_schema.columns where table_schema = current_schema() "
            "and lower(table_name) = 'tbluserinfo' and lower(column_name) = 'pwd'");
    return QStringLiteral("select CHARACTER_MAXIMUM_LENGTH as N from INFORMATION_SCHEMA.COLUMNS "
                          "where TABLE_NAME = 'tblUserInfo' and COLUMN_NAME = 'Pwd'");
}

QString AlterStatement(Engine engine)
{
    if (engine == Engine::PostgreSQL)
        return QStringLiteral("alter table tblUserInfo alter column Pwd type varchar(255)");
    return QStringLiteral("alter table tblUserInfo alter column Pwd nvarchar(255)");
}

} // namespace

bool WidenPasswordColumn(Database& db, QString* error)
{
    if (db.engine() == Engine::SQLite)
        return true;
    Rows rows;
    if (!db.Select(WidthStatement(db.engine()), rows, error))
        return false;
    // No width (text, citext) and nvarchar(max), reported as -1, hold any hash.
    const int width = rows.empty() ? 0 : rows.front().value(QStringLiteral("N")).toInt();
    // For example, a width of 50 is below 128 and is altered, while a width of 255, 0 (no row
    // found) or -1 leaves the column unchanged.
    if (width <= 0 || width >= PasswordHashLength)
        return true;
    return db.Exec(AlterStatement(db.engine()), error);
}

} // namespace kelvaro
