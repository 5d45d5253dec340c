/*
 * Paints a product either as a tile or, in compact mode, as a one-line card with title and
 * subtitle. paint() picks the form, and both read their texts and the basket quantity from the
 * model's roles at that moment. The item rectangle includes the gap to its neighbours: sizeHint
 * adds it, and the painting and addButtonRect take it off again, so these must change together.
 */
#include "sale_product_delegate.h"

#include "sale_product_model.h"

#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scaled_font.h"
#include "l10n/translate.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmapCache>
#include <QtWidgets/QApplication>

namespace tv {

namespace {

// The green of a highlighted outline, the tile's badge and the tile button of a product already in
// the basket.
const QColor kAdded(0x16, 0xA3, 0x4A);

// A picture the product names on this PC; none for an address the counter does not fetch.
QPixmap localPicture(const QString& address)
{
    if (address.isEmpty() || address.contains(QStringLiteral("://")))
        return {};
    QPixmap picture;
    // Only a successful load is cached. A missing file yields a null picture and is tried again at
    // the next paint.
    if (!QPixmapCache::find(address, &picture) && picture.load(address))
        QPixmapCache::insert(address, picture);
    return picture;
}

void drawCard(QPainter& p, const QRectF& box, bool highlighted, const ThemeColors& colors)
{
    p.setPen(QPen(highlighted ? kAdded : colors.fieldBorder, highlighted ? 2 : 1));
    p.setBrush(colors.card);
    p.drawRoundedRect(box, 10, 10);
}

} // namespace

SaleProductDelegate::SaleProductDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// For a compact item whose inner area runs from x 0 to 299, the button covers 223 to 290 and is
// centred in height. A tile's button spans the width less 8 on each side, near the bottom.
// visualRect mirrors the result for right-to-left, which moves the compact button to the left end.
QRect SaleProductDelegate::addButtonRect(const QRect& item, bool compact, Qt::LayoutDirection direction)
{
    const QRect inner = item.adjusted(0, 0, compact ? 0 : -kTileGap, compact ? -kRowGap : -kTileGap);
    QRect button;
    if (compact)
        button = QRect(inner.right() - 76, inner.center().y() - 16, 68, 32);
    else
        button = QRect(inner.left() + 8, inner.bottom() - 38, inner.width() - 16, 30);
    return QStyle::visualRect(direction, inner, button);
}

QSize SaleProductDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    if (m_compact)
        return QSize(option.rect.width(), kRowHeight + kRowGap);
    // A valid m_cell decides the tile's size; the fallback derives the height from the greatest
    // width and the aspect, then adds the gap to both.
    if (m_cell.isValid())
        return m_cell;
    return QSize(kTileMaxWidth + kTileGap, int(kTileMaxWidth / kTileAspect) + kTileGap);
}

void SaleProductDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view hands the same painter on to other items, so the pens, fonts and hints set here
    // must not leak out.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_compact)
        paintRow(*painter, option, index);
    else
        paintTile(*painter, option, index);
    painter->restore();
}

