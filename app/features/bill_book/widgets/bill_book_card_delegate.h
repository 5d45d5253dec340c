#pragma once
// Paints one bill of the bill book as a card: a thin bar and a round receipt badge in the
// status colour, the bill number over its time (and the counter that reported it to FBR, when
// one did), the total over a pill with the status. One height for every card, so a book of many
// thousand bills lays out without measuring each.
// Mirrors itself for right-to-left languages.
#include <QtWidgets/QStyledItemDelegate>

namespace tv {

class BillBookCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kCardHeight = 78;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Green for a paid bill, red for any other status.
    static QColor statusColour(bool paid);
};

} // namespace tv
