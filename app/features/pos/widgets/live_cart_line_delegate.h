#pragma once
// Paints one basket line as a card: the name, the unit price times the quantity, the line total
// in green and the minus and plus buttons. A click on a button is its own action; a click
// anywhere else on the card opens the line.
#include "cart_line_step_delegate.h"

namespace tv {

class LiveCartLineDelegate : public CartLineStepDelegate {
    Q_OBJECT
public:
    static constexpr int kCardHeight = 60;
    static constexpr int kGap = 6;
    static constexpr int kButton = 30;

    using CartLineStepDelegate::CartLineStepDelegate;

    struct Layout {
        QRect card, name, priceLine, total, minus, plus;
    };
    // Where the parts of a row go, for its reading direction.
    static Layout layoutOf(const QRect& row, Qt::LayoutDirection direction);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    StepHits hitsOf(const QRect& row, Qt::LayoutDirection direction) const override;
};

} // namespace tv
