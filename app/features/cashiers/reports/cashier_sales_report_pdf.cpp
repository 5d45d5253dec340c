#include "cashier_sales_report_pdf.h"

#include "cashier_sales_report_layout.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_painter.h"
#include "l10n/locale_notifier.h"

#include <stdexcept>

namespace tv {

QString cashierSalesReportFileName(const QDate& day)
{
    return QStringLiteral("Cashier_Sales_Report_") + day.toString(QStringLiteral("yyyyMMdd"));
}

QCoro::Task<QByteArray> buildCashierSalesReportPdf(CashierSalesReportContent content)
{
    if (!content.logo) {
        QCoro::Task<std::optional<QByteArray>> lookup = ReportLogoCache::instance().prepareActiveBusinessLogo(std::nullopt);
        const std::optional<QByteArray> logo = co_await std::move(lookup);
        content.logo = logo ? ReportKit::decodeImage(*logo) : std::nullopt;
    }
    const AppLocale locale = AppContext::hasCurrent() ? localeProvider().state() : AppLocale{};
    // Thousands of bills take a while to lay out and paint: off the GUI thread, so the screen the
    // owner pressed the button on stays usable meanwhile.
    auto work = [kit = ReportKit(reportTheme()), content = std::move(content), locale] {
        return ReportPainter::toPdf(layOutCashierSalesReport(kit, content, locale));
    };
    QByteArray pdf = co_await runInBackground(std::move(work));
    if (!pdf.startsWith("%PDF"))
        throw std::runtime_error("the report could not be written");
    co_return pdf;
}

} // namespace tv
