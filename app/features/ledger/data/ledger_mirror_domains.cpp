/*
 * Registers the ledger's one mirror domain, vouchers_full, with MirrorDomains on each call.
 */
#include "ledger_mirror_domains.h"

#include "core/services/mirror_domains.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerLedgerMirrorDomains()
{
    MirrorDomains::add({QStringLiteral("vouchers_full")});
}

} // namespace tv
