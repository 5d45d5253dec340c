#include "customer_mirror_domains.h"

#include "core/services/mirror_domains.h"

namespace tv {

void registerCustomerMirrorDomains()
{
    MirrorDomains::add({QStringLiteral("installments_full")});
    MirrorDomains::add({QStringLiteral("installment_payments_full")});
}

} // namespace tv
