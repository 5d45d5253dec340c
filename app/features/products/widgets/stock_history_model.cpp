/*
 * Lists stock movements through a callback and paints them as four columns. setRows stores the
 * callback, the row count and the time; from then on each text is made by asking the callback for
 * the row's movement, so whatever it reads from must stay alive until it is replaced. The delegate
 * reads only the model's roles and lays the columns out from the leading edge in either direction.
 */
#include "stock_history_model.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/row_text_painter.h"
#include "core/widgets/scaled_font.h"
#include "features/products/services/stock_desk_lines.h"

#include <QtGui/QPainter>

namespace tv {

namespace {
const QColor kIn(0x16, 0xA3, 0x4A);
const QColor kOut(0xDC, 0x26, 0x26);
const QString kNone = QStringLiteral("-");
} // namespace

void StockHistoryModel::setRows(RowAt at, int count, QDateTime now)
{
    // Two empty lists in a row take the reset instead, as there is no first or last index to name
    // in dataChanged.
    if (count == m_count && count > 0) {
        m_at = std::move(at);
        m_now = std::move(now);
        emit dataChanged(index(0), index(count - 1));
        return;
    }
    beginResetModel();
    m_at = std::move(at);
    m_count = count;
    m_now = std::move(now);
    endResetModel();
}

// Rows whose movement is not held are skipped, so the result can be shorter than the row count and
// a position in it need not be the row number.
QList<StockMovement> StockHistoryModel::movements() const
{
    QList<StockMovement> out;
    for (int row = 0; row < m_count; ++row)
        if (const StockMovement* m = at(row))
            out.append(*m);
    return out;
}

int StockHistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant StockHistoryModel::data(const QModelIndex& index, int role) const
{
    const StockMovement* listed = index.isValid() ? at(index.row()) : nullptr;
    if (!listed)
        return {};
    const StockMovement& m = *listed;
    const bool in = m.direction == StockDirection::stockIn;
    switch (role) {
    case TimeRole:
        return stock_desk::movementTime(m, m_now);
    case NotesRole:
    case Qt::AccessibleTextRole:
        return stock_desk::movementNotes(m);
    case InRole:
        // One of the two columns has the quantity and the other a dash. A direction other than
        // stockIn counts as out.
        return in ? stock_desk::movementQuantity(m) : kNone;
    case OutRole:
        return in ? kNone : stock_desk::movementQuantity(m);
    case IsInRole:
        return in;
    case Qt::DisplayRole:
        return QStringList{data(index, TimeRole).toString(), data(index, NotesRole).toString(), data(index, InRole).toString(),
                           data(index, OutRole).toString()}
            .join(QStringLiteral(" | "));
    default:
        return {};
    }
}

QSize StockHistoryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), kRowHeight};
}

void StockHistoryRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ThemeColors& c = KitTheme::colors();
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRectF r = option.rect;
    p->save();
    QColor shade = index.row() % 2 == 0 ? c.card : c.fieldFill;
    p->fillRect(r, shade);
    const QRectF inner = r.adjusted(12, 0, -12, 0);
    // 11 is the sum of kColumnWeights (3 + 4 + 2 + 2) and has to change with them. A row 354 wide
    // leaves 330 inside the margins, so a unit is 30 and the columns take 90, 120, 60 and 60.
    const double unit = inner.width() / 11.0;
    const Qt::Alignment lead = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
    const Qt::Alignment trail = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;
    // The columns in reading order, each placed from the leading edge.
    double offset = 0;
    QRectF boxes[4];
    for (int i = 0; i < 4; ++i) {
        const double width = unit * kColumnWeights[i];
        boxes[i] = rtl ? QRectF(inner.right() - offset - width, inner.top(), width - 6, inner.height())
                       : QRectF(inner.left() + offset, inner.top(), width - 6, inner.height());
        // The 6 pixel gap belongs at a column's trailing end, which is its left side here. In the
        // row 354 wide the first box moves from 252–336 to 258–342, flush with the inner edge.
        if (rtl)
            boxes[i].translate(6, 0);
        offset += width;
    }
    const QFont small = scaledFont(option.font, 0.85);
    p->setFont(small);
    p->setPen(c.bodyMedium);
    // The time keeps its left-to-right order even in a right-to-left row; the alignment alone
    // moves it to the leading side.
    row_text::paintLeftToRight(*p, boxes[0], lead, index.data(StockHistoryModel::TimeRole).toString());
    p->setFont(option.font);
    p->setPen(c.bodyLarge);
    row_text::paintWords(*p, boxes[1], lead, index.data(StockHistoryModel::NotesRole).toString(), option.direction);
    QFont bold = option.font;
    bold.setBold(true);
    p->setFont(bold);
    const bool in = index.data(StockHistoryModel::IsInRole).toBool();
    // Colour goes to the column that has the quantity, and the dash stays in the muted text
    // colour.
    p->setPen(in ? kIn : c.bodyMedium);
    row_text::paintWords(*p, boxes[2], trail, index.data(StockHistoryModel::InRole).toString(), option.direction);
    p->setPen(in ? c.bodyMedium : kOut);
    row_text::paintWords(*p, boxes[3], trail, index.data(StockHistoryModel::OutRole).toString(), option.direction);
    p->restore();
}

} // namespace tv

#include "moc_stock_history_model.cpp"
