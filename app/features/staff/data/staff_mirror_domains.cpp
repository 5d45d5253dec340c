/*
 * Registers the three staff table names as mirror domains in one loop, each with its refreshed
 * flag set.
 */
#include "staff_mirror_domains.h"

#include "core/services/mirror_domains.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerStaffMirrorDomains()
{
    for (const char* name : {"staff_accounts", "staff_attendance", "staff_payments"})
        MirrorDomains::add({.name = QString::fromLatin1(name), .refreshed = true});
}

} // namespace tv
