/*
 * Builds the tracking report's PDF from a value copy of its input and hands the build step, file
 * name and title to the shared report delivery.
 */
#include "cashier_tracking_export.h"

#include "core/documents/report_background.h"
#include "core/documents/report_theme.h"
#include "core/widgets/report_delivery.h"
#include "l10n/translate.h"

namespace tv {

QCoro::Task<> exportCashierTrackingPdf(QWidget* context, CashierTrackingPdfInput in)
{
    // The title and file name are read first, because in is moved into the build closure below.
    const QString title = translate(in.locale, QStringLiteral("Whole Cashier Tracking Audit"));
    const QString fileName = cashierTrackingPdfFileName(in.generatedAt.date());
    ReportBuildOperation build = [in = std::move(in)]() -> QCoro::Task<ReportDocument> {
        // The job owns copies of the kit and input, so the worker shares neither with this
        // coroutine.
        auto work = [kit = ReportKit(reportTheme()), in] { return layOutCashierTrackingPdf(kit, in); };
        ReportDocument doc = co_await runInBackground(std::move(work));
        co_return doc;
    };
    co_await generateAndHandlePdf(context, std::move(build), fileName, false, title);
}

} // namespace tv
