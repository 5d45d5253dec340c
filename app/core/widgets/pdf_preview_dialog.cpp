/*
 * Shows a finished PDF in a modal panel and hands the same bytes on to the printing plugin or to a
 * file the user picks. The constructor loads the bytes into a Qt PDF document through a buffer, so
 * bytes, buffer, document and view each depend on the one before and are torn down in reverse.
 * Printing and saving are coroutines started by button clicks; each waits for a platform dialog
 * and may outlive the preview. The free function at the end opens the dialog, waits for it to
 * finish and then disposes of it.
 */
#include "pdf_preview_dialog.h"

#include "buttons.h"
#include "core/theme/app_theme.h"
#include "kit_theme.h"
#include "snack_bar.h"

#include "core/platform/file_selector_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/services/document_printer.h"
#include "core/utils/async.h"
#include "core/utils/file_names.h"
#include "core/utils/ui_text.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtPdf/QPdfDocument>
#include <QtPdfWidgets/QPdfView>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {
constexpr int kWindowMargin = 24;
constexpr int kMaxWidth = 900;
} // namespace

PdfPreviewDialog::PdfPreviewDialog(QByteArray pdf, QString fileName, const QString& title,
                                   std::optional<PdfPageFormat> initialPageFormat, QWidget* parent)
    : ModalOverlay(parent), m_pdf(std::move(pdf)), m_fileName(safePdfFileName(fileName))
{
    setObjectName("pdfPreviewDialog");

    auto* column = new QVBoxLayout(panel());
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    auto* heading = new QLabel(uiText(QStringLiteral("Print Preview — ")) + title, panel());
    heading->setObjectName("previewTitle");
    heading->setProperty("tvText", "title");
    header->addWidget(heading, 1);
    auto* close = new KitButton(QString(), ButtonKind::text, IconKind::close, panel());
    close->setObjectName("previewCloseButton");
    close->setToolTip(uiText(QStringLiteral("Close")));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    // The buffer reads m_pdf in place instead of copying it, so m_pdf must stay unchanged while
    // the document is open.
    m_buffer.setBuffer(&m_pdf);
    m_buffer.open(QIODevice::ReadOnly);
    m_document = new QPdfDocument(this);
    m_document->load(&m_buffer);
    // Stays unset when the PDF did not load or has no pages; the page format is then worked out
    // without it.
    std::optional<double> firstPageHeight;
    if (m_document->status() == QPdfDocument::Status::Ready && m_document->pageCount() > 0)
        firstPageHeight = m_document->pagePointSize(0).height();
    m_pageFormat = sanitizePrintPageFormat(initialPageFormat, firstPageHeight);
    m_view = new QPdfView(panel());
    m_view->setObjectName("previewPages");
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setPageSpacing(12);
    column->addWidget(m_view, 1);

    auto* actions = new QHBoxLayout;
    const int pageCount = m_document->pageCount();
    const QString pagesText = pageCount == 1 ? uiText(QStringLiteral("1 page")) : uiText(QStringLiteral("%1 pages")).arg(pageCount);
    auto* pages = new QLabel(pagesText, panel());
    pages->setObjectName("previewPageCount");
    actions->addWidget(pages, 1);
    if (!initialPageFormat) {
        // A chip's index is the list size before it is appended: 0 for A4, 1 for Letter.
        // pageFormat() tests for 1, so this order must hold.
        for (const QString& paper : {QStringLiteral("A4"), QStringLiteral("Letter")}) {
            auto* chip = chipButton(uiText(paper), panel());
            chip->setObjectName("previewPaper" + paper);
            chip->setToolTip(uiText(QStringLiteral("Paper")));
            const int index = int(m_paperChips.size());
            connect(chip, &QPushButton::clicked, this, [this, index] { choosePaper(index); });
            m_paperChips.append(chip);
            actions->addWidget(chip);
        }
        // Runs once both chips are in the list, so the marking covers the two of them.
        choosePaper(0);
        actions->addSpacing(12);
    }
    m_save = new KitButton(uiText(QStringLiteral("Save PDF")), ButtonKind::outlined, IconKind::pdf, panel());
    m_save->setObjectName("previewSaveButton");
    m_print = new KitButton(uiText(QStringLiteral("Print")), ButtonKind::filled, IconKind::printer, panel());
    m_print->setObjectName("previewPrintButton");
    actions->addWidget(m_save);
    actions->addWidget(m_print);
    column->addLayout(actions);

    // Each click starts a coroutine that returns here at its first wait, so the window goes on
    // handling events meanwhile.
    connect(m_print, &QPushButton::clicked, this, [this] { startDetached(print()); });
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
}

