#include "voucher_print.h"

#include "core/services/pdf_file_handoff.h"
#include "core/documents/pdf_page_format.h"
#include "core/services/document_printer.h"
#include "core/utils/notice_log.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/snack_bar.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>

#include <exception>

namespace tv {

namespace {

const QString kPrintFailed = QStringLiteral("The voucher could not be printed: ");
const QString kShareFailed = QStringLiteral("The voucher could not be shared: ");
// What the print dialog answers when the user closed it: nothing to say.
const QString kDialogCancelled = QStringLiteral("cancelled");

void sayFailure(const QPointer<QWidget>& screen, const QString& prefix, const QString& why)
{
    notice(QStringLiteral("Voucher PDF error: "), prefix + why);
    if (screen && screen->isVisible())
        SnackBar::show(screen, translate(prefix) + why, SnackKind::error);
}

} // namespace

QCoro::Task<bool> printVoucher(QWidget* screen, VoucherModel voucher, VoucherLetterhead business)
{
    QPointer<QWidget> guard(screen);
    const QString fileName = printedVoucherFileName(voucher);
    DocumentPrintOutcome outcome;
    std::exception_ptr failure;
    try {
        QCoro::Task<QByteArray> making = printedVoucherPdf(std::move(voucher), std::move(business));
        QByteArray pdf = co_await std::move(making);
        const PdfPageFormat a4 = sanitizePrintPageFormat(std::nullopt, std::nullopt);
        QCoro::Task<DocumentPrintOutcome> printing = printDocument(std::move(pdf), QString(), fileName, a4);
        outcome = co_await std::move(printing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        sayFailure(guard, kPrintFailed, reportErrorText(failure));
        co_return false;
    }
    if (!outcome.printed && outcome.error != kDialogCancelled)
        sayFailure(guard, kPrintFailed, outcome.error);
    co_return outcome.printed;
}

QCoro::Task<bool> shareVoucher(QWidget* screen, VoucherModel voucher, VoucherLetterhead business)
{
    QPointer<QWidget> guard(screen);
    const QString fileName = printedVoucherFileName(voucher);
    const QString subject = voucher.voucherNumber;
    PdfHandoff handoff;
    std::exception_ptr failure;
    try {
        QCoro::Task<QByteArray> making = printedVoucherPdf(std::move(voucher), std::move(business));
        QByteArray pdf = co_await std::move(making);
        QCoro::Task<PdfHandoff> sharing = sharePdfFile(std::move(pdf), fileName, subject);
        handoff = co_await std::move(sharing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        sayFailure(guard, kShareFailed, reportErrorText(failure));
        co_return false;
    }
    if (handoff.kind == PdfHandoff::Kind::failed) {
        sayFailure(guard, kShareFailed, handoff.error);
        co_return false;
    }
    co_return handoff.written();
}

} // namespace tv
