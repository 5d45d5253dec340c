#pragma once
// Paints the tiles of the new bill's catalogue, each only when it is in sight: the initial, the
// bill's units or the variations' count, the name, the alternative name and barcode, the price
// and the stock chip (red when empty, amber when low, green otherwise).
#include <QtWidgets/QStyledItemDelegate>

namespace tv {

class NewBillCatalogDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kTileMaxWidth = 215;
    static constexpr int kTileGap = 10;
    static constexpr int kTileHeight = 176;

    explicit NewBillCatalogDelegate(QObject* parent = nullptr);

    // The grid's cell: a tile is painted in it, so tiles never reach into their neighbours.
    void setTileCell(QSize cell) { m_cell = cell; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QSize m_cell;
};

} // namespace tv
