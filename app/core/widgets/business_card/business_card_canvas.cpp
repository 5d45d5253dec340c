/*
 * Lays out and paints a business card, on screen and as an image, through the same code.
 * layoutFace() turns size, design and texts into placed lines without drawing anything;
 * paintCard() paints the background, asks for that layout on its own device and draws it.
 * Measuring and drawing therefore use the same fonts at the same resolution. The widget holds one
 * design and one set of texts, which paintEvent() and picture() both pass to paintCard().
 */
#include "business_card_canvas.h"

#include "business_card_painters.h"
#include "core/theme/app_theme.h"
#include "core/widgets/icons.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>

#include <cmath>

namespace tv {

namespace {

using Field = BusinessCardFace::Field;
using Text = BusinessCardFace::Text;

// An inch is 0.0254 m, so this is about 3779.5, which becomes 3780 when it is rounded for an
// image.
constexpr double kDotsPerMeterAt96Dpi = 96 / 0.0254;
constexpr double kGap = 2;       // between a text and the one under it
constexpr double kSideGap = 8;   // between a band's left and right parts
constexpr double kBadgeIcon = 11;

struct Style {
    double px;
    QFont::Weight weight = QFont::Normal;
    bool italic = false;
    // Extra space between letters in pixels; 0 leaves the font's own spacing.
    double spacing = 0;
    QColor colour;
};

// The factor multiplies the alpha already in the value: 0xFFFFFFFF with 0.70 is white at 70%,
// while a half transparent colour would drop to 35%. The value needs its alpha byte set, or the
// colour is invisible.
QColor argb(QRgb value, double alpha = 1.0)
{
    QColor c = QColor::fromRgba(value);
    c.setAlphaF(float(c.alphaF() * alpha));
    return c;
}

// A device of 96 dots per inch to measure on when the layout is asked for without one.
const QPaintDevice* measuringDevice(const QPaintDevice* device)
{
    if (device)
        return device;
    // Created on the first call and shared by later ones; it is only measured on, never painted.
    static const QImage standard = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(kDotsPerMeterAt96Dpi));
        image.setDotsPerMeterY(qRound(kDotsPerMeterAt96Dpi));
        return image;
    }();
    return &standard;
}

// Sizes are logical pixels; a font's size in points is worked out for the device, so that half
// pixels (8.5, 10.5) stay as they are.
QFont fontFor(const Style& style, const QPaintDevice* device)
{
    QFont font(AppTheme::fontFamily());
    // At 96 dots per inch, 8.5 pixels are 8.5 * 72 / 96 = 6.375 points. setPixelSize() takes whole
    // numbers only and could not express this.
    font.setPointSizeF(style.px * 72.0 / device->logicalDpiY());
    font.setWeight(style.weight);
    font.setItalic(style.italic);
    if (style.spacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.spacing);
    return font;
}

