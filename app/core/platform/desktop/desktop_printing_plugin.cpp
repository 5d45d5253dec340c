#include "desktop_printing_plugin.h"

#include <QtCore/QBuffer>
#include <QtCore/QSaveFile>
#include <QtGui/QPageLayout>
#include <QtGui/QPainter>
#include <QtPdf/QPdfDocument>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>

namespace tv {

namespace {

// Reads a PDF held in memory into `doc`; `buffer` must outlive the document's use.
bool openPdf(const QByteArray& pdf, QBuffer& buffer, QPdfDocument& doc)
{
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    doc.load(&buffer);
    return doc.status() == QPdfDocument::Status::Ready && doc.pageCount() > 0;
}

PlatformStatus paintPdf(const QByteArray& pdf, QPrinter& printer, bool usePrinterSettings)
{
    QBuffer buffer;
    QPdfDocument doc;
    if (!openPdf(pdf, buffer, doc))
        return PlatformStatus::failure(QStringLiteral("the document could not be read"));

    if (!usePrinterSettings) {
        const QSizeF pt = doc.pagePointSize(0);
        printer.setPageSize(QPageSize(pt, QPageSize::Point));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return PlatformStatus::failure(QStringLiteral("the printer could not be opened"));
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            printer.newPage();
        const QRect target = painter.viewport();
        const QSizeF pt = doc.pagePointSize(i);
        const double scale = std::min(target.width() / pt.width(), target.height() / pt.height());
        const QSize px((pt * scale).toSize());
        painter.drawImage(QRect(target.topLeft(), px), doc.render(i, px));
    }
    painter.end();
    return PlatformStatus::success();
}

} // namespace

QStringList DesktopPrintingPlugin::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString DesktopPrintingPlugin::defaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

bool DesktopPrintingPlugin::isPrinterAvailable(const QString& printerName) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return false;
    const QPrinter::PrinterState state = info.state();
    return state != QPrinter::Aborted && state != QPrinter::Error;
}

QCoro::Task<PlatformStatus> DesktopPrintingPlugin::printPdf(QByteArray pdf, QString printerName, QString jobName,
                                                          bool usePrinterSettings)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        co_return PlatformStatus::failure(QStringLiteral("printer not found: ") + printerName);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(jobName);
    co_return paintPdf(pdf, printer, usePrinterSettings);
}

QCoro::Task<PlatformStatus> DesktopPrintingPlugin::printWithDialog(QByteArray pdf, QString jobName,
                                                                 std::optional<PrintPageSetup> page)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    if (page && page->sizePt.isValid())
        printer.setPageLayout(QPageLayout(QPageSize(page->sizePt, QPageSize::Point), QPageLayout::Portrait,
                                          page->marginsPt, QPageLayout::Point));
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        co_return PlatformStatus::failure(kPrintCancelled);
    co_return printOnto(pdf, printer);
}

PlatformStatus DesktopPrintingPlugin::printOnto(const QByteArray& pdf, QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        QSaveFile file(printer.outputFileName());
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
            return PlatformStatus::failure(QStringLiteral("the PDF file could not be written: ") + file.errorString());
        return PlatformStatus::success();
    }
    return paintPdf(pdf, printer, true);
}

PlatformResult<QList<QByteArray>> DesktopPrintingPlugin::rasterisePdf(const QByteArray& pdf, double dotsPerInch) const
{
    QBuffer buffer;
    QPdfDocument doc;
    if (!openPdf(pdf, buffer, doc))
        return PlatformResult<QList<QByteArray>>::failure(QStringLiteral("the document could not be read"));
    QList<QByteArray> pages;
    const double scale = dotsPerInch / 72.0;
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QSize px = (doc.pagePointSize(i) * scale).toSize();
        QImage image = doc.render(i, px);
        if (image.isNull())
            return PlatformResult<QList<QByteArray>>::failure(QStringLiteral("page %1 could not be drawn").arg(i + 1));
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        image.save(&out, "PNG");
        pages.append(png);
    }
    return PlatformResult<QList<QByteArray>>::success(pages);
}

} // namespace tv

#include "moc_desktop_printing_plugin.cpp"
