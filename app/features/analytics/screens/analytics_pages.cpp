/*
 * Adds the analytics screen to the page registry under a fixed string; the factory ignores its
 * arguments.
 */
#include "analytics_pages.h"

#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"
#include "features/analytics/screens/analytics_screen.h"

namespace tv {

TV_START_ONLY void registerAnalyticsPages()
{
    PageRegistry::instance().add(QStringLiteral("AnalyticsScreen"), [](const QVariantMap&) { return new AnalyticsScreen; });
}

} // namespace tv
