/*
 * Wraps the comparison PDF's layout in a build operation and hands it, with a translated title and
 * a dated file name, to the shared report delivery.
 */
#include "cashier_compare_export.h"

#include "core/documents/report_background.h"
#include "core/documents/report_theme.h"
#include "core/widgets/report_delivery.h"
#include "l10n/translate.h"

namespace tv {

QCoro::Task<> exportCashierComparePdf(QWidget* context, CashierComparePdfInput in)
{
    // The title and file name are taken before the build lambda moves the input away.
    const QString title = translate(in.locale, QStringLiteral("Cashier Before/After Compare (%1)")).arg(in.comparison.cashierName);
    const QString fileName = cashierComparePdfFileName(in.generatedAt.date());
    ReportBuildOperation build = [in = std::move(in)]() -> QCoro::Task<ReportDocument> {
        auto work = [kit = ReportKit(reportTheme()), in] { return layOutCashierComparePdf(kit, in); };
        ReportDocument doc = co_await runInBackground(std::move(work));
        co_return doc;
    };
    co_await generateAndHandlePdf(context, std::move(build), fileName, false, title);
}

} // namespace tv
