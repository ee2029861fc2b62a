#pragma once
#include <QString>

namespace kelvaro
{

// While one lives, what this thread writes to the audit names `workstation`
// instead of this computer's host name (AuditWorkstation): the bedside
// server answers for the device that sent the request ("床旁:<address>").
class ScopedAuditWorkstation
{
public:
    explicit ScopedAuditWorkstation(const QString& workstation);
    ~ScopedAuditWorkstation();
    ScopedAuditWorkstation(const ScopedAuditWorkstation&) = delete;
    ScopedAuditWorkstation& operator=(const ScopedAuditWorkstation&) = delete;

    // The name of the innermost one living on this thread; empty for none.
    static QString Current();

private:
    QString previous_;
};

} // namespace kelvaro
