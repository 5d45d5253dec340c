#include "pos_mirror_domains.h"

#include "core/services/mirror_domains.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerPosMirrorDomains()
{
    MirrorDomains::add({.name = QStringLiteral("pos_held_bills"), .refreshed = true});
    MirrorDomains::add({.name = QStringLiteral("pos_shifts"), .refreshed = true});
    MirrorDomains::add({.name = QStringLiteral("invoice_cashier_meta")});
    // Invoices have a table of their own; the other counters are only told they changed.
    MirrorDomains::add({.name = QStringLiteral("invoices"), .announcedOnly = true});
}

} // namespace tv
