// The cash book report's direct print, the one part of the report that needs the window.
#include "features/cashbook/reports/cash_book_report.h"

#include "core/widgets/report_delivery.h"
#include "l10n/translate.h"

namespace tv {

QCoro::Task<> generateCashBookPdf(QWidget* context, QString businessName, ReportDateRange range,
                                  QList<CashEntryModel> entries, QString currencySymbol)
{
    ReportBuildOperation build = [businessName = std::move(businessName), range, entries = std::move(entries),
                                  currencySymbol = std::move(currencySymbol)]() {
        return buildCashBookPdfDoc(businessName, range, entries, currencySymbol);
    };
    QCoro::Task<> printing = generateAndPrintPdf(context, std::move(build), cashBookFileName(range), translate(kCashBookTitle));
    co_await std::move(printing);
}

} // namespace tv
