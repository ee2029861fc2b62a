/*
 * Each instance saves this thread's current name and puts it back when destroyed, so nested scopes
 * unwind in reverse order.
 */
#include "db/ScopedAuditWorkstation.h"

namespace kelvaro
{

namespace
{
thread_local QString scoped;
}

ScopedAuditWorkstation::ScopedAuditWorkstation(const QString& workstation) : previous_(scoped)
{
    scoped = workstation;
}

ScopedAuditWorkstation::~ScopedAuditWorkstation()
{
    scoped = previous_;
}

QString ScopedAuditWorkstation::Current()
{
    return scoped;
}

} // namespace kelvaro
