/*
 * Loads and saves the connection settings in the config file. The connection text is stored
 * scrambled in one attribute, and the SSL file and mode settings are stored in the clear beside
 * it. Loading parses the unscrambled text, then sets the four SSL fields from their attributes.
 * Saving writes five attributes in order and stops at the first failed write, so the ones before
 * it may already be written.
 */
#include "db/StoredConnection.h"

#include "common/ConfigStore.h"
#include "common/Scramble.h"
#include "db/Connection.h"

namespace kelvaro
{

namespace
{

const QString connectPath = QStringLiteral("BaseConfig|DBConnect");
const QString valueAttribute = QStringLiteral("Value");
// Beside the scrambled text, in the clear: nothing secret. Missing in older
// files, which keeps libpq's default.
const QString sslModeAttribute = QStringLiteral("SSLMode");
const QString sslCaAttribute = QStringLiteral("SSLRootCert");
const QString sslCertAttribute = QStringLiteral("SSLCert");
const QString sslKeyAttribute = QStringLiteral("SSLKey");

} // namespace

void LoadStoredConnection(ConnectionSettings& settings)
{
    bool ok = false;
    const QString text = Unscramble(ReadConfig(connectPath, valueAttribute), &ok);
    // A text that fails to unscramble is parsed as empty instead of being parsed as garbled text.
    ParseConnectionText(ok ? text : QString(), settings);
    // Set from the attributes whatever the parse gave, because the connection text does not carry
    // them.
    settings.sslMode = ReadConfig(connectPath, sslModeAttribute);
    settings.sslCaFile = ReadConfig(connectPath, sslCaAttribute);
    settings.sslCertFile = ReadConfig(connectPath, sslCertAttribute);
    settings.sslKeyFile = ReadConfig(connectPath, sslKeyAttribute);
}

bool SaveStoredConnection(const ConnectionSettings& settings)
{
    // The SSL values are written as they are, unscrambled.
    return WriteConfig(connectPath, valueAttribute, Scramble(StoredConnectionText(settings))) &&
           WriteConfig(connectPath, sslModeAttribute, settings.sslMode) &&
           WriteConfig(connectPath, sslCaAttribute, settings.sslCaFile) &&
           WriteConfig(connectPath, sslCertAttribute, settings.sslCertFile) &&
           WriteConfig(connectPath, sslKeyAttribute, settings.sslKeyFile);
}

} // namespace kelvaro
