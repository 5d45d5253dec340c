/*
 * Works out the amounts of the bill and shows them in a card above the payment button.
 * CheckoutFigures::of() does the arithmetic, while showFigures() writes the texts and decides
 * which rows are seen. The constructor leaves the amounts blank, so showFigures() has to be called
 * once before the panel says anything, and again after each change of the basket. A click on the
 * button is passed on as paymentClicked().
 */
#include "checkout_totals_panel.h"

#include "features/pos/services/cart_line_edit.h"
#include "features/pos/state/cart_state.h"

#include "core/widgets/buttons.h"
#include "core/widgets/text_label.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

const QColor kCheckoutDiscountRed{0xEF, 0x44, 0x44};
const QColor kCheckoutChargesAmber{0xD9, 0x77, 0x06};

// "Discount" as an amount, "Discount (12.5%)" as a percentage.
QString adjustmentLabel(const QString& amountLabel, const QString& percentLabel, double value, bool isAmount)
{
    // In a text such as "Discount (%1%)" arg() replaces only the %1; the last percent sign has no
    // digit after it and stays as it is.
    return isAmount ? translate(amountLabel) : translate(percentLabel).arg(cart_line_edit::quantityText(value));
}

QLabel* checkoutAmountLabel(const char* name, const char* look, QWidget* parent)
{
    QLabel* amount = textLabel(QString(), look, parent);
    amount->setObjectName(name);
    // Amounts read left to right and end at the row's trailing edge.
    amount->setLayoutDirection(Qt::LeftToRight);
    // With word wrap a narrow panel could break the amount at the space after the currency symbol.
    amount->setWordWrap(false);
    return amount;
}

} // namespace

CheckoutFigures CheckoutFigures::of(const CartState& basket, Money subtotal)
{
    const BillAdjustments adjustments = basket.adjustments();
    // The braces fill the struct by position, so the order here must follow its members. Each
    // adjustment is given the same items subtotal, not the result of the one before; how they
    // combine is left to grandTotal().
    return {subtotal, adjustments.discountAmount(subtotal), adjustments.taxAmount(subtotal), adjustments.otherChargesAmount(subtotal),
            adjustments.grandTotal(subtotal)};
}

CheckoutTotalsPanel::CheckoutTotalsPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName("checkoutTotals");
    setProperty("tvRole", "card");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    auto* items = new QHBoxLayout;
    auto* itemsCaption = textLabel(translate(QStringLiteral("Items Total")), "bodyLarge", this);
    itemsCaption->setObjectName("checkoutItemsCaption");
    m_itemsTotal = checkoutAmountLabel("checkoutItemsTotal", "bodyLarge", this);
    items->addWidget(itemsCaption, 1);
    items->addWidget(m_itemsTotal);
    column->addLayout(items);

    // The three rows and the divider share one widget, so a bill without adjustments hides them in
    // one step and leaves no stray line or gap.
    m_adjustments = new QWidget(this);
    m_adjustments->setObjectName("checkoutAdjustments");
    // The layout must be in place before the addRow() calls, which put their row into the parent's
    // layout.
    auto* adjustments = new QVBoxLayout(m_adjustments);
    adjustments->setContentsMargins(0, 0, 0, 0);
    adjustments->setSpacing(6);
    m_discount = addRow("checkoutDiscount", m_adjustments);
    m_tax = addRow("checkoutTax", m_adjustments);
    m_other = addRow("checkoutOther", m_adjustments);
    // The tax row is left out of both loops and keeps the colour of its text look.
    for (QLabel* l : {m_discount.label, m_discount.amount})
        l->setStyleSheet(QStringLiteral("color: %1;").arg(kCheckoutDiscountRed.name()));
    for (QLabel* l : {m_other.label, m_other.amount})
        l->setStyleSheet(QStringLiteral("color: %1;").arg(kCheckoutChargesAmber.name()));
    auto* divider = new QFrame(m_adjustments);
    divider->setObjectName("checkoutAdjustmentsDivider");
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    // A soft line that reads on the light and the dark card alike.
    divider->setStyleSheet(QStringLiteral("color: rgba(127, 127, 127, 90);"));
    adjustments->addWidget(divider);
    column->addWidget(m_adjustments);

    auto* grand = new QHBoxLayout;
    m_grandSymbol = textLabel(QString(), "title", this);
    m_grandSymbol->setObjectName("checkoutGrandSymbol");
    m_grandTotal = checkoutAmountLabel("checkoutGrandTotal", "displayMedium", this);
    grand->addWidget(m_grandSymbol, 1);
    grand->addWidget(m_grandTotal);
    column->addLayout(grand);

    m_payment = new KitButton(translate(QStringLiteral("PAYMENT")), ButtonKind::filled, IconKind::cash, this);
    m_payment->setObjectName("checkoutPayment");
    connect(m_payment, &QPushButton::clicked, this, &CheckoutTotalsPanel::paymentClicked);
    column->addWidget(m_payment);
}

