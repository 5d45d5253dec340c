/*
 * Holds the one installed factory and calls it for each part asked for, giving null while the
 * factory is empty.
 */
#include "payment_frame_tax.h"

#include "core/utils/start_only.h"

namespace tv {

namespace {

// Built on first use, so it exists whichever caller comes first.
PaymentTaxAuthorityFactory& frameTaxFactory()
{
    static PaymentTaxAuthorityFactory factory;
    return factory;
}

} // namespace

TV_START_ONLY void installPaymentTaxAuthority(PaymentTaxAuthorityFactory factory)
{
    frameTaxFactory() = std::move(factory);
}

std::unique_ptr<PaymentTaxAuthority> makePaymentTaxAuthority()
{
    const PaymentTaxAuthorityFactory& factory = frameTaxFactory();
    return factory ? factory() : nullptr;
}

} // namespace tv
