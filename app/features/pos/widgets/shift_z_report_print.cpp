/*
 * Gathers the report's input in steps, first the shift, time, locale and currency, then the
 * business and its logo, then the bills, and only then makes the paper and prints it. Trouble on
 * the way, exceptions included, becomes text in failure, so logging, the snack bar and the false
 * answer sit in one place after the try block. A print dialog the user closed leaves failure empty
 * and ends without a message.
 */
#include "shift_z_report_print.h"

#include "features/business/state/business_notifier.h"
#include "features/pos/services/shift_amount_text.h"
#include "features/pos/services/shift_bills.h"
#include "features/pos/services/shift_z_report.h"

#include "core/app_context.h"
#include "core/documents/pdf_page_format.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/services/document_printer.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/snack_bar.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <exception>
#include <limits>

namespace tv {

namespace {
// What the print dialog answers when the user closed it: nothing to say.
const QString kDialogCancelled = QStringLiteral("cancelled");
} // namespace

QCoro::Task<bool> printShiftZReport(QWidget* context, PosShiftModel shift)
{
    // The context can be destroyed during any of the awaits below, so the snack bar goes through
    // this guard and not the raw pointer.
    QPointer<QWidget> guard(context);
    AppContext& app = AppContext::current();
    ShiftZReportInput input;
    input.shift = shift;
    input.now = Clock::instance().now();
    input.locale = shownLocale();
    input.currencySymbol = shiftCurrencySymbol();
    DocumentPrintOutcome outcome;
    QString failure;
    try {
        const std::optional<Business> business = businessProvider(app.scope()).state().activeBusiness();
        // With no active business the report is still made, without name, phone, address or logo.
        if (business) {
            input.businessName = business->name;
            input.businessPhone = business->phone.value_or(QString());
            input.businessAddress = business->address;
            QCoro::Task<std::optional<QByteArray>> lookup = ReportLogoCache::instance().prepareActiveBusinessLogo(std::nullopt);
            const std::optional<QByteArray> logo = co_await lookup;
            if (logo)
                input.logo = ReportKit::decodeImage(*logo);
        }
        QCoro::Task<QueryOutcome<QList<InvoiceModel>>> reading = shift_bills::ofShift(app, shift);
        QueryOutcome<QList<InvoiceModel>> bills = co_await reading;
        // Unread bills stop the print, since a report made from an empty list would pass for a
        // shift without sales.
        if (!bills.ok()) {
            // The reader's details are in the log already; the user reads the reason.
            failure = kShiftBillsUnreadForPrint;
        } else {
            input.bills = std::move(*bills.value);
            QCoro::Task<ShiftZReportPaper> making = shiftZReportPaper(std::move(input));
            ShiftZReportPaper paper = co_await std::move(making);
            PdfPageFormat roll;
            roll.widthPt = kShiftRollWidthPt;
            // A roll has no fixed length, so the height starts out infinite and the laid-out
            // height is passed in beside it.
            roll.heightPt = std::numeric_limits<double>::infinity();
            roll.marginLeftPt = roll.marginTopPt = roll.marginRightPt = roll.marginBottomPt = kShiftRollMarginPt;
            // The height the layout gave the roll: the finished file is not read back on this thread.
            const PdfPageFormat page = sanitizePrintPageFormat(roll, paper.pageHeightPt);
            QCoro::Task<DocumentPrintOutcome> printing = printDocument(std::move(paper.pdf), QString(), kShiftReportJobName, page);
            outcome = co_await std::move(printing);
            if (!outcome.printed && outcome.error != kDialogCancelled)
                failure = outcome.error;
        }
    } catch (...) {
        failure = reportErrorText(std::current_exception());
    }
    if (!failure.isEmpty()) {
        // The failure is noted even when the screen is hidden or gone; only the snack bar depends
        // on it.
        notice(QStringLiteral("Shift report error: "), failure);
        if (guard && guard->isVisible())
            SnackBar::show(guard, translate(kShiftReportPrintFailed) + translate(failure), SnackKind::error);
        co_return false;
    }
    // A cancelled dialog gets here too, so the answer is the outcome's own flag and not a plain
    // true.
    co_return outcome.printed;
}

} // namespace tv
