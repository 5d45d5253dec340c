/*
 * Puts three report screens into the shared page registry by name, each as a factory that builds a
 * new widget and ignores the arguments it is handed.
 */
#include "report_pages.h"

#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"
#include "features/reports/screens/profit_loss_screen.h"
#include "features/reports/screens/reports_screen.h"
#include "features/reports/screens/tax_report_screen.h"

namespace tv {

TV_START_ONLY void registerReportPages()
{
    PageRegistry& pages = PageRegistry::instance();
    // Built without a parent, so whoever calls the factory takes over the widget.
    pages.add(QStringLiteral("ReportsScreen"), [](const QVariantMap&) { return new ReportsScreen; });
    pages.add(QStringLiteral("ProfitLossScreen"), [](const QVariantMap&) { return new ProfitLossScreen; });
    pages.add(QStringLiteral("TaxReportScreen"), [](const QVariantMap&) { return new TaxReportScreen; });
}

} // namespace tv
