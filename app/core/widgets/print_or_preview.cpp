/*
 * Sends a finished PDF to the in-app preview, or to the printing plugin's dialog when the calling
 * widget is gone or hidden. The page format is settled first, from the requested one and the
 * height of the PDF's first page, so both routes work with the same format. Plugin failures leave
 * as exceptions for whoever awaits the task.
 */
#include "print_or_preview.h"

#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/services/document_printer.h"
#include "core/utils/file_names.h"
#include "core/widgets/pdf_preview_dialog.h"

#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtPdf/QPdfDocument>
#include <QtWidgets/QWidget>

#include <stdexcept>

namespace tv {

QString printJobName(const QString& name)
{
    return safePdfFileName(name);
}

std::optional<double> firstPageHeightPt(const QByteArray& pdf)
{
    // QBuffer wants a pointer to a non-const array, so it reads from a local, implicitly shared
    // copy.
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    // An unreadable or empty PDF gives no height at all, rather than 0.
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1)
        return std::nullopt;
    const double height = document.pagePointSize(0).height();
    document.close();
    return height;
}

QCoro::Task<> printOrPreviewDoc(QWidget* context, QByteArray pdf, QString name, std::optional<PdfPageFormat> pageFormat,
                                QString title, bool sharePdfDirectly)
{
    // Sharing the file straight away behaves like the preview for now: the preview can save it.
    Q_UNUSED(sharePdfDirectly);
    QPointer<QWidget> caller(context);
    const PdfPageFormat format = sanitizePrintPageFormat(pageFormat, firstPageHeightPt(pdf));
    const QString jobName = printJobName(name);
    // A null context counts as gone too, so it also leads to the system dialog.
    if (!caller || !caller->isVisible()) {
        auto* printing = PluginRegistry::instance().get<PrintingPlugin>(plugin_names::printing);
        if (!printing)
            throw std::runtime_error("printing is not available on this device");
        const PlatformStatus printed = co_await printing->printWithDialog(pdf, jobName, printPageSetupOf(format));
        if (!printed.ok())
            throw std::runtime_error(printed.error.toStdString());
        co_return;
    }
    co_await showPdfDocumentPreview(caller, pdf, name, title, format);
}

} // namespace tv
