/*
 * Configures the shared party book page for customers and ties its search and filter to two
 * providers in the app's scope. On opening, the kept values flow from the providers into the page;
 * after that, each change on the page flows back to them. Two small functions translate between
 * the page's filter type and the customers' own.
 */
#include "customer_list_screen.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "features/customers/state/customer_list_filters.h"
#include "features/customers/state/customer_notifier.h"
#include "features/parties/state/party_book_notifier.h"
#include "l10n/translate.h"

namespace tv {

namespace {

// Must stay the inverse of toCustomerFilter(): receivable goes out as receivable and comes back as
// such. A value added to one side only would fall through to all, and the kept filter would be
// lost on the next visit.
PartyBookFilter toBookFilter(CustomerFilter f)
{
    switch (f) {
    case CustomerFilter::all: return PartyBookFilter::all;
    case CustomerFilter::receivable: return PartyBookFilter::receivable;
    case CustomerFilter::payable: return PartyBookFilter::payable;
    }
    return PartyBookFilter::all;
}

CustomerFilter toCustomerFilter(PartyBookFilter f)
{
    switch (f) {
    case PartyBookFilter::all: return CustomerFilter::all;
    case PartyBookFilter::receivable: return CustomerFilter::receivable;
    case PartyBookFilter::payable: return CustomerFilter::payable;
    }
    return CustomerFilter::all;
}

} // namespace

PartyBookSetup CustomerListScreen::setup()
{
    PartyBookSetup s;
    s.kind = PartyKind::customer;
    // The texts are made by a function and not stored, so each call translates into the language
    // in force at that time.
    s.texts = [] {
        PartyBookTexts t;
        t.title = translate(QStringLiteral("Customers"));
        t.archivedTitle = translate(QStringLiteral("Archived Customers"));
        t.searchHint = translate(QStringLiteral("Search by name or phone..."));
        t.getTotal = translate(QStringLiteral("You Will Get"));
        t.giveTotal = translate(QStringLiteral("You Will Give"));
        // The labels follow the order of s.tabs below: second label, second filter. Reordering one
        // list alone would put a label on the wrong tab.
        t.tabLabels = {translate(QStringLiteral("All")), translate(QStringLiteral("Receivable")), translate(QStringLiteral("Payable"))};
        t.cachedNote = translate(QStringLiteral("Showing cached customer data"));
        t.emptyTitle = translate(QStringLiteral("No customers added yet"));
        t.emptyHint = translate(QStringLiteral("Tap + to add your first customer"));
        t.notFoundPrefix = translate(QStringLiteral("No customers found for "));
        t.addLabel = translate(QStringLiteral("Add Customer"));
        return t;
    };
    s.tabs = {PartyBookFilter::all, PartyBookFilter::receivable, PartyBookFilter::payable};
    s.archiveView = true;
    s.fallbackInitial = QStringLiteral("C");
    s.emptyIcon = IconKind::people;
    s.routePrefix = QStringLiteral("/customers/");
    s.add = [](QWidget*) { startDetached(routerProvider().push(QStringLiteral("/customers/add"))); };
    // Reloading is started and not awaited; the page learns of the outcome through the store.
    s.reload = [] { startDetached(customersProvider().loadCustomers()); };
    return s;
}

// setup() has to be static, since it runs before the base class is constructed.
CustomerListScreen::CustomerListScreen(QWidget* parent) : PartyBookPage(setup(), AppContext::current().scope(), parent)
{
    ProviderScope& scope = AppContext::current().scope();
    // The search text and the filter outlive the page; the search field opens closed.
    PartyBookQuery kept;
    kept.search = customerSearchQueryProvider(scope).state();
    kept.filter = toBookFilter(customerFilterProvider(scope).state());
    // The query is set before the signals are connected, so restoring the kept values does not
    // write them back to the providers.
    setQuery(kept);
    // The capture refers to the ProviderScope object itself, not to the local name, so the scope
    // has to outlive this page.
    connect(this, &PartyBookPage::searchChanged, this, [&scope](const QString& text) { customerSearchQueryProvider(scope).setState(text); });
    connect(this, &PartyBookPage::filterChanged, this, [&scope](PartyBookFilter f) { customerFilterProvider(scope).setState(toCustomerFilter(f)); });
}

} // namespace tv

#include "moc_customer_list_screen.cpp"
