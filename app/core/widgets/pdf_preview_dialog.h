#pragma once
#include "modal_overlay.h"

#include "core/documents/pdf_page_format.h"

#include <QCoro/QCoroTask>
#include <QtCore/QBuffer>
#include <QtCore/QByteArray>

class QPdfDocument;
class QPdfView;
class QLabel;

namespace tv {

class KitButton;

// The in-app look at a finished PDF: its pages one under another, and the two ways on from
// there, printing through the printing plugin and saving through the save dialog. A document
// that comes without a page format may be printed on A4 or Letter.
class PdfPreviewDialog : public ModalOverlay {
    Q_OBJECT
public:
    PdfPreviewDialog(QByteArray pdf, QString fileName, const QString& title,
                     std::optional<PdfPageFormat> initialPageFormat = std::nullopt, QWidget* parent = nullptr);
    ~PdfPreviewDialog() override;

    QString fileName() const { return m_fileName; }
    QPdfDocument* document() const { return m_document; }
    KitButton* printButton() const { return m_print; }
    KitButton* saveButton() const { return m_save; }
    // The paper chips ("A4", "Letter"); none when the caller gave the page format.
    QList<KitButton*> pageFormatChips() const { return m_paperChips; }
    // The page the print dialog starts on.
    PdfPageFormat pageFormat() const;

    QCoro::Task<> print();
    QCoro::Task<> save();

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;

private:
    QByteArray m_pdf;
    QBuffer m_buffer;
    QString m_fileName;
    QPdfDocument* m_document;
    QPdfView* m_view;
    KitButton* m_print;
    KitButton* m_save;
    PdfPageFormat m_pageFormat;
    void choosePaper(int index);

    QList<KitButton*> m_paperChips;
    int m_paper = 0;
};

// Shows the preview over the context's window and completes when it is closed. The file name
// gets ".pdf" when it lacks it.
QCoro::Task<> showPdfDocumentPreview(QWidget* context, QByteArray pdf, QString fileName, QString title,
                                     std::optional<PdfPageFormat> initialPageFormat = std::nullopt);

} // namespace tv
