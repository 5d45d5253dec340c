#include "ledger_mirror_domains.h"

#include "core/services/mirror_domains.h"

namespace tv {

void registerLedgerMirrorDomains()
{
    MirrorDomains::add({QStringLiteral("vouchers_full")});
}

} // namespace tv
