#pragma once
#include "core/platform/printing_plugin.h"

class QPrinter;

namespace tv {

// Printers through QtPrintSupport; PDF pages are rasterised with QtPdf at the printer's resolution.
class DesktopPrintingPlugin : public PrintingPlugin {
    Q_OBJECT
public:
    using PrintingPlugin::PrintingPlugin;
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    // A printer the print system reports stopped or in error is not available.
    bool isPrinterAvailable(const QString& printerName) const override;
    QCoro::Task<PlatformStatus> printPdf(QByteArray pdf, QString printerName, QString jobName,
                                         bool usePrinterSettings) override;
    QCoro::Task<PlatformStatus> printWithDialog(QByteArray pdf, QString jobName,
                                                std::optional<PrintPageSetup> page) override;
    bool canRasterise() const override { return true; }
    // The document onto the printer the dialog gave back. Printing to a PDF file writes the
    // document's own bytes: its pages keep their size (a label stays a label, not a Letter page it
    // was drawn onto) and stay vector.
    static PlatformStatus printOnto(const QByteArray& pdf, QPrinter& printer);
    PlatformResult<QList<QByteArray>> rasterisePdf(const QByteArray& pdf, double dotsPerInch) const override;
};

} // namespace tv
