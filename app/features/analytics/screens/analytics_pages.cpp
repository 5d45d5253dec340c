#include "analytics_pages.h"

#include "core/widgets/page_registry.h"
#include "features/analytics/screens/analytics_screen.h"

namespace tv {

void registerAnalyticsPages()
{
    PageRegistry::instance().add(QStringLiteral("AnalyticsScreen"), [](const QVariantMap&) { return new AnalyticsScreen; });
}

} // namespace tv