// The text in as many lines as the width holds, at most maxLines, the last one cut with an
// ellipsis when the text goes on.
QStringList fitLines(const QString& text, const QFont& font, const QPaintDevice* device, double width, int maxLines)
{
    // Line breaks and runs of spaces become single spaces, so an address entered over several
    // lines flows as one text.
    const QString flat = text.simplified();
    // No lines means a box of height 0, which the stacking functions skip and paintCard() does not
    // draw.
    if (flat.isEmpty() || width <= 0)
        return {};
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
    if (maxLines <= 1)
        return {metrics.elidedText(flat, Qt::ElideRight, width)};
    QStringList lines;
    QTextLayout layout(flat, font, const_cast<QPaintDevice*>(device));
    QTextOption option;
    // Breaks between words where it can, and inside a word only when the word alone is wider than
    // the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last permitted line gets all the remaining text, not just its own share, so the
        // ellipsis appears exactly when that rest does not fit. With maxLines 2 this happens once
        // one line is stored.
        if (lines.size() == maxLines - 1) {
            lines << metrics.elidedText(flat.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
            break;
        }
        lines << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

class FaceBuilder {
public:
    explicit FaceBuilder(const QPaintDevice* device) : m_device(measuringDevice(device)) {}

    // The box starts at the origin with the full width given and a height of line count times line
    // height; the caller moves it into place. Blank content still yields an entry, with no lines.
    Text text(Field field, const QString& content, const Style& style, double width, Qt::Alignment alignment, int maxLines = 1) const
    {
        const QFont font = fontFor(style, m_device);
        const QStringList lines = fitLines(content, font, m_device, width, maxLines);
        return {field, lines, QRectF(0, 0, width, lines.size() * lineHeight(font)), font, style.colour, alignment | Qt::AlignAbsolute};
    }
    double lineHeight(const QFont& font) const { return QFontMetricsF(font, const_cast<QPaintDevice*>(m_device)).height(); }
    // Rounded up, and callers add one more pixel, so that a fraction lost in rounding does not
    // make elidedText() cut a text that fits.
    double advance(const QString& content, const Style& style) const
    {
        return std::ceil(QFontMetricsF(fontFor(style, m_device), const_cast<QPaintDevice*>(m_device)).horizontalAdvance(content.simplified()));
    }

private:
    // Not owned; it must outlive the builder.
    const QPaintDevice* m_device;
};

// Texts one under the other from the top, or ending at the bottom.
void stackDown(QList<Text*> column, double left, double top)
{
    for (Text* t : column) {
        t->box.moveTopLeft({left, top});
        // A blank text takes neither room nor gap, so the next one moves up. From top 14, a box 20
        // high puts the following one at 14 + 20 + 2 = 36.
        if (!t->lines.isEmpty())
            top += t->box.height() + kGap;
    }
}
// Walks the list from its end, so callers still pass it in reading order. With phone and address,
// the address rests on the bottom and the phone stands above it; if the address is blank, the
// phone drops to the bottom.
void stackUp(QList<Text*> column, double left, double bottom)
{
    for (auto it = column.rbegin(); it != column.rend(); ++it) {
        Text* t = *it;
        t->box.moveBottomLeft({left, bottom});
        if (!t->lines.isEmpty())
            bottom -= t->box.height() + kGap;
    }
}
void centreVertically(Text& t, double left, double middle)
{
    t.box.moveTopLeft({left, middle - t.box.height() / 2});
}

} // namespace

// The pointer leads into texts, so it holds only while that list is unchanged. A blank field is
// still found, with no lines; null means the layout has no such field, such as the brand outside
// the shared layout.
const BusinessCardFace::Text* BusinessCardFace::find(Field field) const
{
    for (const Text& t : texts)
        if (t.field == field)
            return &t;
    return nullptr;
}

BusinessCardFace BusinessCardCanvas::layoutFace(const QSizeF& size, const BusinessCardTemplate& design,
                                                const BusinessCardTexts& texts, const QPaintDevice* device)
{
    const FaceBuilder b(device);
    // The area inside the margin, against which the texts below are placed.
    const QRectF c = QRectF(QPointF(0, 0), size).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    BusinessCardFace face;
    const auto add = [&](Text t) { face.texts.append(std::move(t)); };

    switch (design.layout()) {
    case BusinessCardLayout::centred: {
        Text shop = b.text(Field::shopName, texts.shopName.toLower(), {17, QFont::Bold, false, 0.5, argb(0xFFFBBF24)}, c.width(), Qt::AlignHCenter);
        Text category = b.text(Field::category, texts.category, {10, QFont::Normal, true, 0, argb(0xFFFFFFFF, 0.70)}, c.width(), Qt::AlignHCenter);
        Text owner = b.text(Field::ownerName, texts.ownerName, {16, QFont::Black, false, 1.0, argb(0xFFFFFFFF)}, c.width(), Qt::AlignHCenter);
        Text phone = b.text(Field::phone, texts.phone, {11, QFont::Bold, false, 0, argb(0xFFFDE68A)}, c.width(), Qt::AlignHCenter);
        Text address = b.text(Field::address, texts.address, {8.5, QFont::Normal, false, 0, argb(0xFFFFFFFF, 0.60)}, c.width(), Qt::AlignHCenter, 2);
        stackDown({&shop, &category}, c.left(), c.top());
        centreVertically(owner, c.left(), c.center().y());
        stackUp({&phone, &address}, c.left(), c.bottom());
        for (Text* t : {&shop, &category, &owner, &phone, &address})
            add(*t);
        break;
    }
    case BusinessCardLayout::marble: {
        const Style phoneStyle{11, QFont::Bold, false, 0, argb(0xFF1E293B)};
        // The phone takes the width it needs, up to 45% of the card, and the shop column gets the
        // rest. At 300 wide with a phone of 80, that is 81 for the phone and 300 - 81 - 8 = 211
        // for the column; without a phone the column keeps all 300.
        const double phoneWidth = texts.phone.trimmed().isEmpty() ? 0 : std::min(b.advance(texts.phone, phoneStyle) + 1, c.width() * 0.45);
        const double leftWidth = c.width() - (phoneWidth > 0 ? phoneWidth + kSideGap : 0);
        Text shop = b.text(Field::shopName, texts.shopName.toLower(), {17, QFont::Black, false, 0, argb(0xFF1E293B)}, leftWidth, Qt::AlignLeft);
        Text category = b.text(Field::category, texts.category, {10.5, QFont::Normal, true, 0, argb(0xFF78350F)}, leftWidth, Qt::AlignLeft);
        Text phone = b.text(Field::phone, texts.phone, phoneStyle, phoneWidth, Qt::AlignRight);
        Text owner = b.text(Field::ownerName, texts.ownerName, {17, QFont::Black, false, 1.2, argb(0xFFB45309)}, c.width(), Qt::AlignHCenter);
        Text address = b.text(Field::address, texts.address, {9, QFont::Medium, false, 0, argb(0xFF475569)}, c.width(), Qt::AlignLeft, 2);
        stackDown({&shop, &category}, c.left(), c.top());
        // The phone shares the top band with the shop name, so it is set in the corner by itself
        // instead of being stacked.
        phone.box.moveTopRight(c.topRight());
        centreVertically(owner, c.left(), c.center().y());
        stackUp({&address}, c.left(), c.bottom());
        for (Text* t : {&shop, &category, &phone, &owner, &address})
            add(*t);
        break;
    }
    case BusinessCardLayout::mandala: {
        // The left of the card belongs to the half-mandala.
        const QRectF r(QPointF(std::max(c.left(), 70.0), c.top()), c.bottomRight());
        // The texts are measured against r, not c, so they are elided or wrapped before they reach
        // the mandala.
        Text shop = b.text(Field::shopName, texts.shopName.toLower(), {17, QFont::Bold, false, 0, argb(0xFFFFFFFF)}, r.width(), Qt::AlignRight);
        Text category = b.text(Field::category, texts.category, {10, QFont::Normal, true, 0, argb(0xFFFDE68A)}, r.width(), Qt::AlignRight);
        Text owner = b.text(Field::ownerName, texts.ownerName, {16, QFont::Black, false, 0, argb(0xFFFBBF24)}, r.width(), Qt::AlignRight);
        Text phone = b.text(Field::phone, texts.phone, {11, QFont::Bold, false, 0, argb(0xFFFFFFFF)}, r.width(), Qt::AlignRight);
        Text address = b.text(Field::address, texts.address, {8.5, QFont::Normal, false, 0, argb(0xFF93C5FD)}, r.width(), Qt::AlignRight, 2);
        stackDown({&shop, &category}, r.left(), r.top());
        centreVertically(owner, r.left(), r.center().y());
        stackUp({&phone, &address}, r.left(), r.bottom());
        for (Text* t : {&shop, &category, &owner, &phone, &address})
            add(*t);
        break;
    }
    case BusinessCardLayout::shared: {
        const QColor text = argb(design.textColor);
        const QColor sub = argb(design.subTextColor);
        const QColor accent = argb(design.accentColor);

        constexpr double kChipPadX = 8;
        constexpr double kChipPadY = 3;
        const Style phoneStyle{10.5, QFont::Bold, false, 0, text};
        const bool hasPhone = !texts.phone.trimmed().isEmpty();
        // The text's width plus padding on both sides, at most half the card: a phone of 80 gives
        // 80 + 1 + 16 = 97. The next line takes the padding off again, so a long number is elided
        // inside the chip; the max() there keeps the width from becoming negative without a phone.
        const double chipWidth = hasPhone ? std::min(b.advance(texts.phone, phoneStyle) + 1 + 2 * kChipPadX, c.width() * 0.5) : 0;
        Text phone = b.text(Field::phone, texts.phone, phoneStyle, std::max(0.0, chipWidth - 2 * kChipPadX), Qt::AlignHCenter);
        if (hasPhone) {
            // The chip's height follows from the phone's line height, so the phone is laid out
            // first and moved into the chip afterwards.
            const QRectF chip(c.right() - chipWidth, c.top(), chipWidth, phone.box.height() + 2 * kChipPadY);
            phone.box.moveTopLeft(chip.topLeft() + QPointF(kChipPadX, kChipPadY));
            face.phoneChip = BusinessCardFace::Chip{chip, argb(design.accentColor, 0.15), argb(design.accentColor, 0.30)};
        }
        const double leftWidth = c.width() - (hasPhone ? chipWidth + kSideGap : 0);
        Text shop = b.text(Field::shopName, texts.shopName.toUpper(), {16, QFont::Black, false, 0.5, text}, leftWidth, Qt::AlignLeft);
        Text category = b.text(Field::category, texts.category, {10.5, QFont::Normal, true, 0, sub}, leftWidth, Qt::AlignLeft);
        Text owner = b.text(Field::ownerName, texts.ownerName, {17, QFont::Black, false, 1.0, accent}, c.width(), Qt::AlignHCenter);

        const QString brandName = QStringLiteral("Talvoro");
        const Style brandStyle{8.5, QFont::Normal, false, 0, text};
        const double brandWidth = b.advance(brandName, brandStyle) + 1;
        const double markWidth = kBadgeIcon + 3 + brandWidth;
        Text brand = b.text(Field::brand, brandName, brandStyle, brandWidth, Qt::AlignLeft);
        brand.opacity = 0.65;
        // The bottom right is built from the corner leftwards: the brand is placed first, and the
        // icon's position is then taken from its box.
        brand.box.moveBottomRight(c.bottomRight());
        const QRectF mark(brand.box.left() - 3 - kBadgeIcon, brand.box.center().y() - kBadgeIcon / 2, kBadgeIcon, kBadgeIcon);
        face.verifiedMark = BusinessCardFace::Badge{mark, accent, 0.65};
        // The address shares the bottom band with the icon and brand, so their width is left free.
        // At 300 wide with a brand of 32, the mark is 11 + 3 + 32 = 46 and the address gets 300 -
        // 46 - 8 = 246.
        Text address = b.text(Field::address, texts.address, {9, QFont::Medium, false, 0, sub}, c.width() - markWidth - kSideGap, Qt::AlignLeft, 2);

        stackDown({&shop, &category}, c.left(), c.top());
        centreVertically(owner, c.left(), c.center().y());
        stackUp({&address}, c.left(), c.bottom());
        for (Text* t : {&shop, &category, &phone, &owner, &address, &brand})
            add(*t);
        break;
    }
    }
    return face;
}

void BusinessCardCanvas::paintCard(QPainter& p, const QSizeF& size, const BusinessCardTemplate& design, const BusinessCardTexts& texts)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A card is a picture: it reads left to right in every language.
    p.setLayoutDirection(Qt::LeftToRight);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), size), kCorner, kCorner);
    // Intersecting keeps any clip the caller has already set on the painter.
    p.setClipPath(shape, Qt::IntersectClip);
    // This inner pair undoes whatever the background painter changes, while the clip and hints set
    // above stay in force for the texts.
    p.save();
    businessCardPainterFor(design.id).paint(p, size);
    p.restore();

    // Measured on the device being painted, so font sizes and line breaks fit the screen or the
    // image alike.
    const BusinessCardFace face = layoutFace(size, design, texts, p.device());
    if (face.phoneChip) {
        p.setPen(QPen(face.phoneChip->edge, 1));
        p.setBrush(face.phoneChip->fill);
        p.drawRoundedRect(face.phoneChip->box, 10, 10);
    }
    if (face.verifiedMark) {
        p.setOpacity(face.verifiedMark->opacity);
        paintIcon(p, IconKind::verified, face.verifiedMark->box, face.verifiedMark->colour, Qt::LeftToRight);
        p.setOpacity(1);
    }
    for (const Text& t : face.texts) {
        if (t.lines.isEmpty())
            continue;
        p.setFont(t.font);
        p.setPen(t.colour);
        p.setOpacity(t.opacity);
        // Undoes the multiplication in FaceBuilder::text(). Blank texts were skipped above, so the
        // divisor is never 0.
        const double lineHeight = t.box.height() / t.lines.size();
        // fitLines() has already broken the text, so each line is drawn in a row of its own and is
        // not wrapped again.
        for (int i = 0; i < t.lines.size(); ++i)
            p.drawText(QRectF(t.box.left(), t.box.top() + i * lineHeight, t.box.width(), lineHeight),
                       int(t.alignment | Qt::AlignVCenter | Qt::TextSingleLine), t.lines[i]);
        p.setOpacity(1);
    }
    p.restore();
}

