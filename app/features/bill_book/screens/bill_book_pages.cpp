/*
 * Registers the bill book and the bill preview by name, each built from a map of arguments; the
 * bill book shows its top and bottom bars unless the arguments say otherwise.
 */
#include "bill_book_pages.h"

#include "bill_book_screen.h"
#include "bill_preview_screen.h"
#include "core/utils/start_only.h"

#include "core/widgets/page_registry.h"

namespace tv {

TV_START_ONLY void registerBillBookPages()
{
    PageRegistry& pages = PageRegistry::instance();
    pages.add(QStringLiteral("BillBookScreen"), [](const QVariantMap& args) {
        return new BillBookScreen(args.value(QStringLiteral("showAppBar"), true).toBool(),
                                  args.value(QStringLiteral("showBottomBar"), true).toBool());
    });
    pages.add(QStringLiteral("BillPreviewScreen"), [](const QVariantMap& args) { return new BillPreviewScreen(args); });
}

} // namespace tv
