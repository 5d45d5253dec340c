/*
 * Moves the basket into a held bill in a fixed order: the basket is copied when the cashier
 * confirms, the copy is stored, the held bill it came from is deleted, and then the parked lines
 * leave the live basket. Steps after the confirmation work from the copy, because the live basket
 * can change during each co_await. A failed store ends the run before anything is removed.
 */
#include "park_cart.h"

#include "basket_products.h"

#include "features/pos/state/cart_notifier.h"
#include "features/pos/state/pos_holds_notifier.h"
#include "features/products/state/product_notifier.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/snack_bar.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>

namespace tv {

// Kept untranslated and passed to translate() when shown, so the language is the one in use at
// that moment. The header's extern declaration is what makes this const visible to other sources.
const QString kResumedHoldKept =
    QStringLiteral("The bill was parked, but its earlier held copy could not be removed. Delete one of the two in Held Bills.");

// What was parked leaves the basket; a scan that came in while the held bill was being stored
// stays, so nothing the cashier did is lost to the park.
void takeParkedLines(const CartState& parked)
{
    CartNotifier& cart = cartProvider();
    if (cart.state() == parked) {
        cart.clearCart();
        return;
    }
    // Walks the parked copy, not the live lines, because updateLineItem changes those during the
    // loop. The live line is looked up afresh each time, and one removed meanwhile is skipped.
    for (const CartLineItem& line : parked.lines) {
        const CartLineItem* now = cart.state().lines.find(line.lineKey);
        if (!now)
            continue;
        // A quantity of 0 or less takes the line out.
        CartLineItem rest = *now;
        // Parked 3 and now 5 leaves 2 in the basket; parked 3 and now 3 gives 0. The rest of the
        // line comes from the live one, so other edits made meanwhile are kept.
        rest.quantity = now->quantity - line.quantity;
        cart.updateLineItem(line.lineKey, rest);
    }
}

// The basket is taken by value so that the coroutine owns its copy across the co_await.
QCoro::Task<bool> settleParkedBasket(CartState parked)
{
    // Stays true when the basket was not resumed from a held bill, as there is then nothing to
    // replace.
    bool replaced = true;
    if (parked.heldBillId && !parked.heldBillId->isEmpty()) {
        QCoro::Task<bool> deleting = posHoldsProvider().deleteHold(*parked.heldBillId);
        replaced = co_await deleting;
    }
    // Runs even when the deletion failed: the new held bill is already stored, and leaving the
    // lines would have them in the basket as well.
    takeParkedLines(parked);
    co_return replaced;
}

namespace {

struct ParkRequest {
    CartState basket;
    QList<QJsonObject> lines;
    QString note;
};

} // namespace

QCoro::Task<> parkCurrentCart(QWidget* parent)
{
    // Turns null if the widget is destroyed during a wait, so it is checked after the waits before
    // a message is shown.
    QPointer<QWidget> context(parent);
    if (cartProvider().state().lines.isEmpty()) {
        SnackBar::show(parent, translate(QStringLiteral("Cart is empty.")), SnackKind::warning, std::chrono::seconds(4));
        co_return;
    }
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Hold / Park Current Bill")), parent);
    dialog->setObjectName("parkCartDialog");
    auto* note = new QLineEdit;
    note->setObjectName("parkCartNote");
    note->setPlaceholderText(translate(QStringLiteral("Customer name / Table / Reference note...")));
    note->setAccessibleName(note->placeholderText());
    dialog->contentLayout()->addWidget(note);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    KitButton* hold = dialog->addAction(translate(QStringLiteral("Hold Bill")), ButtonKind::filled);
    cancel->setObjectName("parkCartCancel");
    hold->setObjectName("parkCartHold");
    // The basket is taken as it is when "Hold Bill" is pressed, lines and figures alike.
    std::optional<ParkRequest> request;
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Fills the request before accept(), so it is ready when the wait below ends. The reference
    // capture works because the request lives in this coroutine's frame, which outlasts the wait.
    QObject::connect(hold, &QPushButton::clicked, dialog, [&request, note, d = dialog] {
        CartNotifier& cart = cartProvider();
        request = ParkRequest{cart.state(), cart.exportLinesForHold(), note->text()};
        d->accept();
    });
    QObject::connect(note, &QLineEdit::returnPressed, hold, &QPushButton::click);
    note->setFocus();
    const bool accepted = co_await openAndAwaitAccepted(dialog);
    if (!accepted || !request)
        co_return;

    const CartState& basket = request->basket;
    // The discount, charges, tax and grand total below are all worked out from this one subtotal,
    // so the stored figures share the same base.
    const Money subtotal = basket.computeSubtotal(BasketProducts(basket, productsProvider()).lookup());
    auto parking = posHoldsProvider().holdBill(basket.customerId, request->lines, basket.priceTier, request->note,
                                               basket.billDiscountAmount(subtotal), basket.otherChargesAmount(subtotal),
                                               basket.computeTaxAmount(subtotal), basket.computeGrandTotal(subtotal));
    const std::optional<PosHeldBillModel> held = co_await parking;
    if (!held) {
        // The store keeps nothing and the basket keeps its lines; the cashier is told so.
        if (context)
            SnackBar::show(context, translate(QStringLiteral("The bill could not be parked. The basket is unchanged.")), SnackKind::error);
        co_return;
    }
    // Settling comes before the check on the widget: once the bill is stored the basket must be
    // settled even if the screen has gone. Only the message needs the widget.
    QCoro::Task<bool> settling = settleParkedBasket(request->basket);
    const bool replaced = co_await settling;
    if (!context)
        co_return;
    if (!replaced)
        SnackBar::show(context, translate(kResumedHoldKept), SnackKind::error);
    else
        SnackBar::show(context, translate(QStringLiteral("Bill parked (%1)")).arg(held->referenceNote.value_or(held->holdNumber.value_or(QString()))),
                       SnackKind::warning);
}

} // namespace tv
