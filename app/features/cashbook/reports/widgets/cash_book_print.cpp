// The cash book report's direct print, the one part of the report that needs the window.
#include "features/cashbook/reports/cash_book_report.h"

#include "core/utils/notice_log.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/snack_bar.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace tv {

QCoro::Task<> generateCashBookPdf(QWidget* context, QString businessName, ReportDateRange range,
                                  QList<CashEntryModel> entries, QString currencySymbol)
{
    QPointer<QWidget> guard(context);
    const QString fileName = cashBookFileName(range);
    // Owned by the window: a screen closed mid-build leaves it to be closed here.
    QPointer<AppDialog> progress;
    if (guard)
        progress = openReportProgress(guard, translate(QStringLiteral("Generating %1...")).arg(translate(kCashBookTitle)));
    std::exception_ptr failure;
    try {
        QCoro::Task<ReportDocument> building =
            buildCashBookPdfDoc(std::move(businessName), range, std::move(entries), std::move(currencySymbol));
        ReportDocument doc = co_await std::move(building);
        if (progress)
            progress->deleteLater();
        co_await printOrDownloadPdf(std::move(doc), fileName);
    } catch (...) {
        failure = std::current_exception();
    }
    if (progress)
        progress->deleteLater();
    if (!failure)
        co_return;
    const QString error = reportErrorText(failure);
    notice(kReportErrorNotice, error);
    if (guard && guard->isVisible())
        SnackBar::show(guard, translate(kReportFailurePrefix) + error, SnackKind::error);
}

} // namespace tv
