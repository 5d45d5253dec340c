/*
 * Adds two domains, each given by name alone, to the shared MirrorDomains list.
 */
#include "customer_mirror_domains.h"

#include "core/services/mirror_domains.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerCustomerMirrorDomains()
{
    MirrorDomains::add({QStringLiteral("installments_full")});
    MirrorDomains::add({QStringLiteral("installment_payments_full")});
}

} // namespace tv
