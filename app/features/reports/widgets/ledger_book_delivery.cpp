/*
 * Builds the ledger book as a PDF document, waits for it, then awaits the print or the download
 * helper with the same file name and title.
 */
#include "ledger_book_delivery.h"

#include "core/utils/clock.h"
#include "core/widgets/report_delivery.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace tv {

QCoro::Task<> generateLedgerBookPdf(QString businessName, QString currencySymbol, ReportDateRange range,
                                    QList<LedgerBookEntry> entries, LedgerBookOptions options, bool forPrint,
                                    QWidget* context)
{
    // The build below is awaited and the widget may be destroyed meanwhile; the guard then reads
    // null instead of dangling.
    QPointer<QWidget> guard(context);
    // Name and title are worked out first, because options is moved into the build.
    const QString fileName = ledgerBookFileName(options.customTitle, Clock::instance().now().date());
    const QString title = options.customTitle.value_or(translate(kLedgerBookTitle));
    ReportDocument doc = co_await buildLedgerBookPdfDoc(std::move(businessName), std::move(currencySymbol), range,
                                                        std::move(entries), std::move(options));
    if (forPrint)
        co_await printPdf(std::move(doc), fileName, guard, title);
    else
        co_await downloadPdf(std::move(doc), fileName, guard, title);
}

} // namespace tv
