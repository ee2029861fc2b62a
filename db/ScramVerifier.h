#pragma once
#include <QString>

namespace kelvaro
{

// The SCRAM-SHA-256 verifier PostgreSQL keeps of `password`, made here so
// that a statement setting a role's password carries only the verifier,
// never the password (the statement may be traced or logged by the server):
// "SCRAM-SHA-256$4096:salt$StoredKey:ServerKey", with a fresh random salt.
QString ScramVerifier(const QString& password);

} // namespace kelvaro
