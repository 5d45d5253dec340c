#pragma once
// Paints one line of the checkout: a round avatar with the name's first letter, the name, the
// unit price with the line's total, an orange line of its discount and serial, and the stepper
// "-", quantity and unit, "+". A click on "-" or "+" is its own action; anywhere else opens the
// line.
#include "cart_line_step_delegate.h"

namespace tv {

class CheckoutLineDelegate : public CartLineStepDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 76;
    static constexpr int kButton = 30;
    static constexpr int kQuantityWidth = 76;

    using CartLineStepDelegate::CartLineStepDelegate;

    struct Layout {
        QRect card, avatar, name, priceLine, detailLine, minus, quantity, plus;
    };
    // Where the parts of a row go, for its reading direction.
    static Layout layoutOf(const QRect& row, Qt::LayoutDirection direction);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    StepHits hitsOf(const QRect& row, Qt::LayoutDirection direction) const override;
};

} // namespace tv
