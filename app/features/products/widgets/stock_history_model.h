#pragma once
// The stock movement rows of the product the desktop stock view shows: when, what for, and the
// quantity in the IN or the OUT column. Built lazily like the product list, the movements held as
// positions in the movement store's list; the delegate paints the columns in widths 3 : 4 : 2 : 2
// with alternating shades.
#include "core/utils/positions_in_list.h"
#include "features/products/models/stock_movement.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QDateTime>
#include <QtWidgets/QStyledItemDelegate>

namespace tv {

class StockHistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { TimeRole = Qt::UserRole + 1, NotesRole, InRole, OutRole, IsInRole };

    using QAbstractListModel::QAbstractListModel;

    // now: what a movement without a time shows.
    void setRows(PositionsInList<StockMovement> rows, QDateTime now);
    // Copies of the listed movements, in their order.
    QList<StockMovement> movements() const { return m_rows.values(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: the four columns joined by " | ".
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    PositionsInList<StockMovement> m_rows;
    QDateTime m_now;
};

class StockHistoryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;
    // The share of the row each column takes, in the reading order.
    static constexpr int kColumnWeights[] = {3, 4, 2, 2};
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace tv