// Makes one hidden or shown unit of a label and an amount, with object names built from the given
// one: "checkoutTax" yields "checkoutTaxRow", "checkoutTaxLabel" and "checkoutTaxAmount". The
// parent must already have a layout. The returned pointers are not owning; the widgets belong to
// the parent.
CheckoutTotalsPanel::Row CheckoutTotalsPanel::addRow(const char* name, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QLatin1String(name) + QStringLiteral("Row"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    QLabel* label = textLabel(QString(), "bodyMedium", row);
    label->setObjectName(QLatin1String(name) + QStringLiteral("Label"));
    // The name is left blank here because the helper takes a plain C string, while the real one is
    // put together on the next line.
    QLabel* amount = checkoutAmountLabel("", "bodyMedium", row);
    amount->setObjectName(QLatin1String(name) + QStringLiteral("Amount"));
    line->addWidget(label, 1);
    line->addWidget(amount);
    parent->layout()->addWidget(row);
    return {row, label, amount};
}

void CheckoutTotalsPanel::showFigures(const CartState& basket, const CheckoutFigures& figures, const QString& symbol)
{
    // Goes before every amount except the grand total, whose symbol stands in a label of its own
    // at the leading edge.
    const QString prefix = symbol + u' ';
    m_itemsTotal->setText(prefix + CurrencyNotifier::amountText(figures.subtotal));
    m_discount.label->setText(adjustmentLabel(QStringLiteral("Discount"), QStringLiteral("Discount (%1%)"), basket.discount, basket.isDiscountAmount));
    // The sign is part of the text, so the figure is expected as a positive amount to take off.
    m_discount.amount->setText(QStringLiteral("- ") + prefix + CurrencyNotifier::amountText(figures.discount));
    m_tax.label->setText(adjustmentLabel(QStringLiteral("Tax"), QStringLiteral("Tax (%1%)"), basket.tax, basket.isTaxAmount));
    m_tax.amount->setText(QStringLiteral("+ ") + prefix + CurrencyNotifier::amountText(figures.tax));
    m_other.label->setText(
        adjustmentLabel(QStringLiteral("Other Charges"), QStringLiteral("Other Charges (%1%)"), basket.otherCharges, basket.isOtherChargesAmount));
    m_other.amount->setText(QStringLiteral("+ ") + prefix + CurrencyNotifier::amountText(figures.otherCharges));
    // Visibility follows the value entered, not the amount worked out: a 5% discount on an items
    // total of zero still shows its row.
    m_discount.row->setVisible(basket.discount > 0);
    m_tax.row->setVisible(basket.tax > 0);
    m_other.row->setVisible(basket.otherCharges > 0);
    // Must name the same three conditions as the rows above, or a set row would stay hidden inside
    // its container.
    m_adjustments->setVisible(basket.discount > 0 || basket.tax > 0 || basket.otherCharges > 0);
    m_grandSymbol->setText(symbol);
    m_grandTotal->setText(CurrencyNotifier::amountText(figures.grandTotal));
    // A basket without lines cannot go on to payment; the button comes back with the next call
    // that brings a line.
    m_payment->setEnabled(!basket.lines.isEmpty());
}

} // namespace tv

#include "moc_checkout_totals_panel.cpp"
