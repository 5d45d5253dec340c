/*
 * Paints a report to PDF bytes and hands them to the print dialog; printReportWithDialog ends in
 * printPdfWithDialog, which turns the print outcome into a plain return or an exception.
 */
#include "report_print_dialog.h"

#include "core/documents/report_background.h"
#include "core/documents/report_painter.h"
#include "core/platform/printing_plugin.h"
#include "core/services/document_printer.h"

#include <stdexcept>

namespace tv {

QCoro::Task<> printPdfWithDialog(QByteArray pdf, QString jobName)
{
    const PdfPageFormat a4 = sanitizePrintPageFormat(std::nullopt, std::nullopt);
    QCoro::Task<DocumentPrintOutcome> printing = printDocument(std::move(pdf), QString(), std::move(jobName), a4);
    const DocumentPrintOutcome outcome = co_await std::move(printing);
    // A closed dialog is the user's choice; anything else that printed nothing is a failure.
    if (!outcome.printed && outcome.error != kPrintCancelled)
        throw std::runtime_error(outcome.error.toStdString());
}

QCoro::Task<> printReportWithDialog(ReportDocument doc, QString jobName)
{
    // The document is moved into the closure, so the painting works on its own data and not on
    // this coroutine's parameter.
    auto paint = [doc = std::move(doc)] { return ReportPainter::toPdf(doc); };
    QByteArray pdf = co_await runInBackground(std::move(paint));
    co_await printPdfWithDialog(std::move(pdf), std::move(jobName));
}

} // namespace tv
