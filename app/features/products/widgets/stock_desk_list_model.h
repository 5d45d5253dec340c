#pragma once
// The product rows of the desktop stock view: the product's initial, its name and selling price,
// and its stock with "Low Stock" or "In Stock". A row's text is made only when it is drawn, and
// the rows are those of a stock page (blank while their stretch is read), so a catalogue of many
// thousands lists at once; the delegate paints it.
#include "features/products/models/product_model.h"

#include <QtCore/QAbstractListModel>
#include <QtWidgets/QStyledItemDelegate>

namespace tv {

class StockBookPageNotifier;

class StockDeskListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { SelectedRole = Qt::UserRole + 1, IdRole, NameRole, PriceRole, StockRole, StateRole, LowRole };

    using QAbstractListModel::QAbstractListModel;

    // The rows are the page's, set again whenever it publishes: the same page with as many rows
    // repaints them in place, so the list keeps its place while the stretch moves. None: no rows.
    void setPage(const StockBookPageNotifier* page, QString currencySymbol, QString selectedId);
    // Repaints the rows for a new selection without rebuilding the list.
    void setSelectedId(const QString& id);
    // The product of the row, or none when the row is not listed or not read yet.
    const ProductModel* productAt(int row) const;
    // Copies of the products read, in their order.
    QList<ProductModel> products() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: the row's lines joined by new lines, as read aloud and by tests.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const StockBookPageNotifier* m_page = nullptr;
    int m_count = 0;
    QString m_symbol;
    QString m_selected;
};

// Paints a product row: initial in a circle, name over price on the leading side, stock over its
// state on the trailing side; the selected row tinted with an accent bar on its leading edge.
class StockDeskRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace tv
