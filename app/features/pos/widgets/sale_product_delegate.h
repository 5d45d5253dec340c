#pragma once
// Paints the counter's product area: tiles of the grid or rows of the compact list, each only
// when it is in sight, and says where a tile's add button lies.
#include <QtWidgets/QStyledItemDelegate>

namespace tv {

class SaleProductDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kTileMaxWidth = 180;
    static constexpr int kTileGap = 10;
    static constexpr double kTileAspect = 0.74; // width to height
    static constexpr int kRowHeight = 64;
    static constexpr int kRowGap = 6;

    explicit SaleProductDelegate(QObject* parent = nullptr);

    void setCompact(bool compact) { m_compact = compact; }
    // The grid's cell: a tile is painted in it, so tiles never reach into their neighbours.
    void setTileCell(QSize cell) { m_cell = cell; }
    bool isCompact() const { return m_compact; }

    // The add button of a tile (grid) or of a row (list) inside the item's rectangle.
    static QRect addButtonRect(const QRect& item, bool compact, Qt::LayoutDirection direction);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintTile(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintRow(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    bool m_compact = false;
    QSize m_cell;
};

} // namespace tv