// Works from top to bottom: card, picture or initial, badge, name, the line of price and stock,
// then the button. Each text line is placed from the bottom of the part above it.
void SaleProductDelegate::paintTile(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ThemeColors& colors = KitTheme::colors();
    const QRect box = option.rect.adjusted(0, 0, -kTileGap, -kTileGap);
    const double in = index.data(SaleProductModel::inBasketRole).toDouble();
    // Keyboard focus draws the same thick green outline as a product in the basket.
    drawCard(p, box, in > 0 || (option.state & QStyle::State_HasFocus), colors);
    // The add entry has no product behind it, so it gets the card and a large plus and skips the
    // rest.
    if (index.data(SaleProductModel::isAddEntryRole).toBool()) {
        QFont big = option.font;
        big = scaledFont(big, 3.5);
        p.setFont(big);
        p.setPen(colors.primary);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("+"));
        return;
    }
    const QString name = index.data(Qt::DisplayRole).toString();
    // The picture area takes two fifths of the card: 80 of a height of 200.
    const QRect picture(box.left() + 8, box.top() + 8, box.width() - 16, box.height() * 2 / 5);
    const QPixmap image = localPicture(index.data(SaleProductModel::imageUrlRole).toString());
    if (!image.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(picture, 8, 8);
        p.save();
        p.setClipPath(clip);
        // The image is scaled to cover the area, then its middle is cut out. A 400 by 400 image
        // for an area of 160 by 80 becomes 160 by 160 and loses 40 at the top and at the bottom.
        const QPixmap filled = image.scaled(picture.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawPixmap(picture, filled, QRect(QPoint((filled.width() - picture.width()) / 2, (filled.height() - picture.height()) / 2), picture.size()));
        // Lifts the rounded clip, which would otherwise cut away the texts and the button below
        // the picture.
        p.restore();
    } else {
        // Without a picture, the largest circle that fits the area carries the first letter of the
        // name, or "P" when the name is empty.
        const int side = qMin(picture.width(), picture.height());
        const QRect circle(picture.center().x() - side / 2, picture.center().y() - side / 2, side, side);
        p.setPen(Qt::NoPen);
        p.setBrush(colors.primary.lighter(170));
        p.drawEllipse(circle);
        QFont initial = option.font;
        initial.setBold(true);
        initial = scaledFont(initial, 2);
        p.setFont(initial);
        p.setPen(colors.primary);
        p.drawText(circle, Qt::AlignCenter, name.isEmpty() ? QStringLiteral("P") : name.left(1).toUpper());
    }
    const QString mark = index.data(SaleProductModel::tileMarkRole).toString();
    if (!mark.isEmpty()) {
        QFont small = option.font;
        small.setBold(true);
        p.setFont(small);
        // Measured after the bold font is set, so the badge fits its text, with 6 to spare on each
        // side. It is drawn after the picture in order to lie on top of it.
        const int width = p.fontMetrics().horizontalAdvance(mark) + 12;
        const QRect badge = QStyle::visualRect(option.direction, box, QRect(box.right() - width - 4, box.top() + 4, width, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(kAdded);
        p.drawRoundedRect(badge, 11, 11);
        p.setPen(Qt::white);
        p.drawText(badge, Qt::AlignCenter, mark);
    }
    const Qt::Alignment lead = Qt::AlignVCenter | (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    int y = picture.bottom() + 6;
    const QRect line(box.left() + 8, y, box.width() - 16, option.fontMetrics.height());
    QFont bold = option.font;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(colors.onSurface);
    // Measured with the bold font that draws it; the regular font's metrics would cut a long name
    // too late.
    p.drawText(line, lead, QFontMetrics(bold).elidedText(name, Qt::ElideRight, line.width()));
    p.setFont(option.font);
    y = line.bottom() + 4;
    const QRect priceLine(line.left(), y, line.width(), option.fontMetrics.height());
    p.setPen(colors.primary);
    p.drawText(priceLine, lead, index.data(SaleProductModel::tilePriceRole).toString());
    const QString stock = index.data(SaleProductModel::tileStockRole).toString();
    if (!stock.isEmpty()) {
        p.setPen(colors.bodyMedium);
        const Qt::Alignment trail = Qt::AlignVCenter | (option.direction == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight);
        // Stock shares the price's rectangle and is aligned to the opposite end.
        p.drawText(priceLine, trail, stock);
    }
    // Takes the full item rectangle, not box, because addButtonRect removes the gap itself.
    const QRect button = addButtonRect(option.rect, false, option.direction);
    p.setPen(Qt::NoPen);
    p.setBrush(in > 0 ? kAdded : colors.primary);
    p.drawRoundedRect(button, 8, 8);
    p.setPen(Qt::white);
    QFont label = option.font;
    label.setBold(true);
    label = scaledFont(label, 0.9);
    p.setFont(label);
    p.drawText(button, Qt::AlignCenter, QFontMetrics(label).elidedText(index.data(SaleProductModel::tileButtonRole).toString(), Qt::ElideRight, button.width() - 4));
}

void SaleProductDelegate::paintRow(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ThemeColors& colors = KitTheme::colors();
    const QRect box = option.rect.adjusted(0, 0, -1, -kRowGap);
    const double in = index.data(SaleProductModel::inBasketRole).toDouble();
    drawCard(p, box, in > 0 || (option.state & QStyle::State_HasFocus), colors);
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRect button = addButtonRect(option.rect, true, option.direction);
    // The text gives way to the button on whichever side it stands. With an item 300 wide from x
    // 0, left to right, the button begins at 223 and the text runs from 12 to 215.
    QRect text = box.adjusted(12, 6, -12, -6);
    if (rtl)
        text.setLeft(button.right() + 8);
    else
        text.setRight(button.left() - 8);
    const Qt::Alignment lead = Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const bool add = index.data(SaleProductModel::isAddEntryRole).toBool();
    QFont bold = option.font;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(add ? colors.primary : colors.onSurface);
    const QString title = index.data(SaleProductModel::rowTitleRole).toString();
    if (add) {
        // The add entry shows no button, so its title is centred over the whole card instead of
        // the narrowed text area.
        p.drawText(box.adjusted(12, 0, -12, 0), Qt::AlignCenter, QStringLiteral("+  ") + title);
        return;
    }
    // Title and subtitle share the height: of 44, each gets 22.
    const QRect top(text.left(), text.top(), text.width(), text.height() / 2);
    const QRect bottom(text.left(), top.bottom(), text.width(), text.height() - top.height());
    p.drawText(top, lead, QFontMetrics(bold).elidedText(title, Qt::ElideRight, top.width()));
    p.setFont(option.font);
    p.setPen(colors.bodyMedium);
    p.drawText(bottom, lead, option.fontMetrics.elidedText(index.data(SaleProductModel::rowSubtitleRole).toString(), Qt::ElideRight, bottom.width()));
    p.setPen(Qt::NoPen);
    p.setBrush(colors.primary);
    p.drawRoundedRect(button, 8, 8);
    p.setPen(Qt::white);
    // The subtitle switched to the regular font, so bold is set again for the button. Its caption
    // is fixed here, unlike the tile's, which comes from the model.
    p.setFont(bold);
    p.drawText(button, Qt::AlignCenter, translate(QStringLiteral("+ Add")));
}

} // namespace tv

#include "moc_sale_product_delegate.cpp"
