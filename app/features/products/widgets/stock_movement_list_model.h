#pragma once
// The rows of the stock book's movement list: one stock movement each, newest first, its text
// made only when the row is drawn, the movements read by position where their publisher holds
// them (neither copied nor shared), so a history of many thousands lists at once.
#include "core/utils/positions_in_list.h"
#include "features/products/models/stock_movement.h"

#include <QtCore/QAbstractListModel>
#include <QtWidgets/QStyledItemDelegate>

#include <functional>

namespace tv {

class StockMovementListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The list as its publisher holds it now.
    using Source = PositionsInList<StockMovement>::Source;
    // The name the catalogue gives a product id, empty when it has none.
    using ProductName = std::function<QString(const QString& productId)>;

    using QAbstractListModel::QAbstractListModel;

    // The movement of a row, or none while it is not held (a stretch of a longer history).
    using RowAt = std::function<const StockMovement*(int row)>;

    // Every movement of the source's list, in its order; set again whenever that list changes.
    void setRows(Source source, qsizetype count, ProductName productName);
    // count rows, each as `at` holds it when drawn; the same count again redraws the rows in place,
    // so the view keeps where it is scrolled to.
    void setRows(RowAt at, qsizetype count, ProductName productName = {});
    // The movement of the row, or none when the row is not listed.
    const StockMovement* movementAt(int row) const { return row >= 0 && row < m_count && m_at ? m_at(row) : nullptr; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: the row text; foreground: green in, red out; user role: the movement id.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // "↓ Sugar 1kg   +4 Stock In", then the notes when there are any, then "manual  ·  17 Dec  09:30 AM".
    static QString rowText(const StockMovement& movement, const QString& productName);

private:
    RowAt m_at;
    qsizetype m_count = 0;
    ProductName m_productName;
};

// Every movement row as tall as one with notes, so the view measures one row, not each of many
// thousands, and no row is cut short.
class StockMovementRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kLines = 3;
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace tv
