#pragma once
// The basket review at "/cart_checkout": the lines with their steppers and line editor, the
// price tier, the bill discount, tax and other charges, the customer, parking the bill, clearing
// the basket and the hand-over of the grand total to "/pos_payment". It keeps nothing of its
// own: everything shown is read from the basket, every change goes through it.
#include <QtWidgets/QWidget>

namespace tv {

class CartCheckoutScreen : public QWidget {
    Q_OBJECT
public:
    explicit CartCheckoutScreen(QWidget* parent = nullptr);
};

} // namespace tv
