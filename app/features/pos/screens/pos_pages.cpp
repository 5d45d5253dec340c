/*
 * Enters the POS screens in the PageRegistry by name, so other code can create them without
 * including their headers; registerPosPages must run before a page is asked for by one of these
 * names.
 */
#include "pos_pages.h"

#include "cart_checkout_screen.h"
#include "core/utils/start_only.h"
#include "create_new_bill_screen.h"
#include "pos_billing_screen.h"
#include "pos_payment_screen.h"
#include "pos_settings_screen.h"

#include "core/widgets/page_registry.h"

namespace tv {

TV_START_ONLY void registerPosPages()
{
    PageRegistry& pages = PageRegistry::instance();
    pages.add(QStringLiteral("POSBillingScreen"), [](const QVariantMap&) { return new POSBillingScreen; });
    pages.add(QStringLiteral("CartCheckoutScreen"), [](const QVariantMap&) { return new CartCheckoutScreen; });
    pages.add(QStringLiteral("CreateNewBillScreen"), [](const QVariantMap&) { return new CreateNewBillScreen; });
    pages.add(QStringLiteral("PosSettingsScreen"), [](const QVariantMap&) { return new PosSettingsScreen; });
    // A missing "amount" reads as 0.0, and a number Money cannot take becomes a default Money, so
    // the page opens either way.
    pages.add(QStringLiteral("POSPaymentScreen"), [](const QVariantMap& args) {
        return new POSPaymentScreen(Money::fromDouble(args.value(QStringLiteral("amount")).toDouble()).value_or(Money{}));
    });
}

} // namespace tv
