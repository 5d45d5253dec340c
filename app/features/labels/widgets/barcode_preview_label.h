#pragma once
// The on-screen counterpart of one printed label: a white card sized from the label's millimetres,
// carrying the same texts and code as the printed label, drawn in one paint.
#include "features/labels/services/barcode_label_content.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

namespace tv {

class BarcodePreviewLabel : public QWidget {
    Q_OBJECT
public:
    // Screen units per millimetre of label.
    static constexpr double kUnitsPerMm = 3.8 * 1.15;
    static constexpr double kInnerMargin = 6.9;

    explicit BarcodePreviewLabel(QWidget* parent = nullptr);

    void setLabel(const QString& businessName, const QString& currencyPrefix, const BarcodePrintQueueItem& item,
                  const BarcodeSettingsModel& settings);

    const BarcodeLabelContent& content() const { return m_content; }
    // The card's size for the settings, in screen units.
    static QSizeF cardSize(const BarcodeSettingsModel& settings);
    // Where the bars (or the code's text) and the companion QR code were drawn at the last paint.
    QRectF barcodeRect() const { return m_barcodeRect; }
    QRectF companionQrRect() const { return m_qrRect; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BarcodeLabelContent m_content;
    BarcodeSettingsModel m_settings;
    QSizeF m_card;
    // The code images of the current content, one pixel per module; made once per content.
    QImage m_bars;
    QImage m_companion;
    bool m_encoded = false;
    QRectF m_barcodeRect;
    QRectF m_qrRect;
};

} // namespace tv
