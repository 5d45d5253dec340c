/*
 * Fits the shared credit-book page to suppliers. setup() fills one struct with words, tabs and
 * callbacks, and the constructor hands it to PartyBookPage with the current scope. The add, reload
 * and report callbacks start coroutines and return at once, so the page does not wait for their
 * outcome.
 */
#include "supplier_list_screen.h"
#include "l10n/translate.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "features/parties/services/unified_party_list.h"
#include "features/parties/widgets/party_report_actions.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "features/suppliers/widgets/add_supplier_dialog.h"

namespace tv {

PartyBookSetup SupplierListScreen::setup()
{
    PartyBookSetup s;
    s.kind = PartyKind::supplier;
    // A function rather than ready strings: translate runs on each call instead of once when the
    // setup is made.
    s.texts = [] {
        PartyBookTexts t;
        t.title = translate(QStringLiteral("Suppliers"));
        t.searchHint = translate(QStringLiteral("Search supplier by name or phone..."));
        t.getTotal = translate(QStringLiteral("You Will Get"));
        t.giveTotal = translate(QStringLiteral("You Will Give"));
        // Paired by position with s.tabs below: the second label, Payable, belongs to
        // PartyBookFilter::payable. Reorder both lists together.
        t.tabLabels = {translate(QStringLiteral("All")), translate(QStringLiteral("Payable")), translate(QStringLiteral("Receivable"))};
        t.cachedNote = translate(QStringLiteral("Showing cached supplier data"));
        t.emptyTitle = translate(QStringLiteral("No suppliers added yet."));
        t.notFoundPrefix = translate(QStringLiteral("No suppliers found for "));
        t.addLabel = translate(QStringLiteral("Add Supplier"));
        return t;
    };
    // What the business owes a supplier is payable.
    s.tabs = {PartyBookFilter::all, PartyBookFilter::payable, PartyBookFilter::receivable};
    s.archiveView = false;
    s.giveFirst = true;
    s.fallbackInitial = QStringLiteral("S");
    s.emptyIcon = IconKind::car;
    s.routePrefix = QStringLiteral("/suppliers/");
    s.add = [](QWidget* page) { startDetached(showAddSupplierDialog(page)); };
    s.reload = [] { startDetached(suppliersProvider().loadSuppliers()); };
    // The reports list the hub's supplier tab (its own search, filter and sort), not this page's.
    s.reports = [](QWidget* page) {
        startDetached(party_reports::openReportChooser(page, AppContext::current().scope(), UnifiedPartyList::kSuppliers,
                                                       translate(QStringLiteral("Suppliers Report"))));
    };
    return s;
}

// setup() must stay static, as it runs before the base class is constructed.
SupplierListScreen::SupplierListScreen(QWidget* parent) : PartyBookPage(setup(), AppContext::current().scope(), parent) {}

} // namespace tv

#include "moc_supplier_list_screen.cpp"
