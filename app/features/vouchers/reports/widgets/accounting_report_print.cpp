#include "accounting_report_print.h"

#include "core/utils/notice_log.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/snack_bar.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace tv {

QCoro::Task<bool> printAccountingReport(QWidget* screen, AccountingReportRequest request)
{
    QPointer<QWidget> guard(screen);
    const QString fileName = accountingReportFileName(request);
    QPointer<AppDialog> progress;
    if (guard && guard->isVisible())
        progress = openReportProgress(screen, translate(QStringLiteral("Generating %1...")).arg(translate(accountingReportTitle(request.kind))));
    std::exception_ptr failure;
    try {
        QCoro::Task<ReportDocument> building = buildAccountingReportDoc(std::move(request));
        ReportDocument doc = co_await std::move(building);
        if (progress)
            progress->deleteLater();
        QCoro::Task<> printing = printOrDownloadPdf(std::move(doc), fileName);
        co_await std::move(printing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (progress)
        progress->deleteLater();
    if (!failure)
        co_return true;
    const QString error = reportErrorText(failure);
    notice(kReportErrorNotice, error);
    if (guard && guard->isVisible())
        SnackBar::show(guard, translate(kAccountingReportFailure) + error, SnackKind::error);
    co_return false;
}

} // namespace tv
