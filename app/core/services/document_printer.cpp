/*
 * Picks one of two ways to print a PDF and reports which was taken and whether it worked. The
 * plugin is fetched first, the printer name is then looked up in its list, and the plugin's status
 * ends up in the outcome.
 */
#include "document_printer.h"

#include "core/platform/plugin_registry.h"

namespace tv {

PrintPageSetup printPageSetupOf(const PdfPageFormat& f)
{
    return {QSizeF(f.widthPt, f.heightPt), QMarginsF(f.marginLeftPt, f.marginTopPt, f.marginRightPt, f.marginBottomPt)};
}

QCoro::Task<DocumentPrintOutcome> printDocument(QByteArray pdf, QString printerName, QString jobName,
                                                PdfPageFormat format, bool usePrinterSettings)
{
    DocumentPrintOutcome outcome;
    auto* printing = PluginRegistry::instance().get<PrintingPlugin>(plugin_names::printing);
    if (!printing) {
        // The route stays none here, which sets this case apart from a print that was tried and
        // failed.
        outcome.error = QStringLiteral("Printing is not available on this device");
        co_return outcome;
    }
    const QStringList installed = printing->printerNames();
    // The match is exact, case included: "till" does not find an installed "Till" and leads to the
    // dialog.
    const bool named = !printerName.trimmed().isEmpty() && installed.contains(printerName);
    PlatformStatus status;
    if (named) {
        outcome.route = DocumentPrintOutcome::Route::namedPrinter;
        status = co_await printing->printPdf(pdf, printerName, jobName, usePrinterSettings);
    } else {
        outcome.route = DocumentPrintOutcome::Route::dialog;
        const PrintPageSetup page = printPageSetupOf(format);
        status = co_await printing->printWithDialog(pdf, jobName, page);
    }
    outcome.printed = status.ok();
    if (!outcome.printed)
        outcome.error = status.error;
    co_return outcome;
}

} // namespace tv
