/*
 * Paints a catalogue tile from the roles of its index, from the initial and the mark down to the
 * price and the stock chip. Places are worked out left to right and mirrored through
 * QStyle::visualRect or the alignment, so both reading directions share one set of numbers. The
 * cell given to setTileCell serves sizeHint, while paint works from the rect the view passes and
 * leaves the gap between tiles free at its right and bottom.
 */
#include "new_bill_catalog_delegate.h"

#include "new_bill_catalog_model.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/scaled_font.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>

namespace tv {

namespace {

const QColor kNewBillRed(0xDC, 0x26, 0x26);
const QColor kNewBillAmber(0xD9, 0x77, 0x06);
const QColor kNewBillGreen(0x16, 0xA3, 0x4A);

// The level arrives as a plain int. Missing index data becomes 0 through toInt(), which is empty
// and so red, while a number outside the enum ends up green.
QColor stockColour(int level)
{
    switch (NewBillTileTexts::StockLevel(level)) {
    case NewBillTileTexts::StockLevel::empty:
        return kNewBillRed;
    case NewBillTileTexts::StockLevel::low:
        return kNewBillAmber;
    case NewBillTileTexts::StockLevel::fine:
        break;
    }
    return kNewBillGreen;
}

// A rounded pill with its text, placed from the lead or the trailing edge of the line.
QRect drawPill(QPainter& p, const QRect& line, const QString& text, const QColor& ground, const QColor& ink, bool trailing,
               Qt::LayoutDirection direction)
{
    // Seven pixels of padding go on each side: a 26 pixel text gets a 40 pixel pill, which at the
    // trailing end of a line from 0 to 99 covers 60 to 99. A longer text is held to the line's
    // width and elided.
    const int width = qMin(line.width(), p.fontMetrics().horizontalAdvance(text) + 14);
    const QRect ltr = trailing ? QRect(line.right() - width + 1, line.top(), width, line.height()) : QRect(line.left(), line.top(), width, line.height());
    const QRect pill = QStyle::visualRect(direction, line, ltr);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(pill, line.height() / 2.0, line.height() / 2.0);
    p.setPen(ink);
    p.drawText(pill, Qt::AlignCenter, p.fontMetrics().elidedText(text, Qt::ElideRight, pill.width() - 6));
    return pill;
}

} // namespace

NewBillCatalogDelegate::NewBillCatalogDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QSize NewBillCatalogDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Until a cell has been set, m_cell is the invalid default QSize, and the largest tile with
    // its gap, 225 by 186, stands in.
    if (m_cell.isValid())
        return m_cell;
    return QSize(kTileMaxWidth + kTileGap, kTileHeight + kTileGap);
}

void NewBillCatalogDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QPainter& p = *painter;
    // The view uses the same painter for one tile after another, so pen, brush, font and hints
    // must be put back by the restore() at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& colors = KitTheme::colors();
    const bool onBill = index.data(NewBillCatalogModel::onBillRole).toBool();
    const QRect box = option.rect.adjusted(0, 0, -kTileGap, -kTileGap);
    const bool focused = option.state & QStyle::State_HasFocus;
    p.setPen(QPen(onBill || focused ? colors.primary : colors.fieldBorder, onBill ? 2.5 : 1));
    p.setBrush(colors.card);
    p.drawRoundedRect(QRectF(box).adjusted(1, 1, -1, -1), 10, 10);

    const Qt::LayoutDirection direction = option.direction;
    const Qt::Alignment lead = Qt::AlignVCenter | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    const QRect inner = box.adjusted(10, 10, -10, -10);
    const QString name = index.data(Qt::DisplayRole).toString();

    // The initial and the mark.
    const QRect top(inner.left(), inner.top(), inner.width(), 32);
    const QRect circle = QStyle::visualRect(direction, top, QRect(top.left(), top.top(), 32, 32));
    p.setPen(Qt::NoPen);
    QColor ground = colors.primary;
    ground.setAlpha(40);
    p.setBrush(ground);
    p.drawEllipse(circle);
    QFont bold = option.font;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(colors.primary);
    p.drawText(circle, Qt::AlignCenter, name.isEmpty() ? QStringLiteral("P") : name.left(1).toUpper());
    const QString mark = index.data(NewBillCatalogModel::markRole).toString();
    if (!mark.isEmpty()) {
        // The 40 clears the 32 pixel circle and 8 of space. The strip is mirrored here, and
        // drawPill then mirrors the pill inside it.
        const QRect markLine(top.left() + 40, top.top() + 5, top.width() - 40, 22);
        drawPill(p, QStyle::visualRect(direction, top, markLine), mark, onBill ? colors.primary : colors.fieldFill,
                 onBill ? colors.onPrimary : colors.bodyMedium, true, direction);
    }

    // The name in two lines at most, then the alternative name and the barcode.
    int y = top.bottom() + 8;
    const QFontMetrics boldMetrics(bold);
    const QRect nameBox(inner.left(), y, inner.width(), boldMetrics.height() * 2);
    p.setPen(colors.onSurface);
    // Word wrap leaves unused room at the end of the first line, so the text is elided to two
    // widths less two average characters: 376 pixels for a box of 195 and characters of 7.
    const QString shownName = boldMetrics.elidedText(name, Qt::ElideRight, nameBox.width() * 2 - boldMetrics.averageCharWidth() * 2);
    p.drawText(nameBox, Qt::TextWordWrap | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, shownName);
    y = nameBox.bottom() + 2;
    p.setFont(option.font);
    p.setPen(colors.bodyMedium);
    // y moves on only for a line that is drawn, so the barcode moves up when there is no
    // alternative name.
    for (const int role : {int(NewBillCatalogModel::altNameRole), int(NewBillCatalogModel::barcodeRole)}) {
        const QString line = index.data(role).toString();
        if (line.isEmpty())
            continue;
        const QRect lineBox(inner.left(), y, inner.width(), option.fontMetrics.height());
        p.drawText(lineBox, lead, option.fontMetrics.elidedText(line, Qt::ElideRight, lineBox.width()));
        y = lineBox.bottom() + 1;
    }

    // The price and the stock chip on the bottom line.
    const QRect bottom(inner.left(), inner.bottom() - 23, inner.width(), 24);
    const QString stock = index.data(NewBillCatalogModel::stockRole).toString();
    const QColor chip = stockColour(index.data(NewBillCatalogModel::stockLevelRole).toInt());
    QFont small = option.font;
    small = scaledFont(small, 0.9);
    // drawPill measures with the painter's current font, so the small one must be set before the
    // call.
    p.setFont(small);
    const QRect chipRect = drawPill(p, bottom, stock, chip.lighter(185), chip.darker(130), true, direction);
    p.setFont(bold);
    p.setPen(colors.primary);
    QRect priceBox = bottom;
    // The price gets what the chip leaves, less 6 pixels, so a long stock text shortens the price
    // instead of running into it.
    if (direction == Qt::RightToLeft)
        priceBox.setLeft(chipRect.right() + 6);
    else
        priceBox.setRight(chipRect.left() - 6);
    p.drawText(priceBox, lead, boldMetrics.elidedText(index.data(NewBillCatalogModel::priceRole).toString(), Qt::ElideRight, priceBox.width()));
    p.restore();
}

} // namespace tv

#include "moc_new_bill_catalog_delegate.cpp"
