#include "supplier_list_screen.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "features/suppliers/widgets/add_supplier_dialog.h"

namespace tv {

PartyBookSetup SupplierListScreen::setup()
{
    PartyBookSetup s;
    s.kind = PartyKind::supplier;
    s.texts = [] {
        PartyBookTexts t;
        t.title = QStringLiteral("Suppliers");
        t.searchHint = QStringLiteral("Search supplier by name or phone...");
        t.getTotal = QStringLiteral("You Will Get");
        t.giveTotal = QStringLiteral("You Will Give");
        t.tabLabels = {QStringLiteral("All"), QStringLiteral("Payable"), QStringLiteral("Receivable")};
        t.cachedNote = QStringLiteral("Showing cached supplier data");
        t.emptyTitle = QStringLiteral("No suppliers added yet.");
        t.notFoundPrefix = QStringLiteral("No suppliers found for ");
        t.addLabel = QStringLiteral("Add Supplier");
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
    return s;
}

SupplierListScreen::SupplierListScreen(QWidget* parent) : PartyBookPage(setup(), AppContext::current().scope(), parent) {}

} // namespace tv
