#pragma once
// The bill's receipt as the preview shows it: one painted strip of white paper shaped by the
// shop's printer profile (sheet width, margins, column flexes, what is shown). Laid out once per
// width and then only painted, so a long bill opens at once. The receipt stays in English.
#include "features/printer/models/printer_studio_settings_model.h"
#include "features/printer/services/receipt_document_data.h"

#include <QtCore/QList>
#include <QtCore/QMargins>
#include <QtCore/QRectF>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

namespace tv {

class BillPreviewReceipt : public QWidget {
    Q_OBJECT
public:
    explicit BillPreviewReceipt(QWidget* parent = nullptr);

    void setReceipt(ReceiptDocumentData data, PrinterStudioSettingsModel profile);
    const ReceiptDocumentData& data() const { return m_data; }

    // The widest the sheet is drawn for a paper width: 300, 380, 470 or 560.
    static int sheetWidthFor(double paperWidthMm);
    // The inner margins the profile gives (mm scaled, each held in its range).
    static QMargins innerMargins(const PrinterStudioSettingsModel& profile);

    // Every row as shown, top to bottom; the cells of a row joined by " | ". Pictures show as
    // "[Logo]", "[Code 128: text]", "[QR: text]".
    QStringList shownLines() const;
    // The texts as painted, in paint order; a wrapped text keeps its line breaks.
    QStringList paintedTexts() const;
    // The height the receipt needs at that width.
    int heightAt(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

public:
    // One thing painted: a text in its box, a filled box or a picture.
    struct Piece {
        enum class Kind { text, box, image } kind = Kind::text;
        QRectF rect;
        QString text;
        QFont font;
        QColor color = Qt::black;
        int align = Qt::AlignLeft | Qt::AlignTop;
        QImage image;
        qreal radius = 0;
    };
    struct Layout {
        int width = 0;
        int height = 0;
        QList<Piece> pieces;
        QStringList lines;
    };

private:
    Layout layoutFor(int width) const;
    const Layout& currentLayout() const;

    ReceiptDocumentData m_data;
    PrinterStudioSettingsModel m_profile;
    mutable Layout m_layout;
    mutable bool m_layoutValid = false;
};

} // namespace tv
