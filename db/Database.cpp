#include "db/Database.h"

#include "common/CodePage.h"
#include "common/ReportError.h"
#include "common/XmlSafeText.h"
#include "db/Connection.h"
#include "db/StatementText.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QUrl>

#include <atomic>

namespace kelvaro
{

Engine EngineForKind(const QString& databaseKind)
{
    if (databaseKind == QLatin1String("PostgreSQL"))
        return Engine::PostgreSQL;
    if (databaseKind == QLatin1String("SQLServer"))
        return Engine::SQLServer;
    return Engine::SQLite;
}

bool IsServerKind(const QString& databaseKind)
{
    return EngineForKind(databaseKind) != Engine::SQLite;
}

QString Quoted(const QString& typed)
{
    return XmlSafeText(typed).replace(u'\'', QStringLiteral("''"));
}

// ---------------------------------------------------------------- Row

Row::Row(std::vector<QString> names, std::vector<QVariant> values)
    : names_(std::move(names)), values_(std::move(values))
{
}

QVariant Row::value(const QString& column) const
{
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i].compare(column, Qt::CaseInsensitive) == 0)
            return values_[i];
    }
    return {};
}

QString Row::text(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

QDateTime Row::dateTime(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v.toDateTime();
    const QString text = v.toString().trimmed();
    QDateTime parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid())
        parsed = QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).startOfDay();
    return parsed;
}

QByteArray Row::bytes(const QString& column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return ToCodePage(text(column));
}

bool Row::isNull(const QString& column) const
{
    return value(column).isNull();
}

// ---------------------------------------------------------------- Database

namespace
{

QString NextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("kelvaro-db-%1").arg(++counter);
}

QString ErrorText(const QSqlError& error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

void Trace(const QString& sql, const QStringList& values = {})
{
    const QString file = qEnvironmentVariable("KELVARO_SQL_TRACE");
    if (file.isEmpty())
        return;
    QString line = ApplyColonRule(sql);
    if (!values.isEmpty())
        line = WriteInValues(line, values);
    line.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\r', QStringLiteral("\\r"));
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Append))
        out.write(line.toUtf8() + '\n');
}

// "file:" URI with mode=rw never creates a missing file; rwc does.
QString SqliteUri(const QString& file, bool create)
{
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           (create ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw"));
}

void Configure(QSqlDatabase& db, const ConnectionSettings& s)
{
    const int timeout = s.timeoutSeconds;
    if (s.engine == Engine::SQLite) {
        db.setDatabaseName(SqliteUri(s.file, s.createFile));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1")
                                 .arg((timeout > 0 ? timeout : 10) * 1000));
    } else if (s.engine == Engine::PostgreSQL) {
        const PostgresTarget target = PostgresTargetOf(s);
        db.setHostName(target.host);
        db.setPort(target.port);
        db.setUserName(s.DBUser);
        db.setPassword(s.DBPassword);
        db.setDatabaseName(s.DBName);
        db.setConnectOptions(target.options);
    } else {
        db.setDatabaseName(OdbcConnectionString(s));
        if (timeout > 0)
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(timeout));
    }
}

QString DriverFor(Engine engine)
{
    switch (engine) {
    case Engine::PostgreSQL:
        return QStringLiteral("QPSQL");
    case Engine::SQLServer:
        return QStringLiteral("QODBC");
    case Engine::SQLite:
        break;
    }
    return QStringLiteral("QSQLITE");
}

// The result's column names, read once for all its rows: the driver makes
// a whole record, field by field, each time it is asked.
std::vector<QString> ColumnNames(const QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    std::vector<QString> names;
    names.reserve(size_t(record.count()));
    for (int i = 0; i < record.count(); ++i)
        names.push_back(record.fieldName(i));
    return names;
}

Row ReadRow(const QSqlQuery& query, const std::vector<QString>& names)
{
    std::vector<QVariant> values;
    values.reserve(names.size());
    for (int i = 0; i < int(names.size()); ++i)
        values.push_back(query.value(i));
    return Row(names, std::move(values));
}

// The engines' own codes for a key that a unique index already holds:
// PostgreSQL's SQLSTATE, SQL Server's error numbers, SQLite's extended result
// code or, where the driver gives only the primary one, its words.
bool IsDuplicateKey(Engine engine, const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    switch (engine) {
    case Engine::PostgreSQL:
        return code == u"23505";
    case Engine::SQLServer:
        return code == u"2601" || code == u"2627";
    case Engine::SQLite:
        break;
    }
    return code == u"2067" ||
           (code == u"19" && error.databaseText().startsWith(u"UNIQUE constraint failed"));
}

