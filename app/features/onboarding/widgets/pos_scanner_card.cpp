/*
 * Paints a paper bill on the left and, on the right, a barcode window above a caption on print
 * formats. The scan line is the one moving part: its position comes from the eased pulse, while
 * the rest is redrawn the same for a given size. The bill is laid out from the top down with a
 * running y, and several rows draw their right-hand part first to learn how much room is left for
 * the text beside it.
 */
#include "pos_scanner_card.h"

#include "features/onboarding/models/showcase_figures.h"
#include "features/onboarding/state/onboarding_clocks.h"
#include "l10n/translate.h"
#include "showcase_paint.h"

#include <QtGui/QPainter>

namespace tv {

using namespace showcase;

namespace {
const QColor kPaidText{0x15, 0x80, 0x3D};
const QColor kPaidFill{0xDC, 0xFC, 0xE7};
const QColor kTotalGreen{0x04, 0x78, 0x57};
const QColor kDivider{0xE2, 0xE8, 0xF0};
const QColor kWindow{0x05, 0x2E, 0x16};

// One line of the bill: the name, then the quantity and two spaces, then the price.
void slipItem(QPainter& p, const QRectF& box, const QString& name, const QString& quantity, const QString& price)
{
    const QFont priceFont = cardFont(10.5, QFont::Bold);
    const QFont quantityFont = cardFont(10);
    const double priceWidth = textWidth(price, priceFont);
    // The trailing spaces are measured with the quantity and so form the gap before the price.
    const QString q = quantity + QStringLiteral("  ");
    const double quantityWidth = textWidth(q, quantityFont);
    drawLine(p, QRectF(box.right() - priceWidth, box.top(), priceWidth, box.height()), price, priceFont, colour::ink);
    drawLine(p, QRectF(box.right() - priceWidth - quantityWidth, box.top(), quantityWidth, box.height()), q, quantityFont,
             colour::grey);
    // The name gets what remains after price and quantity, less 4, and is elided if that is too
    // narrow.
    drawLine(p, QRectF(box.left(), box.top(), box.width() - priceWidth - quantityWidth - 4, box.height()), name, cardFont(10.5),
             colour::slate);
}
} // namespace

PosScannerCard::PosScannerCard(const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent)
    : StageCardShell(slide, clocks, parent)
{
    setObjectName("posScannerCard");
    followPulse();
}

double PosScannerCard::contentHeight() const
{
    return 178;
}

void PosScannerCard::paintContent(QPainter& p, QSizeF size)
{
    const double t = easeInOut(clocks().pulse());
    const double gap = 12;
    // The bill gets six elevenths of the width without the gap. A width of 342 gives 180 for the
    // bill and 150 for the window.
    const double left = (size.width() - gap) * 6 / 11;
    const double right = size.width() - gap - left;

    // The paper bill.
    const QRectF paper(0, 0, left, size.height());
    fillRounded(p, paper, 12, Qt::white);
    const QRectF in = paper.adjusted(10, 10, -10, -10);
    drawLogo(p, QRectF(in.left(), in.top() + 2, 15, 15), 3);
    const QFont badgeFont = cardFont(9, QFont::ExtraBold);
    const QRectF badge = pill(p, QPointF(in.right(), in.top()), true, translate(QStringLiteral("PAID")), badgeFont, kPaidText, kPaidFill);
    // The title starts after the logo and stops 4 before the badge, whose width depends on the
    // translated word. The number is filled in after translating, so a translation can place it
    // where its grammar needs it.
    drawLine(p, QRectF(in.left() + 20, in.top(), badge.left() - in.left() - 24, 19), translate(QStringLiteral("BILL #%1")).arg(8402),
             cardFont(11, QFont::ExtraBold), colour::ink);
    // Leaves its pen set on the painter, which does no harm to the text after it because drawLine
    // sets its own.
    const auto divider = [&](double y) {
        p.setPen(QPen(kDivider, 1));
        p.drawLine(QPointF(in.left(), y), QPointF(in.right(), y));
    };
    divider(in.top() + 28);
    struct Item {
        const char* name;
        const char* quantity;
        const char* price;
    };
    // The prices are line totals and add up to the 4,570 written out below; nothing computes that
    // sum, so change them together.
    static const Item items[] = {{"Tea Pack 500g", "x2", "1,100"}, {"Cooking Oil 5L", "x1", "2,650"}, {"Basmati Rice 2kg", "x1", "820"}};
    double y = in.top() + 36;
    for (const Item& item : items) {
        slipItem(p, QRectF(in.left(), y, in.width(), 20), QString::fromUtf8(item.name), QString::fromUtf8(item.quantity),
                 QString::fromUtf8(item.price));
        y += 24;
    }
    divider(y + 4);
    // With a height of 178 the items end at y = 118, the second divider lies at 122 and this row
    // fills 130 to 168.
    const QRectF totalRow(in.left(), y + 12, in.width(), in.bottom() - y - 12);
    // drawLine returns the width it really drew, so the amount starts 6 after the label in any
    // language. drawShrunk then reduces the font before it would cut off digits.
    const double labelWidth = drawLine(p, totalRow, translate(QStringLiteral("Net Total")), cardFont(11, QFont::Bold), colour::slate);
    drawShrunk(p, totalRow.adjusted(labelWidth + 6, 0, 0, 0), QStringLiteral("Rs. 4,570"), cardFont(15, QFont::Black), kTotalGreen);

    // The scanner window and its sweeping line.
    const QRectF window(left + gap, 0, right, 112);
    fillRounded(p, window, 14, kWindow, withAlpha(colour::green, 0.40), 1);
    p.save();
    // The fifteen bars need about a hundred pixels; narrower windows show fewer.
    const double barcodeWidth = std::min(window.width() - 16, 100.0);
    // paintBarcodeBars works from the origin, so the origin moves to centre the 56 high bars in
    // the window; without the restore the scan line and caption would shift as well.
    p.translate(window.center().x() - barcodeWidth / 2, window.center().y() - 28);
    paintBarcodeBars(p, QSizeF(barcodeWidth, 56));
    p.restore();
    const double lineTop = window.top() + 1 + scanLineTop(t);
    const QRectF line(window.left() + 1, lineTop, window.width() - 2, 2.5);
    // The glow reaches 4 above and below the line and must be painted first, so that the solid
    // line lies on top.
    fillRounded(p, line.adjusted(0, -4, 0, 4), 4, withAlpha(colour::green, 0.22));
    fillRounded(p, line, 1.25, colour::green);

    const QRectF caption(window.left(), window.bottom() + 10, right, size.height() - window.bottom() - 10);
    fillRounded(p, caption, 12, withAlpha(Qt::white, 0.07));
    drawLine(p, QRectF(caption.left() + 10, caption.top() + 8, caption.width() - 20, caption.height() / 2 - 6),
             QStringLiteral("80mm • 58mm • A4"), cardFont(11.5, QFont::ExtraBold), colour::paleGreen);
    drawLine(p, QRectF(caption.left() + 10, caption.center().y(), caption.width() - 20, caption.height() / 2 - 6),
             translate(QStringLiteral("Print & WhatsApp PDF")), cardFont(10.5), withAlpha(Qt::white, 0.70));
}

} // namespace tv

#include "moc_pos_scanner_card.cpp"
