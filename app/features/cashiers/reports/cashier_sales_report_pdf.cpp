#include "cashier_sales_report_pdf.h"

#include "cashier_sales_report_layout.h"

#include "core/app_context.h"
#include "core/documents/pdf_page_format.h"
#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_painter.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/snack_bar.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>

#include <stdexcept>

namespace tv {

QString cashierSalesReportFileName(const QDate& day)
{
    return QStringLiteral("Cashier_Sales_Report_") + day.toString(QStringLiteral("yyyyMMdd"));
}

QCoro::Task<> exportCashierSummariesPdf(QWidget* context, QList<CashierAllocationModel> allocations, CashierReportBusiness business,
                                        QString periodLabel, QList<CashierSalesSummary> summaries, std::optional<QString> slotFilter,
                                        QHash<QString, QString> customerNames)
{
    QPointer<QWidget> guard(context);
    std::exception_ptr failure;
    try {
        CashierSalesReportContent content;
        content.generatedAt = Clock::instance().now();
        content.currencySymbol = AppContext::hasCurrent() ? currencyProvider().state().symbol() : QStringLiteral("Rs.");
        QCoro::Task<std::optional<QByteArray>> logoLookup = ReportLogoCache::instance().prepareActiveBusinessLogo(std::nullopt);
        const std::optional<QByteArray> logo = co_await std::move(logoLookup);
        content.logo = logo ? ReportKit::decodeImage(*logo) : std::nullopt;
        content.business = std::move(business);
        content.periodLabel = periodLabel;
        content.slotFilter = std::move(slotFilter);
        content.summaries = std::move(summaries);
        content.allocations = std::move(allocations);
        content.customerNames = std::move(customerNames);
        const AppLocale locale = AppContext::hasCurrent() ? localeProvider().state() : AppLocale{};
        const QDate day = content.generatedAt.date();
        // Thousands of bills take a while to lay out and paint: off the GUI thread, so the sheet
        // the owner pressed the button on stays usable meanwhile.
        auto work = [kit = ReportKit(reportTheme()), content = std::move(content), locale] {
            return ReportPainter::toPdf(layOutCashierSalesReport(kit, content, locale));
        };
        QByteArray pdf = co_await runInBackground(std::move(work));
        if (pdf.isEmpty())
            throw std::runtime_error("the report could not be written");
        if (guard) {
            const QString title = translate(QStringLiteral("Cashier Sales Report (%1)")).arg(periodLabel);
            const std::optional<PdfPageFormat> a4 = PdfPageFormat::a4WithMargins(0);
            co_await showPdfDocumentPreview(guard, std::move(pdf), cashierSalesReportFileName(day), title, a4);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString error = reportErrorText(failure);
        notice(kReportErrorNotice, error);
        if (guard && guard->isVisible())
            SnackBar::show(guard, translate(kReportFailurePrefix) + error, SnackKind::error);
    }
}

} // namespace tv
