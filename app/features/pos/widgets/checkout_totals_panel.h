#pragma once
// The checkout's totals: the items total, a row for each bill discount, tax and other charges
// that is set, the grand total in large type and the "PAYMENT" button.
#include "core/utils/money.h"

#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

class KitButton;
struct CartState;

// What the checkout works out of the basket, each amount by the basket's one rule.
struct CheckoutFigures {
    Money subtotal{};
    Money discount{};
    Money tax{};
    Money otherCharges{};
    Money grandTotal{};

    static CheckoutFigures of(const CartState& basket, Money subtotal);
};

class CheckoutTotalsPanel : public QFrame {
    Q_OBJECT
public:
    explicit CheckoutTotalsPanel(QWidget* parent = nullptr);

    void showFigures(const CartState& basket, const CheckoutFigures& figures, const QString& symbol);
    KitButton* paymentButton() const { return m_payment; }

signals:
    void paymentClicked();

private:
    struct Row {
        QWidget* row;
        QLabel* label;
        QLabel* amount;
    };
    Row addRow(const char* name, QWidget* parent);

    QLabel* m_itemsTotal;
    QWidget* m_adjustments;
    Row m_discount;
    Row m_tax;
    Row m_other;
    QLabel* m_grandSymbol;
    QLabel* m_grandTotal;
    KitButton* m_payment;
};

} // namespace tv
