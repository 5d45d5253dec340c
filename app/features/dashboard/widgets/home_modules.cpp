/*
 * Tells whether a home tile has something to open: a route must resolve to a page that is
 * registered, while a sheet is looked up in a fixed list.
 */
#include "home_modules.h"

#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/widgets/page_registry.h"

namespace tv {

bool homeRouteReady(const QString& route)
{
    const RouteResolution r = routerProvider().resolve(route, {});
    return r.kind == RouteResolution::Kind::page && PageRegistry::instance().has(r.page.page);
}

bool homeSheetReady(HomeSheet sheet)
{
    switch (sheet) {
    case HomeSheet::calculator:
    case HomeSheet::cashCounter:
    case HomeSheet::businessCard:
    case HomeSheet::qrGenerator:
    case HomeSheet::multiDevice:
    case HomeSheet::recycleBin:
        return true;
    }
    // Reached only by a value outside the cases above. Leaving out a default lets compilers warn
    // when a new HomeSheet is not handled.
    return false;
}

} // namespace tv
