/*
 * Paints one barcode label on a card. setLabel turns the item and settings into texts and code
 * images, and paintEvent lays them out from that stored state. Name lines stack down from the top,
 * footer, details and price stack up from the bottom, and the code gets the space between. The
 * images outlive a paint and are remade when the encoder, the data or the companion text changes.
 * A paint also records where the codes landed, so the two rectangle getters are empty until the
 * first one.
 */
#include "barcode_preview_label.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

constexpr double kShadow = 4;

// The lower bound wins if the bounds ever cross, where std::clamp would be undefined.
double clampTo(double value, double lo, double hi)
{
    return std::max(lo, std::min(value, hi));
}

QFont labelFont(double size, bool bold = true)
{
    QFont f(QStringLiteral("Inter"));
    // Rounds to the nearest pixel, so 5.5 becomes 6, and stays at 1 or more because Qt rejects a
    // pixel size of zero.
    f.setPixelSize(std::max(1, int(size + 0.5)));
    f.setBold(bold);
    return f;
}

// One line of text across the width, cut with an ellipsis; answers the height it took.
double drawLine(QPainter& p, double top, double left, double width, const QString& text, const QFont& font,
                Qt::Alignment align = Qt::AlignHCenter)
{
    p.setFont(font);
    const QFontMetricsF m(font);
    const QString shown = m.elidedText(text, Qt::ElideRight, width);
    p.drawText(QRectF(left, top, width, m.height()), int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    return m.height();
}

// Whole pixels per module where the box allows, centred in it, so the screen shows sharp bars a
// scanner can read off the preview; answers where the code went.
QRectF drawModules(QPainter& p, const QImage& modules, const QRectF& box, bool square)
{
    const double across = modules.width();
    // A box 200 wide with 95 modules gives 2.1, floored to 2, so the code is 190 wide. A box of 80
    // cannot give a whole pixel each, so modules shrink to about 0.84 and fill it. The max keeps
    // an image of no width from dividing by zero.
    const double module = across > 0 && box.width() >= across ? std::floor(box.width() / across) : box.width() / std::max(1.0, across);
    double width = module * across;
    double height = box.height();
    if (square) {
        width = std::min(width, box.height());
        height = width;
    }
    // The corner is rounded to whole units; a fractional start would put whole-pixel modules off
    // the pixel grid.
    const QRectF target(std::round(box.center().x() - width / 2), std::round(box.center().y() - height / 2), width, height);
    p.save();
    // Smoothing would blend neighbouring modules into grey. The save and restore around it give
    // the caller its antialiasing back.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawImage(target, modules);
    p.restore();
    return target;
}

} // namespace

