/*
 * Replaces a registered page's factory with one that offers the old page for narrow windows and a
 * desktop view inside the scaffold for wide ones, both fed from the same arguments.
 */
#include "party_desk_pages.h"
#include "l10n/translate.h"

#include "core/widgets/breakpoint_page.h"
#include "core/widgets/page_registry.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"

#include <QtCore/QVariantMap>

namespace tv {

void wrapWithDeskView(const QString& page, const QString& route, const QString& title, const QString& idKey,
                      std::function<QWidget*(std::optional<QString> partyId)> view)
{
    PageRegistry::instance().wrap(page, [route, title, idKey, view](PageRegistry::Factory narrow) -> PageRegistry::Factory {
        return [route, title, idKey, view, narrow](const QVariantMap& args) -> QWidget* {
            // A missing or empty argument, or an empty idKey, leaves this unset, so the view opens
            // with no party chosen.
            std::optional<QString> id;
            if (!idKey.isEmpty() && !args.value(idKey).toString().isEmpty())
                id = args.value(idKey).toString();
            return new BreakpointPage(
                DesktopLayoutScaffold::kWideFrom, [narrow, args] { return narrow(args); },
                [route, title, view, id] { return new DesktopLayoutScaffold(view(id), route, translate(title)); });
        };
    });
}

} // namespace tv
