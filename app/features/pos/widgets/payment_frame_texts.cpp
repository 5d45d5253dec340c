/*
 * Turns the state of a payment into the words the cashier reads. proceedLabel() asks
 * payment_bill::refusal() whether the choice can go on and words the button for the tab, while
 * refusalMessage() explains one given refusal at more length. Both work from their arguments and
 * change nothing, apart from looking up translations, so the caller must ask again after a change
 * of the choice.
 */
#include "payment_frame_texts.h"

#include "counter_amounts.h"

#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

namespace tv::payment_frame {

namespace {

// "Rs 500.00": the symbol, a blank and the amount to two decimals.
QString frameMoney(const QString& symbol, Money amount)
{
    return symbol + u' ' + CurrencyNotifier::amountText(amount);
}

// Amounts the button shows without decimals stay exact: whole when whole, else to two decimals.
QString frameWhole(const QString& symbol, Money amount)
{
    return symbol + u' ' + counter_amounts::exactAmount(amount);
}

QString framePartyName(const PaymentChoice& c)
{
    // A customer comes before a supplier if both are set; with neither, the name is empty.
    return c.customer ? c.customer->name : c.supplier ? c.supplier->name : QString();
}

} // namespace

QString proceedLabel(const PaymentChoice& c, const QString& symbol)
{
    using payment_bill::Refusal;
    const std::optional<Refusal> refused = payment_bill::refusal(c);
    switch (c.tab) {
    case PaymentTab::cash: {
        if (refused)
            return translate(QStringLiteral("INVALID AMOUNT"));
        // Not negative here, since short cash was refused above. For 1000 typed and a bill of 750
        // the label shows a change of 250; exact cash shows none.
        const Money change = payment_bill::cashTyped(c) - c.grandTotal;
        if (change.isPositive())
            return translate(QStringLiteral("PROCEED TO SLIP (Change: %1)")).arg(frameMoney(symbol, change));
        return translate(QStringLiteral("PROCEED TO SLIP"));
    }
    case PaymentTab::bank:
        if (refused)
            return translate(QStringLiteral("SELECT A BANK / WALLET ACCOUNT"));
        // Reading c.bank relies on refusal() turning down a Bank tab without an account. Both
        // texts go in with one arg() call, so a "%1" inside a bank's name is not replaced in turn.
        return translate(QStringLiteral("PROCEED TO SLIP (%1: %2)")).arg(translate(c.digitalMethod), c.bank->bankName);
    case PaymentTab::credit:
        if (refused)
            return translate(QStringLiteral("SELECT CUSTOMER / SUPPLIER"));
        return translate(QStringLiteral("PROCEED TO SLIP (Credit: %1)")).arg(framePartyName(c));
    case PaymentTab::partial:
        // The partial refusals are told apart by name; the one left over is the missing bank
        // account.
        if (refused == Refusal::partialNoParty)
            return translate(QStringLiteral("SELECT CUSTOMER FOR BALANCE"));
        if (refused == Refusal::partialOutOfRange)
            return translate(QStringLiteral("ENTER VALID PARTIAL AMOUNT"));
        if (refused)
            return translate(QStringLiteral("SELECT BANK ACCOUNT"));
        const Money paid = payment_bill::partialPaid(c);
        return translate(QStringLiteral("PROCEED TO SLIP (Paid: %1 • Due: %2)"))
            .arg(frameWhole(symbol, paid), frameWhole(symbol, c.grandTotal - paid));
    }
    return {};
}

RefusalMessage refusalMessage(payment_bill::Refusal refusal, const PaymentChoice& c, const QString& symbol)
{
    using payment_bill::Refusal;
    switch (refusal) {
    case Refusal::cashShort:
        return {translate(QStringLiteral("Invalid amount! Amount must be at least %1")).arg(frameMoney(symbol, c.grandTotal)), SnackKind::error};
    case Refusal::noBank:
        return {translate(QStringLiteral("Please select a Bank or Mobile Wallet account to receive payment")), SnackKind::warning};
    case Refusal::noParty:
        return {translate(QStringLiteral("Please select a Customer or Supplier from the list above to credit the amount")), SnackKind::warning};
    case Refusal::partialNoParty:
        return {translate(QStringLiteral("Please select a Customer to attach remaining balance")), SnackKind::warning};
    case Refusal::partialOutOfRange:
        // The upper bound is one rupee below the bill, so that something stays due: a bill of 500
        // gives "between 1 and 499".
        return {translate(QStringLiteral("Paid amount must be between 1 and %1")).arg(counter_amounts::exactAmount(c.grandTotal - Money::fromRupees(1))),
                SnackKind::error};
    case Refusal::partialNoBank:
        return {translate(QStringLiteral("Please select a Bank account for the paid portion")), SnackKind::warning};
    }
    // Reached for a value outside the enum; the switch has no default, so a compiler can warn when
    // a new refusal lacks its case.
    return {};
}

} // namespace tv::payment_frame