BusinessCardCanvas::BusinessCardCanvas(const BusinessCardTemplate& design, QWidget* parent) : QWidget(parent), m_design(design)
{
    setObjectName("businessCardCanvas");
    setLayoutDirection(Qt::LeftToRight);
    setFixedHeight(kHeight);
    // Nothing is painted outside the rounded corners, so what lies behind the widget shows there.
    setAttribute(Qt::WA_TranslucentBackground);
}

void BusinessCardCanvas::setTexts(const BusinessCardTexts& texts)
{
    if (texts == m_texts)
        return;
    m_texts = texts;
    update();
}

// Paints the card afresh at the given ratio instead of scaling the screen's pixels. The result is
// a null image when the widget has no size, the ratio is not positive or the image cannot be
// allocated.
QImage BusinessCardCanvas::picture(double pixelRatio) const
{
    if (width() <= 0 || height() <= 0 || pixelRatio <= 0)
        return {};
    // Rounded up so no part of a pixel is cut off: 341 wide at a ratio of 1.5 is 511.5 and becomes
    // 512.
    QImage image(int(std::ceil(width() * pixelRatio)), int(std::ceil(height() * pixelRatio)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // Stays at 96 dots per inch whatever the ratio, because fontFor() divides by this value. The
    // enlargement comes from the device pixel ratio alone, so the text keeps its proportion to the
    // card.
    image.setDotsPerMeterX(qRound(kDotsPerMeterAt96Dpi));
    image.setDotsPerMeterY(qRound(kDotsPerMeterAt96Dpi));
    // From here the painter works in the widget's logical units, which is why paintCard() is given
    // size() and not the image's pixel size.
    image.setDevicePixelRatio(pixelRatio);
    // A new QImage holds undefined pixels, and the corners outside the card are never painted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintCard(p, size(), m_design, m_texts);
    // Ended here because the painter would otherwise still be active on the image when it is
    // returned.
    p.end();
    return image;
}

void BusinessCardCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintCard(p, size(), m_design, m_texts);
}

} // namespace tv

#include "moc_business_card_canvas.cpp"
