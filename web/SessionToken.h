#pragma once
#include <QString>

namespace kelvaro
{

// A session's token: 256 random bits from the system's generator, as the
// cookie carries it (base64url).
QString NewSessionToken();
// What the database keeps of a token: its SHA-256, in hex. Whoever reads the
// table cannot make a cookie from it.
QString SessionTokenHash(const QString& token);
// The token a page sends with every change, against requests another site
// makes the browser send: derived from the session's token, which that site
// cannot read, so no server has to keep it.
QString CrossSiteToken(const QString& token);

} // namespace kelvaro
