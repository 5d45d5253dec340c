#include "pos_pages.h"

#include "cart_checkout_screen.h"
#include "create_new_bill_screen.h"
#include "pos_billing_screen.h"
#include "pos_payment_screen.h"
#include "pos_settings_screen.h"

#include "core/utils/async.h"
#include "core/routing/router_provider.h"
#include "core/widgets/buttons.h"
#include "core/widgets/page_registry.h"
#include "features/shell/widgets/coming_later_page.h"
#include "l10n/translate.h"

namespace tv {

namespace {

// A page whose own module comes later still offers what the counter already does from it.
void offerOnStandIn(const QString& page, const QString& label, const char* objectName, IconKind icon, const QString& route)
{
    PageRegistry::instance().wrap(page, [label, objectName, icon, route](PageRegistry::Factory standIn) -> PageRegistry::Factory {
        return [standIn, label, objectName, icon, route](const QVariantMap& args) {
            QWidget* built = standIn(args);
            if (auto* later = built->findChild<ComingLaterPage*>()) {
                auto* go = new KitButton(translate(label), ButtonKind::filled, icon, later);
                go->setObjectName(QLatin1String(objectName));
                QObject::connect(go, &QPushButton::clicked, go, [route] { startDetached(routerProvider().push(route)); });
                later->addActions({go});
            }
            return built;
        };
    });
}

} // namespace

void registerPosPages()
{
    PageRegistry& pages = PageRegistry::instance();
    pages.add(QStringLiteral("POSBillingScreen"), [](const QVariantMap&) { return new POSBillingScreen; });
    pages.add(QStringLiteral("CartCheckoutScreen"), [](const QVariantMap&) { return new CartCheckoutScreen; });
    pages.add(QStringLiteral("CreateNewBillScreen"), [](const QVariantMap&) { return new CreateNewBillScreen; });
    pages.add(QStringLiteral("PosSettingsScreen"), [](const QVariantMap&) { return new PosSettingsScreen; });
    pages.add(QStringLiteral("POSPaymentScreen"), [](const QVariantMap& args) {
        return new POSPaymentScreen(Money::fromDouble(args.value(QStringLiteral("amount")).toDouble()).value_or(Money{}));
    });
    offerOnStandIn(QStringLiteral("SettingsScreen"), QStringLiteral("POS & Receipt Settings"), "settingsPosSettings", IconKind::pointOfSale,
                   QStringLiteral("/pos-settings"));
}

} // namespace tv