BarcodePreviewLabel::BarcodePreviewLabel(QWidget* parent) : QWidget(parent)
{
    setObjectName("labelPreview");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSizeF BarcodePreviewLabel::cardSize(const BarcodeSettingsModel& s)
{
    // At 4.37 units per millimetre, 50 × 25 mm becomes 218.5 × 109.25. The sides are held
    // separately, so a 20 mm width shows as 110 rather than 87.4 and the card loses the label's
    // true proportions there.
    return {clampTo(s.labelWidthMm * kUnitsPerMm, 110, 420), clampTo(s.labelHeightMm * kUnitsPerMm, 72, 260)};
}

void BarcodePreviewLabel::setLabel(const QString& businessName, const QString& currencyPrefix, const BarcodePrintQueueItem& item,
                                   const BarcodeSettingsModel& settings)
{
    BarcodeLabelContent next = BarcodeLabelContent::of(businessName, currencyPrefix, item, settings);
    // Must be worked out before m_content is replaced below. m_encoded makes the first call encode
    // even if the new content equals the empty one.
    const bool sameCode = m_encoded && next.barcode.encoder == m_content.barcode.encoder && next.barcode.data == m_content.barcode.data
                          && next.companionQrText == m_content.companionQrText;
    m_content = std::move(next);
    m_settings = settings;
    // An edit of the layout keeps the code: it is encoded again only when it changed.
    if (!sameCode) {
        // Content that cannot be drawn leaves a null image, which paintEvent answers by writing
        // the data as text.
        m_bars = m_content.drawable ? CodeImages::encode(m_content.barcode.encoder, m_content.barcode.data) : QImage();
        m_companion = CodeImages::qrCode(m_content.companionQrText);
        m_encoded = true;
    }
    const QSizeF card = cardSize(settings);
    // The size policy is fixed, so the layout follows sizeHint and has to be told when the card
    // changes.
    if (card != m_card) {
        m_card = card;
        updateGeometry();
    }
    update();
}

QSize BarcodePreviewLabel::sizeHint() const
{
    return QSize(int(m_card.width() + 2 * kShadow + 0.5), int(m_card.height() + 2 * kShadow + 0.5));
}

void BarcodePreviewLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The card sits one unit above centre, leaving 5 below it for the shadow, which reaches 3
    // down.
    const QRectF card(kShadow, kShadow - 1, m_card.width(), m_card.height());
    // A soft shadow under a white card with a thin grey border: the label as it will stick.
    for (int i = 3; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 10 * i));
        p.drawRoundedRect(card.translated(0, i).adjusted(-i / 2.0, 0, i / 2.0, 0), 8, 8);
    }
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1));
    p.drawRoundedRect(card, 8, 8);

    const BarcodeLabelContent& c = m_content;
    // A font of 8 pt gives 9.2 pixels; the other lines take their sizes from this one, with their
    // own limits.
    const double f = clampTo(m_settings.fontSizePt * 1.15, 7, 14);
    const QRectF inner = card.adjusted(kInnerMargin, kInnerMargin, -kInnerMargin, -kInnerMargin);
    p.setPen(Qt::black);
    double top = inner.top();
    if (c.businessName)
        top += drawLine(p, top, inner.left(), inner.width(), *c.businessName, labelFont(clampTo(f - 1, 6, 12)));
    if (c.itemName)
        top += drawLine(p, top, inner.left(), inner.width(), *c.itemName, labelFont(f));

    // The lines under the barcode, from the bottom up, so the barcode takes what is left.
    double bottom = inner.bottom();
    const QFont small = labelFont(clampTo(f - 2, 5, 9), false);
    const double smallHeight = QFontMetricsF(small).height();
    if (c.footerLine) {
        bottom -= smallHeight;
        drawLine(p, bottom, inner.left(), inner.width(), *c.footerLine, small);
    }
    if (c.previewShowsDetails) {
        bottom -= smallHeight;
        drawLine(p, bottom, inner.left(), inner.width(), c.previewDetailLine, small);
    }
    const QFont priceFont = labelFont(clampTo(f + 1, 7, 14));
    const double priceHeight = QFontMetricsF(priceFont).height();
    bottom -= priceHeight;
    // The price row is split 1.4, 0.8 and 0.8 thirds, which add up to the full width. Its height
    // is taken even when the texts are empty.
    const double third = inner.width() / 3;
    drawLine(p, bottom, inner.left(), third * 1.4, c.priceText, priceFont, Qt::AlignLeft);
    if (c.wholesaleText)
        drawLine(p, bottom, inner.left() + third * 1.4, third * 0.8, *c.wholesaleText, labelFont(clampTo(f - 1, 6, 11)));
    if (c.skuText)
        drawLine(p, bottom, inner.left() + third * 2.2, third * 0.8, *c.skuText, labelFont(clampTo(f - 1.5, 5.5, 10)), Qt::AlignRight);

    // The barcode area: white, 6.9 at the sides, 2.3 above and below.
    const QRectF area(card.left() + kInnerMargin, top + 2.3, card.width() - 2 * kInnerMargin, std::max(0.0, bottom - top - 4.6));
    // Cleared before the early return, so a card with no room for a code does not report the
    // places of an earlier paint.
    m_barcodeRect = {};
    m_qrRect = {};
    if (area.height() < 4)
        return;
    if (!c.drawable || m_bars.isNull()) {
        m_barcodeRect = area;
        drawLine(p, area.center().y() - 6, area.left(), area.width(), c.barcode.data, labelFont(9, false));
        return;
    }
    QRectF codeArea = area;
    if (c.companionQr && !m_companion.isNull()) {
        // On a card 109.25 high this gives 37.1, cut further if the area is lower. The main code
        // then ends 6.9 short of the companion, so the two stay apart.
        const double side = std::min(clampTo(0.34 * card.height(), 28, 52), area.height());
        const QRectF qrBox(area.right() - side, area.center().y() - side / 2, side, side);
        codeArea.setRight(qrBox.left() - 6.9);
        m_qrRect = drawModules(p, m_companion, qrBox, true);
    }
    if (c.qrDrawn) {
        const double side = std::min(0.45 * card.height(), std::min(codeArea.width(), codeArea.height()));
        m_barcodeRect = drawModules(p, m_bars, QRectF(codeArea.center().x() - side / 2, codeArea.center().y() - side / 2, side, side), true);
        return;
    }
    QRectF bars = codeArea;
    if (c.showDigits) {
        const QFont digits = labelFont(clampTo(f - 1, 6.5, 11.5), false);
        const double digitsHeight = QFontMetricsF(digits).height();
        // The digits take their height from the foot of the bars, so both stay inside the code
        // area.
        bars.setBottom(bars.bottom() - digitsHeight);
        drawLine(p, bars.bottom(), codeArea.left(), codeArea.width(), c.barcode.data, digits);
    }
    m_barcodeRect = drawModules(p, m_bars, bars, false);
}

} // namespace tv

#include "moc_barcode_preview_label.cpp"
