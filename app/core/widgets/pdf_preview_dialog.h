#pragma once
#include "modal_overlay.h"

#include <QCoro/QCoroTask>
#include <QtCore/QBuffer>
#include <QtCore/QByteArray>

class QPdfDocument;
class QPdfView;
class QLabel;

namespace tv {

class KitButton;

// The in-app look at a finished PDF: its pages one under another, and the two ways on from
// there, printing through the printing plugin and saving through the save dialog.
class PdfPreviewDialog : public ModalOverlay {
    Q_OBJECT
public:
    PdfPreviewDialog(QByteArray pdf, QString fileName, const QString& title, QWidget* parent = nullptr);
    ~PdfPreviewDialog() override;

    QString fileName() const { return m_fileName; }
    QPdfDocument* document() const { return m_document; }
    KitButton* printButton() const { return m_print; }
    KitButton* saveButton() const { return m_save; }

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
};

// Shows the preview over the context's window and completes when it is closed. The file name
// gets ".pdf" when it lacks it.
QCoro::Task<> showPdfDocumentPreview(QWidget* context, QByteArray pdf, QString fileName, QString title);

} // namespace tv
