// The cashier sales report's way out: built off the GUI thread, then the in-app preview over the
// screen that asked, or a red message naming the failure; never a preview of nothing.
#include "features/cashiers/reports/cashier_sales_report_layout.h"
#include "features/cashiers/reports/cashier_sales_report_pdf.h"

#include "core/app_context.h"
#include "core/documents/pdf_page_format.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/snack_bar.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>

namespace tv {

QCoro::Task<> exportCashierSummariesPdf(QWidget* context, QList<CashierAllocationModel> allocations, CashierReportBusiness business,
                                        QString periodLabel, QList<CashierSalesSummary> summaries, std::optional<QString> slotFilter,
                                        QHash<QString, QString> customerNames)
{
    QPointer<QWidget> guard(context);
    CashierSalesReportContent content;
    content.generatedAt = Clock::instance().now();
    content.currencySymbol = AppContext::hasCurrent() ? currencyProvider().state().symbol() : QStringLiteral("Rs.");
    content.business = std::move(business);
    content.periodLabel = periodLabel;
    content.slotFilter = std::move(slotFilter);
    content.summaries = std::move(summaries);
    content.allocations = std::move(allocations);
    content.customerNames = std::move(customerNames);
    const QDate day = content.generatedAt.date();
    std::exception_ptr failure;
    try {
        QCoro::Task<QByteArray> building = buildCashierSalesReportPdf(std::move(content));
        QByteArray pdf = co_await std::move(building);
        // The screen that asked has gone: nothing to show it over, and the document is dropped.
        if (guard && guard->isVisible()) {
            const QString title = translate(QStringLiteral("Cashier Sales Report (%1)")).arg(periodLabel);
            const std::optional<PdfPageFormat> a4 = PdfPageFormat::a4WithMargins(0);
            QCoro::Task<> preview = showPdfDocumentPreview(guard, std::move(pdf), cashierSalesReportFileName(day), title, a4);
            co_await std::move(preview);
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