// Said before the server's own words when an action took the server
// connection with it: the action did not happen, and the next one connects
// anew, with several servers to whichever of them takes writes now.
QString LostConnectionText(const ConnectionSettings& settings)
{
    return SplitServerNames(settings.ServerName).size() > 1
               ? QStringLiteral("与数据库服务器的连接已断开，此次操作没有完成，"
                                "重试时将连接另一台服务器。")
               : QStringLiteral("与数据库服务器的连接已断开，此次操作没有完成，"
                                "重试时将重新连接服务器。");
}

} // namespace

Database::Database() : connectionName_(NextConnectionName()) {}

Database::~Database()
{
    Close();
    db_ = QSqlDatabase();
    if (QSqlDatabase::contains(connectionName_))
        QSqlDatabase::removeDatabase(connectionName_);
}

bool Database::OpenHandle()
{
    if (!db_.open())
        return false;
    if (settings_.engine != Engine::PostgreSQL)
        return true;
    // The server's notices ("already exists, skipping") are no errors; keep them off stderr.
    QSqlQuery(db_).exec(QStringLiteral("set client_min_messages to warning"));
    // A chart is a long text the server compresses as it stores it: lz4
    // (PostgreSQL 14 and later) does that several times faster than the
    // default, so a day's save waits less. An older server refuses the
    // setting and keeps its own.
    QSqlQuery(db_).exec(QStringLiteral("set default_toast_compression to lz4"));
    return true;
}

bool Database::Open(const ConnectionSettings& settings, QString* error)
{
    Close();
    settings_ = settings;
    suspect_ = false;
    inTransaction_ = false;
    if (settings.engine == Engine::SQLite && !settings.createFile &&
        !QFileInfo(settings.file).isFile())
        return ReportError(QStringLiteral("数据库文件不存在：%1").arg(settings.file), error);
    for (const QString& file : {settings.sslCaFile, settings.sslCertFile, settings.sslKeyFile}) {
        if (file.contains(u';'))
            return ReportError(
                QStringLiteral("证书文件的路径不能含有分号，请换一个位置：%1").arg(file), error);
    }
    // A different engine needs a different driver: start the connection afresh.
    if (db_.isValid() && db_.driverName() != DriverFor(settings.engine)) {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName_);
    }
    if (!db_.isValid())
        db_ = QSqlDatabase::addDatabase(DriverFor(settings.engine), connectionName_);
    if (!db_.isValid())
        return ReportError(QStringLiteral("没有数据库驱动 %1").arg(DriverFor(settings.engine)),
                           error);
    Configure(db_, settings);
    if (!OpenHandle())
        return ReportError(ErrorText(db_.lastError()), error);
    return true;
}

void Database::Close()
{
    if (db_.isValid() && db_.isOpen())
        db_.close();
    inTransaction_ = false;
    firstUseTablesReady_ = false;
}

bool Database::IsOpen() const
{
    return db_.isValid() && db_.isOpen();
}

QString Database::Rewrite(const QString& sql) const
{
    const QString text = ApplyColonRule(sql);
    switch (settings_.engine) {
    case Engine::SQLite:
        return QuoteDateLiterals(text);
    case Engine::PostgreSQL:
        return DropSquareBrackets(text);
    case Engine::SQLServer:
        break;
    }
    return text;
}

// The driver tells a lost PostgreSQL connection by its status; other engines
// keep their words.
QString Database::Failure(const QSqlError& error) const
{
    if (settings_.engine != Engine::PostgreSQL || db_.isOpen())
        return ErrorText(error);
    return LostConnectionText(settings_) + ErrorText(error);
}

bool Database::EnsureConnected(QString* error)
{
    if (!db_.isValid())
        return ReportError(QStringLiteral("数据库没有连接"), error);
    if (suspect_ && !inTransaction_ && settings_.engine != Engine::SQLite) {
        QSqlQuery probe(db_);
        if (!db_.isOpen() || !probe.exec(QStringLiteral("select 1"))) {
            probe = QSqlQuery();
            db_.close();
            OpenHandle();
        }
        suspect_ = false;
    }
    // A transaction goes with its connection: what follows must not run on a
    // new one outside it, and its commit must not seem to succeed there.
    if (inTransaction_ && !db_.isOpen())
        return ReportError(LostConnectionText(settings_), error);
    if (!db_.isOpen() && !OpenHandle())
        return ReportError(ErrorText(db_.lastError()), error);
    return true;
}

