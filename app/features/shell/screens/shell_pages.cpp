#include "shell_pages.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/routing/app_router.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/page_registry.h"
#include "features/customers/state/customer_notifier.h"
#include "core/widgets/placeholder_page.h"
#include "features/shell/models/page_frames.h"
#include "features/shell/state/search_feed.h"
#include "features/shell/widgets/coming_later_page.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/translate.h"
#include "search_screen.h"

namespace tv {

namespace {
// A customer's ledger comes later; its two entry buttons already open the entry form.
void offerCustomerEntries(ComingLaterPage& body, const QVariantMap& args)
{
    const QString customerId = args.value(QStringLiteral("customerId")).toString();
    if (customerId.isEmpty())
        return;
    QString name;
    for (const CustomerModel& c : customersProvider().state().listOrEmpty())
        if (c.id == customerId)
            name = c.name;
    const auto entry = [&](const QString& label, const char* subType, ButtonKind kind) {
        auto* button = new KitButton(label, kind);
        button->setObjectName(QLatin1String(subType));
        QObject::connect(button, &QPushButton::clicked, button, [customerId, name, subType] {
            QVariantMap extra{{"customerId", customerId}, {"initialSubType", QLatin1String(subType)}};
            if (!name.isEmpty())
                extra.insert(QStringLiteral("customerName"), name);
            startDetached(routerProvider().push(QStringLiteral("/add-transaction"), extra));
        });
        return static_cast<QWidget*>(button);
    };
    body.addActions({entry(QStringLiteral("YOU GAVE"), "credit_entry", ButtonKind::danger),
                     entry(QStringLiteral("YOU GOT"), "payment_received", ButtonKind::filled)});
}

QWidget* comingLater(const QString& page, const QVariantMap& args)
{
    const std::optional<PageFrame> frame = pageFrameFor(page, args);
    const QString title = translate(frame && frame->title ? *frame->title : readablePageTitle(page));
    auto* body = new ComingLaterPage(title);
    if (page == QLatin1String("CustomerDetailScreen"))
        offerCustomerEntries(*body, args);
    if (!frame)
        return new PlaceholderPage(page, args, body);
    auto* scaffold = new DesktopLayoutScaffold(body, frame->currentRoute, frame->title ? std::optional<QString>(title) : std::nullopt);
    QObject::connect(scaffold, &DesktopLayoutScaffold::framedChanged, body, [body](bool framed) { body->setOwnBarVisible(!framed); });
    body->setOwnBarVisible(!scaffold->isFramed());
    return new PlaceholderPage(page, args, scaffold);
}
} // namespace

void registerShellPages()
{
    auto& pages = PageRegistry::instance();
    pages.setPlaceholderFactory(comingLater);
    pages.add(QStringLiteral("SearchScreen"), [](const QVariantMap&) {
        followStoresForSearch(AppContext::current().scope());
        return new SearchScreen;
    });
}

} // namespace tv
