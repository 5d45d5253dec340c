// What the print dialog's "print to file" makes of a document: the document itself, its pages at
// their own size, never the dialog's default paper with the page drawn across it.
#include "core/platform/desktop/desktop_printing_plugin.h"

#include "support/test_app.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPdf/QPdfDocument>
#include <QtPrintSupport/QPrinter>

namespace tv {
namespace {

class DesktopPrintingPluginTest : public test::AppTest {};

// One 50 × 25 mm label.
QByteArray labelPdf()
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QSizeF(50, 25), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 200), QStringLiteral("Sugar 1 kg"));
    }
    return bytes;
}

TEST_F(DesktopPrintingPluginTest, PrintingToAPdfFileKeepsTheDocumentsOwnPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray pdf = labelPdf();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("labels.pdf")));
    printer.setPageSize(QPageSize(QPageSize::Letter)); // what the dialog's PDF printer starts on

    ASSERT_TRUE(DesktopPrintingPlugin::printOnto(pdf, printer).ok());
    QFile written(dir.filePath(QStringLiteral("labels.pdf")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_EQ(bytes, pdf) << "the document as it was made";
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&in);
    ASSERT_EQ(doc.pageCount(), 1);
    const QSizeF mm = doc.pagePointSize(0) * (25.4 / 72.0);
    EXPECT_NEAR(mm.width(), 50, 0.5);
    EXPECT_NEAR(mm.height(), 25, 0.5);

    // A file that cannot be written is said, not passed as printed.
    printer.setOutputFileName(dir.filePath(QStringLiteral("missing/folder/labels.pdf")));
    EXPECT_FALSE(DesktopPrintingPlugin::printOnto(pdf, printer).ok());
}

} // namespace
} // namespace tv
