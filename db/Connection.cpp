/*
 * Builds the connection texts the program stores and tests, reads them back, and turns
 * ConnectionSettings into what each Qt driver takes: a libpq host, port and option list for
 * PostgreSQL, and an ODBC string through FreeTDS for SQL Server. ParseConnectionText finds its
 * values by the keys ServerPart writes, so the two must change together. PostgresTargetOf and
 * OdbcConnectionString both start from ServerName split into host and port.
 */
#include "db/Connection.h"

#include <QDir>

namespace kelvaro
{

namespace
{

QString ServerPart(const ConnectionSettings& s)
{
    // The password sits between single quotes, which ParseConnectionText uses to find it; the
    // other values are written bare.
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;Password='") +
           s.DBPassword + QStringLiteral("';User ID=") + s.DBUser +
           QStringLiteral(";Initial Catalog=") + s.DBName + QStringLiteral(";Data Source=") +
           s.ServerName;
}

QString After(const QString& item, const QString& key)
{
    // Callers pass only items that contain `key`; the text after its first occurrence is kept,
    // e.g. "User ID=sa" with "ID=" gives "sa".
    return item.mid(item.indexOf(key) + key.size());
}

// A value of a libpq connection option as libpq reads it. QPSQL turns every
// ";" of its options into a blank, so a value cannot carry one (Open refuses it).
QString OptionValue(const QString& value)
{
    // Backslashes are doubled before quotes are escaped, so the added escapes are not doubled
    // again: O'Brien becomes 'O\'Brien'.
    return u'\'' +
           QString(value)
               .replace(u'\\', QStringLiteral("\\\\"))
               .replace(u'\'', QStringLiteral("\\'")) +
           u'\'';
}

// libpq takes one port per host; an empty one is the default port.
QString PortList(const std::vector<ServerAddress>& servers)
{
    // The list stays one entry per host, so libpq pairs ports with hosts by position: "a:5433,b"
    // gives "5433,".
    QStringList ports;
    bool any = false;
    for (const ServerAddress& server : servers) {
        ports << (server.port > 0 ? QString::number(server.port) : QString());
        any = any || server.port > 0;
    }
    // With no port anywhere, no port option is written and libpq uses its default for every host.
    return any ? ports.join(u',') : QString();
}

// ODBC values in braces may hold ";" and "="; a "}" is written twice.
QString OdbcValue(const QString& value)
{
    // "a}b" becomes "{a}}b}".
    return u'{' + QString(value).replace(u'}', QStringLiteral("}}")) + u'}';
}

} // namespace

QString AccessConnectionText(const QString& programDirectory)
{
    // The result reads "...Data Source=<directory with native separators>\QMDB.mdb;Persist
    // Security Info=False" on Windows.
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
           QDir::toNativeSeparators(programDirectory + u'/') +
           QString::fromUtf16(DatabaseFileName) + QStringLiteral(";Persist Security Info=False");
}

QString StoredConnectionText(const ConnectionSettings& settings)
{
    // The stored and test texts differ only in their tail: the application name, or a bare ";".
    return ServerPart(settings) + QStringLiteral(";Application Name=Quillfen");
}

QString TestConnectionText(const ConnectionSettings& settings)
{
    return ServerPart(settings) + u';';
}

void ParseConnectionText(const QString& text, ConnectionSettings& settings)
{
    settings.ServerName.clear();
    settings.DBUser.clear();
    settings.DBPassword.clear();
    settings.DBName.clear();
    if (text.isEmpty())
        return;
    const QString passwordKey = QStringLiteral("Password='");
    for (const QString& item : text.split(u';')) {
        // "Password=" is checked first, so a password holding "ID=" or "Source=" is not taken for
        // another value; items matching no key, such as the provider, are ignored.
        if (item.contains(QLatin1String("Password="))) {
            const qsizetype p = item.indexOf(passwordKey);
            if (p >= 0)
                settings.DBPassword = item.mid(p + passwordKey.size(), item.size() - 11);
        } else if (item.contains(QLatin1String("ID="))) {
            settings.DBUser = After(item, QStringLiteral("ID="));
        } else if (item.contains(QLatin1String("Catalog="))) {
            settings.DBName = After(item, QStringLiteral("Catalog="));
        } else if (item.contains(QLatin1String("Source="))) {
            settings.ServerName = After(item, QStringLiteral("Source="));
        }
    }
}

void CopyServerValues(const ConnectionSettings& from, ConnectionSettings& to)
{
    to.ServerName = from.ServerName;
    to.DBUser = from.DBUser;
    to.DBPassword = from.DBPassword;
    to.DBName = from.DBName;
    to.sslMode = from.sslMode;
    to.sslCaFile = from.sslCaFile;
    to.sslCertFile = from.sslCertFile;
    to.sslKeyFile = from.sslKeyFile;
}

ConnectionSettings SettingsForKind(const QString& databaseKind, const QString& programDirectory)
{
    ConnectionSettings settings;
    settings.engine = EngineForKind(databaseKind);
    if (settings.engine == Engine::SQLite)
        settings.file = QDir(programDirectory).filePath(QString::fromUtf16(DatabaseFileName));
    return settings;
}

ServerAddress SplitServerName(const QString& serverName)
{
    // lastIndexOf keeps a host's own colons; colon > 0 leaves ":5432" whole.
    const qsizetype colon = serverName.lastIndexOf(u':');
    bool ok = false;
    const int port = colon > 0 ? serverName.mid(colon + 1).toInt(&ok) : 0;
    // A text or out-of-range port keeps the whole name as the host: "db:70000" gives {"db:70000",
    // -1}.
    if (!ok || port <= 0 || port > 65535)
        return {serverName, -1};
    return {serverName.left(colon), port};
}

std::vector<ServerAddress> SplitServerNames(const QString& serverName)
{
    std::vector<ServerAddress> servers;
    // An empty ServerName still gives one address, with an empty host.
    for (const QString& name : serverName.split(u','))
        servers.push_back(SplitServerName(name.trimmed()));
    return servers;
}

QStringList SslModes()
{
    return {QStringLiteral("disable"), QStringLiteral("require"), QStringLiteral("verify-full")};
}

PostgresTarget PostgresTargetOf(const ConnectionSettings& settings)
{
    const std::vector<ServerAddress> servers = SplitServerNames(settings.ServerName);
    PostgresTarget target;
    QStringList options;
    // A server that stops answering mid-session (a host gone dead, no reset)
    // is noticed within seconds: TCP keepalives while idle, and unanswered
    // data given up after 15 s, instead of the system's minutes.
    if (settings.timeoutSeconds > 0)
        options << QStringLiteral("connect_timeout=%1").arg(settings.timeoutSeconds)
                << QStringLiteral("keepalives_idle=10;keepalives_interval=5;keepalives_count=3")
                << QStringLiteral("tcp_user_timeout=15000");
    // One host takes its port through setPort; several hosts carry their ports in the options.
    if (servers.size() == 1) {
        target.host = servers.front().host;
        target.port = servers.front().port;
    } else {
        QStringList hosts;
        for (const ServerAddress& server : servers)
            hosts << server.host;
        target.host = hosts.join(u',');
        if (const QString ports = PortList(servers); !ports.isEmpty())
            options << QStringLiteral("port=") + OptionValue(ports);
        // With several hosts, libpq skips those that only read and keeps the first that takes
        // writes.
        options << QStringLiteral("target_session_attrs=read-write");
    }
    if (!settings.sslMode.isEmpty())
        options << QStringLiteral("sslmode=") + OptionValue(settings.sslMode);
    if (!settings.sslCaFile.isEmpty())
        options << QStringLiteral("sslrootcert=") + OptionValue(settings.sslCaFile);
    if (!settings.sslCertFile.isEmpty())
        options << QStringLiteral("sslcert=") + OptionValue(settings.sslCertFile);
    if (!settings.sslKeyFile.isEmpty())
        options << QStringLiteral("sslkey=") + OptionValue(settings.sslKeyFile);
    // The keepalive option already holds ";" separators, so every option ends up ";"-joined the
    // same way.
    target.options = options.join(u';');
    return target;
}

QString OdbcConnectionString(const ConnectionSettings& settings)
{
    const ServerAddress address = SplitServerName(settings.ServerName);
    // Without a port in ServerName, SQL Server's usual port 1433 is written.
    return QStringLiteral("DRIVER={FreeTDS};SERVER=") + OdbcValue(address.host) +
           QStringLiteral(";PORT=") + QString::number(address.port > 0 ? address.port : 1433) +
           QStringLiteral(";DATABASE=") + OdbcValue(settings.DBName) + QStringLiteral(";UID=") +
           OdbcValue(settings.DBUser) + QStringLiteral(";PWD=") + OdbcValue(settings.DBPassword) +
           QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8;");
}

} // namespace kelvaro
