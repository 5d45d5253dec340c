/*
 * Lists stock movements as texts of a few lines, coloured by direction. Both setRows forms end in
 * the same state, a function from row to movement with a count and a name lookup: the one taking a
 * source wraps it in a position reader and hands that to the other. data settles the product name
 * and leaves the wording to rowText, and the delegate counts the lines of that same text to pad
 * short rows.
 */
#include "stock_movement_list_model.h"

#include "features/products/services/stock_movement_note.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtGui/QColor>
#include <QtGui/QFontMetrics>

#include <cmath>
#include <numeric>

namespace tv {

namespace {
const QColor kStockIn(0x1B, 0x7A, 0x3A);
const QColor kStockOut(0xDC, 0x26, 0x26);
} // namespace

void StockMovementListModel::setRows(Source source, qsizetype count, ProductName productName)
{
    QList<int> rows(count);
    // Every position in order, so row n is entry n of the source's list: a count of 3 gives 0, 1,
    // 2.
    std::iota(rows.begin(), rows.end(), 0);
    // std::function needs a callable it can copy; through the shared pointer all copies use one
    // reader, which lives as long as the last of them.
    auto held = std::make_shared<PositionsInList<StockMovement>>(std::move(source), std::move(rows));
    setRows([held](int row) { return held->at(row); }, count, std::move(productName));
}

void StockMovementListModel::setRows(RowAt at, qsizetype count, ProductName productName)
{
    if (count == m_count && count > 0) {
        m_at = std::move(at);
        m_productName = std::move(productName);
        emit dataChanged(index(0), index(int(count) - 1));
        return;
    }
    beginResetModel();
    m_at = std::move(at);
    m_count = count;
    m_productName = std::move(productName);
    endResetModel();
}

int StockMovementListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_count);
}

QVariant StockMovementListModel::data(const QModelIndex& index, int role) const
{
    const StockMovement* listed = index.isValid() ? movementAt(index.row()) : nullptr;
    if (!listed)
        return {};
    const StockMovement& m = *listed;
    switch (role) {
    case Qt::DisplayRole: {
        // Rows stored here carry no product name; the catalogue knows it.
        QString name = m.productName.value_or(QString());
        // The lookup may be unset, as the other setRows defaults it to none, and calling an empty
        // std::function throws.
        if (name.isEmpty() && m_productName)
            name = m_productName(m.productId);
        return rowText(m, name);
    }
    case Qt::ForegroundRole:
        return m.direction == StockDirection::stockIn ? kStockIn : kStockOut;
    case Qt::UserRole:
        return m.id;
    default:
        return {};
    }
}

QString StockMovementListModel::rowText(const StockMovement& m, const QString& productName)
{
    const bool in = m.direction == StockDirection::stockIn;
    const QString name = productName.isEmpty() ? translate(QStringLiteral("Unknown")) : productName;
    // The arrow and the sign come from the direction, and the quantity loses its fraction: 4.75
    // coming in reads +4.
    QString text = (in ? QStringLiteral("\u2193 ") : QStringLiteral("\u2191 ")) + name + QStringLiteral("   ") + (in ? u'+' : u'-')
                   + QString::number(qint64(std::trunc(m.quantity))) + u' '
                   + translate(in ? QStringLiteral("Stock In") : QStringLiteral("Stock Out"));
    if (const std::optional<QString> note = stockNoteText(m, shownLocale()); note && !note->isEmpty())
        text += u'\n' + *note;
    text += u'\n' + translate(toText(m.referenceType));
    // Converted to local time but always with English month names, whatever language the rest of
    // the row is in. Without a time the line ends at the reference type.
    if (m.movedAt)
        text += QStringLiteral("  \u00B7  ") + QLocale(QLocale::English).toString(m.movedAt->toLocalTime(), QStringLiteral("dd MMM  hh:mm AP"));
    return text;
}

QSize StockMovementRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int lines = int(index.data(Qt::DisplayRole).toString().count(u'\n')) + 1;
    // A movement without notes has two lines and gains one line spacing; a text of three lines or
    // more keeps the height the base class gave it.
    if (lines < kLines)
        size.setHeight(size.height() + (kLines - lines) * QFontMetrics(option.font).lineSpacing());
    return size;
}

} // namespace tv

#include "moc_stock_movement_list_model.cpp"
