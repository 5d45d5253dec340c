#include "bill_whatsapp_text.h"

#include "core/config/build_settings.h"
#include "core/utils/whatsapp_links.h"
#include "features/printer/services/universal_receipt_renderer.h"
#include "l10n/currency_notifier.h"

#include <QtCore/QStringList>

namespace tv {

namespace {

// The receipt is read in a chat on a phone: 32 characters fit its narrowest bubble.
const QString kWhatsAppRule = QString(32, u'-');
// Every amount line's label, sign and "Rs. " together, so the amounts start in one column.
constexpr int kWhatsAppLabelWidth = 19;

QString whatsAppShort(double value) { return UniversalReceiptRenderer::shortNumber(value); }
QString whatsAppShort(Money value) { return UniversalReceiptRenderer::shortNumber(value); }

QString whatsAppRow(const QString& name, const QString& qty, const QString& rate, const QString& amount)
{
    // Padding never cuts a number; only the name is held to its column.
    return name.left(10).leftJustified(10) + u' ' + qty.rightJustified(4) + u' ' + rate.rightJustified(6) + u' ' +
           amount.rightJustified(8);
}

// "Tax:" and "+" give "Tax:          +Rs. 25.00"; a label too long for the column shifts the amount.
QString whatsAppAmountLine(const QString& label, const QString& sign, Money amount)
{
    const QString head = label.leftJustified(kWhatsAppLabelWidth - 4 - int(sign.size())) + sign + QStringLiteral("Rs. ");
    return head + CurrencyNotifier::amountText(amount);
}

} // namespace

QString billWhatsAppText(const BillPreviewInput& input, const BillPreviewState& state, const BillPreviewFigures& figures,
                         const QString& partyName, const BillCashier& cashier, const BillTextShop& shop)
{
    QStringList lines;
    lines << QString::fromUtf8("🧾 *BILL RECEIPT*");
    const QString storeName = shop.name.trimmed().isEmpty() ? QStringLiteral("Talvoro Store") : shop.name.trimmed();
    lines << u'*' + storeName + u'*';
    if (const QString address = shop.address.trimmed(); !address.isEmpty())
        lines << QString::fromUtf8("📍 ") + address;
    if (const QString phone = shop.phone.trimmed(); !phone.isEmpty())
        lines << QString::fromUtf8("📞 ") + phone;
    lines << kWhatsAppRule;
    lines << QStringLiteral("Bill# ") + input.billNo + QStringLiteral("  Date: ") + input.date.toString(QStringLiteral("dd-MM-yyyy"));
    lines << QStringLiteral("Party: ") + partyName;
    if (const QString name = cashier.name.value_or(QString()).trimmed(); !name.isEmpty()) {
        const QString slot = cashier.slot.value_or(QString()).trimmed();
        // A slot carries its own hours in brackets ("Morning (09:00 AM - 05:00 PM)"): set apart, not bracketed again.
        lines << QStringLiteral("Cashier: ") + name + (slot.isEmpty() ? QString() : QStringLiteral(" • ") + slot);
    }
    lines << QStringLiteral("Total Items: ") + QString::number(figures.totalItemsCount) + QStringLiteral("  |  Total Qty: ") +
                 whatsAppShort(figures.totalUnitsQty);
    lines << kWhatsAppRule;
    lines << QStringLiteral("Item         Qty   Rate   Amount");
    lines << kWhatsAppRule;
    for (const TransactionItem& item : state.currentItems)
        lines << whatsAppRow(item.name, whatsAppShort(item.quantity), whatsAppShort(item.rate), whatsAppShort(item.total()));
    for (const BillReturnedLine& item : state.returnedItems)
        lines << whatsAppRow(item.name + QStringLiteral(" [RET]"), u'-' + whatsAppShort(item.quantity), whatsAppShort(item.unitPrice),
                             u'-' + whatsAppShort(item.amount()));
    lines << kWhatsAppRule;
    lines << whatsAppAmountLine(QStringLiteral("Sub Total:"), {}, figures.subTotal);
    if (input.discount > 0)
        // A percent label ("Discount (12%):") is wider than the column; its sign still stands apart.
        lines << whatsAppAmountLine(billDiscountLabel(input) + u' ', QStringLiteral("-"), figures.discountAmt);
    if (input.tax.isPositive())
        lines << whatsAppAmountLine(QStringLiteral("Tax:"), QStringLiteral("+"), input.tax);
    if (input.otherCharges.isPositive())
        lines << whatsAppAmountLine(QStringLiteral("Other Charges:"), QStringLiteral("+"), input.otherCharges);
    if (figures.returnedValue.isPositive())
        lines << whatsAppAmountLine(QStringLiteral("Returned:"), QStringLiteral("-"), figures.returnedValue);
    lines << whatsAppAmountLine(QStringLiteral("Net Amount:"), {}, figures.grandTotal);
    if (input.receivedAmount.isPositive())
        lines << whatsAppAmountLine(QStringLiteral("Received:"), {}, input.receivedAmount);
    if (input.changeAmount.isPositive())
        lines << whatsAppAmountLine(QStringLiteral("Change:"), {}, input.changeAmount);
    lines << QStringLiteral("Payment:       ") + input.paymentMethod;
    lines << kWhatsAppRule;
    lines << QStringLiteral("Powered by: Talvoro");
    return lines.join(u'\n') + u'\n';
}

QString billWhatsAppDigits(const QString& partyPhone)
{
    return WhatsAppLinks::phoneDigits(partyPhone);
}

QUrl billWhatsAppAppLink(const QString& digits, const QString& text) { return WhatsAppLinks::app(digits, text); }

QUrl billWhatsAppWebLink(const QString& digits, const QString& text) { return WhatsAppLinks::web(whatsAppChatBase(), digits, text); }

} // namespace tv