bool Database::ReconnectIfLost()
{
    if (settings_.engine == Engine::SQLite || inTransaction_)
        return false;
    QSqlQuery probe(db_);
    if (db_.isOpen() && probe.exec(QStringLiteral("select 1"))) {
        suspect_ = false;
        return false; // alive: the failure was the statement's own
    }
    probe = QSqlQuery();
    db_.close();
    suspect_ = !OpenHandle();
    return !suspect_;
}

bool Database::Execute(const QString& sql, const QStringList& values, Rows* rows, QString* error,
                       const RowTaker* take)
{
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    bool done = false;
    if (values.isEmpty()) {
        done = query.exec(Rewrite(sql));
    } else if (query.prepare(Rewrite(sql))) {
        for (const QString& value : values)
            query.addBindValue(XmlSafeText(value));
        done = query.exec();
    }
    if (!done) {
        suspect_ = true;
        duplicateKey_ = IsDuplicateKey(settings_.engine, query.lastError());
        return ReportError(Failure(query.lastError()), error);
    }
    if (rows || take) {
        if (rows)
            rows->clear();
        const std::vector<QString> names = ColumnNames(query);
        while (query.next()) {
            if (take)
                (*take)(ReadRow(query, names));
            else
                rows->push_back(ReadRow(query, names));
        }
        if (query.lastError().isValid()) {
            suspect_ = true;
            return ReportError(Failure(query.lastError()), error);
        }
    }
    return true;
}

// A read outside a transaction changes nothing, so one that met a dead
// connection is run again on a new one; a statement that may have changed
// something is never repeated.
bool Database::Run(const QString& sql, const QStringList& values, Rows* rows, QString* error)
{
    Trace(sql, values);
    duplicateKey_ = false;
    if (!EnsureConnected(error))
        return false;
    const bool repeatable = rows && !inTransaction_;
    if (Execute(sql, values, rows, error))
        return true;
    return repeatable && ReconnectIfLost() && Execute(sql, values, rows, error);
}

bool Database::SelectInto(QSqlQueryModel& model, const QString& sql, QString* error)
{
    Trace(sql);
    if (!EnsureConnected(error)) {
        model.clear();
        return false;
    }
    const bool repeatable = !inTransaction_;
    if (FillModel(model, sql, error))
        return true;
    return repeatable && ReconnectIfLost() && FillModel(model, sql, error);
}

bool Database::FillModel(QSqlQueryModel& model, const QString& sql, QString* error)
{
    model.setQuery(Rewrite(sql), db_);
    while (!model.lastError().isValid() && model.canFetchMore())
        model.fetchMore();
    if (model.lastError().isValid()) {
        suspect_ = true;
        const QString message = Failure(model.lastError());
        model.clear();
        return ReportError(message, error);
    }
    return true;
}

bool Database::Exec(const QString& sql, QString* error)
{
    return Run(sql, {}, nullptr, error);
}

bool Database::Exec(const QString& sql, const QStringList& values, QString* error)
{
    return Run(sql, values, nullptr, error);
}

bool Database::Select(const QString& sql, Rows& rows, QString* error)
{
    return Run(sql, {}, &rows, error);
}

bool Database::SelectEach(const QString& sql, const RowTaker& take, QString* error)
{
    Trace(sql, {});
    duplicateKey_ = false;
    return EnsureConnected(error) && Execute(sql, {}, nullptr, error, &take);
}

// Nothing of a transaction has reached the server before its start: a start
// that met a dead connection is made again on a new one.
bool Database::Transaction(QString* error)
{
    if (!EnsureConnected(error))
        return false;
    notes_ = {};
    inTransaction_ = Begin(error) || (ReconnectIfLost() && Begin(error));
    return inTransaction_;
}

bool Database::Begin(QString* error)
{
    bool ok = false;
    if (settings_.engine == Engine::SQLite) {
        // Take the write lock at once: two connections that read and then
        // write inside their transactions would otherwise deadlock.
        QSqlQuery begin(db_);
        ok = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!ok && error)
            *error = Failure(begin.lastError());
    } else {
        ok = db_.transaction();
        if (!ok && error)
            *error = Failure(db_.lastError());
    }
    suspect_ = !ok;
    return ok;
}

bool Database::Commit(QString* error)
{
    inTransaction_ = false;
    notes_ = {};
    if (db_.commit())
        return true;
    suspect_ = true;
    const QString message = Failure(db_.lastError());
    db_.rollback();
    return ReportError(message, error);
}

void Database::Rollback()
{
    inTransaction_ = false;
    notes_ = {};
    if (db_.isValid() && !db_.rollback())
        suspect_ = true;
}

} // namespace kelvaro
