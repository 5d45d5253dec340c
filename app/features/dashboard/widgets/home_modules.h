#pragma once
// Which modules of the home's tiles exist in this version. A tile whose module comes later is
// still shown, marked, and opens the module's "coming later" page or says so.
#include <QtCore/QString>

namespace tv {

// The tools the home opens over itself rather than as a page.
enum class HomeSheet { calculator, businessCard, cashCounter, qrGenerator, multiDevice, recycleBin };

// True when the route's page is built; a route the table does not know is not.
bool homeRouteReady(const QString& route);
bool homeSheetReady(HomeSheet sheet);

} // namespace tv