// Left to the parent-child cleanup, the view and document would be deleted by the base class
// destructor, which runs after m_buffer and m_pdf are gone.
PdfPreviewDialog::~PdfPreviewDialog()
{
    // The view renders pages on threads of its own from the document, which reads the buffer:
    // all of them go before the buffer member does, and the view before its document.
    delete m_view;
    m_view = nullptr;
    m_document->close();
    delete m_document;
    m_document = nullptr;
}

void PdfPreviewDialog::choosePaper(int index)
{
    m_paper = index;
    markChosenChip(m_paperChips, index);
}

PdfPageFormat PdfPreviewDialog::pageFormat() const
{
    // The chips exist only when the caller gave no format, so a given format is returned whatever
    // m_paper holds. Index 0 also falls through to the format settled in the constructor.
    if (!m_paperChips.isEmpty() && m_paper == 1)
        return PdfPageFormat::letterWithMargins(PdfPageFormat::kDefaultSheetMarginPt);
    return m_pageFormat;
}

QCoro::Task<> PdfPreviewDialog::print()
{
    // Lives in the coroutine frame, so it can still be tested after the wait even if the dialog
    // was deleted; members may be touched only once it proves non-null.
    QPointer<PdfPreviewDialog> self(this);
    auto* printing = PluginRegistry::instance().get<PrintingPlugin>(plugin_names::printing);
    if (!printing) {
        const QString missing = uiText(QStringLiteral("Printing is not available on this device"));
        SnackBar::show(this, missing, SnackKind::error);
        co_return;
    }
    m_print->setBusy(true);
    // The paper is read before the wait, so choosing another chip later does not alter this job.
    const PrintPageSetup page = printPageSetupOf(pageFormat());
    const PlatformStatus status = co_await printing->printWithDialog(m_pdf, m_fileName, page);
    if (!self)
        co_return;
    m_print->setBusy(false);
    // A cancelled dialog is the user's answer, not a failure worth a message.
    Q_UNUSED(status);
}

QCoro::Task<> PdfPreviewDialog::save()
{
    QPointer<PdfPreviewDialog> self(this);
    auto* files = PluginRegistry::instance().get<FileSelectorPlugin>(plugin_names::fileSelector);
    if (!files)
        co_return;
    const QString caption = uiText(QStringLiteral("Save PDF"));
    const QStringList filters{QStringLiteral("PDF (*.pdf)")};
    const QString path = co_await files->saveFile(caption, m_fileName, filters);
    // An empty path means there is no file to write, so the save ends without a message.
    if (!self || path.isEmpty())
        co_return;
    QFile file(path);
    // write() returns -1 on an error and a smaller count when cut short, so one comparison with
    // the full size catches both.
    if (!file.open(QIODevice::WriteOnly) || file.write(m_pdf) != m_pdf.size()) {
        const QString error = uiText(QStringLiteral("Could not save the PDF: ")) + file.errorString();
        SnackBar::show(this, error, SnackKind::error);
        co_return;
    }
    const QString saved = uiText(QStringLiteral("Saved ")) + path;
    SnackBar::show(this, saved, SnackKind::success);
}

QRect PdfPreviewDialog::panelGeometry(const QSize& overlay) const
{
    // An overlay 1000 wide leaves 952 between the margins, capped to 900 and centred at x = 50;
    // one 400 wide gives a panel of 352 at x = 24.
    const int w = std::min(kMaxWidth, overlay.width() - 2 * kWindowMargin);
    const int h = overlay.height() - 2 * kWindowMargin;
    return QRect((overlay.width() - w) / 2, kWindowMargin, w, h);
}

void PdfPreviewDialog::paintPanel(QPainter& p, const QRectF& box)
{
    const ThemeColors& c = KitTheme::colors();
    p.setPen(c.dark ? QPen(c.fieldBorder, 1) : QPen(Qt::NoPen));
    p.setBrush(c.card);
    // The half-pixel inset puts the middle of the 1-pixel border on pixel centres, so it draws
    // sharp and stays inside the box.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}

QCoro::Task<> showPdfDocumentPreview(QWidget* context, QByteArray pdf, QString fileName, QString title,
                                     std::optional<PdfPageFormat> initialPageFormat)
{
    QWidget* window = context ? context->window() : nullptr;
    QPointer<PdfPreviewDialog> dialog =
        new PdfPreviewDialog(std::move(pdf), std::move(fileName), title, initialPageFormat, window);
    auto closed = qCoro(dialog.data(), &QDialog::finished);
    dialog->open();
    co_await closed;
    // The dialog may have been deleted during the wait. Deletion is left to the event loop because
    // the finished signal may still be on the call stack.
    if (dialog)
        dialog->deleteLater();
}

} // namespace tv

#include "moc_pdf_preview_dialog.cpp"
