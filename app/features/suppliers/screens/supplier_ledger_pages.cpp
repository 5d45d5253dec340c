/*
 * Builds the supplier ledger page from its route arguments and registers that builder as
 * "SupplierDetailScreen", so the page registry can make the page by name.
 */
#include "supplier_ledger_pages.h"
#include "core/utils/start_only.h"
#include "l10n/translate.h"

#include "core/widgets/app_bar.h"
#include "core/widgets/page_registry.h"
#include "features/parties/widgets/party_page_frame.h"
#include "supplier_detail_screen.h"

#include <QtWidgets/QToolButton>

namespace tv {

QWidget* buildSupplierLedgerPage(const QVariantMap& args)
{
    // Without a "supplierId" argument the id is an empty string, not an error.
    auto* screen = new SupplierDetailScreen(args.value(QStringLiteral("supplierId")).toString());
    return inPartyFrame(screen, QStringLiteral("/suppliers"), translate(QStringLiteral("Suppliers Ledger")),
                        screen->appBar()->findChild<QToolButton*>("appBarBack"));
}

TV_START_ONLY void registerSupplierLedgerPages()
{
    PageRegistry::instance().add(QStringLiteral("SupplierDetailScreen"), buildSupplierLedgerPage);
}

} // namespace tv
