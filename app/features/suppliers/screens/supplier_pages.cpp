/*
 * Builds the supplier list page inside the party frame and registers its builder by name with the
 * page registry.
 */
#include "supplier_pages.h"
#include "core/utils/start_only.h"
#include "l10n/translate.h"

#include "core/widgets/page_registry.h"
#include "features/parties/widgets/party_page_frame.h"
#include "supplier_list_screen.h"

#include <QtWidgets/QToolButton>

namespace tv {

QWidget* buildSupplierListPage(const QVariantMap&)
{
    auto* screen = new SupplierListScreen;
    // The lookup needs the finished screen; findChild gives null if it holds no "bookBack" button.
    return inPartyFrame(screen, QStringLiteral("/suppliers"), translate(QStringLiteral("Suppliers")), screen->findChild<QToolButton*>("bookBack"));
}

TV_START_ONLY void registerSupplierPages()
{
    PageRegistry::instance().add(QStringLiteral("SupplierListScreen"), buildSupplierListPage);
}

} // namespace tv
