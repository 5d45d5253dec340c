#pragma once
// The stock movement rows of the product the desktop stock view shows: when, what for, and the
// quantity in the IN or the OUT column. Built lazily like the product list, each movement read
// where its publisher holds it when drawn (a stretch of the history); the delegate paints the columns in widths 3 : 4 : 2 : 2
// with alternating shades.
#include "features/products/models/stock_movement.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QDateTime>
#include <QtWidgets/QStyledItemDelegate>

#include <functional>

namespace tv {

class StockHistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { TimeRole = Qt::UserRole + 1, NotesRole, InRole, OutRole, IsInRole };

    using QAbstractListModel::QAbstractListModel;

    // The movement of a row, or none while it is not held.
    using RowAt = std::function<const StockMovement*(int row)>;

    // count rows, each as `at` holds it when drawn; now: what a movement without a time shows. The
    // same count again redraws the rows in place, so the view keeps where it is scrolled to.
    void setRows(RowAt at, int count, QDateTime now);
    // Copies of the held movements, in their order.
    QList<StockMovement> movements() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: the four columns joined by " | ".
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const StockMovement* at(int row) const { return row >= 0 && row < m_count && m_at ? m_at(row) : nullptr; }

    RowAt m_at;
    int m_count = 0;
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
