/*
 * Turns a bill into the amounts and texts that reports show for it. The sign of a line's quantity
 * decides its side: above zero is sold, below zero is returned, and zero appears in neither list
 * nor in the returned value.
 */
#include "cashier_bill_texts.h"

namespace tv {

Money cashierReturnedLineValue(const CashierBillLine& line)
{
    if (!(line.quantity < 0))
        return {};
    if (!line.totalPrice.isZero())
        return line.totalPrice.abs();
    // With no total stored, the value is worked out: quantity -3 at a unit price of 50 gives 150.
    return line.unitPrice.times(-line.quantity).abs();
}

Money cashierReturnedValue(const CashierBill& bill)
{
    Money sum;
    for (const CashierBillLine& line : bill.lines)
        sum += cashierReturnedLineValue(line);
    return sum;
}

QString cashierBillCustomer(const CashierBill& bill, const QHash<QString, QString>& customerNames, const QString& fallback)
{
    // A party name of blanks counts as missing and falls through to the customer id; an id not in
    // the hash gives an empty name and falls through to the fallback.
    if (bill.partyName) {
        const QString name = bill.partyName->trimmed();
        if (!name.isEmpty())
            return name;
    }
    if (bill.customerId) {
        const QString name = customerNames.value(*bill.customerId).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return fallback;
}

namespace {

QString salesBillLineName(const CashierBillLine& line, const QString& itemWord)
{
    const QString name = line.productName.trimmed();
    return name.isEmpty() ? itemWord : name;
}

} // namespace

QString cashierSoldLinesText(const CashierBill& bill, const QString& pattern, const QString& itemWord, bool withUnitPrice)
{
    QStringList parts;
    for (const CashierBillLine& line : bill.lines) {
        if (!(line.quantity > 0))
            continue;
        // Both values go in with one arg() call, so a product name that contains "%2" is left as
        // it is.
        QString part = pattern.arg(salesBillLineName(line, itemWord), formatCashierQuantity(line.quantity));
        if (withUnitPrice)
            part += QStringLiteral(" (@ ") + formatCashierQuantity(line.unitPrice.toDouble()) + u')';
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

QString cashierReturnedLinesText(const CashierBill& bill, const QString& itemWord)
{
    QStringList parts;
    for (const CashierBillLine& line : bill.lines) {
        if (line.quantity < 0)
            parts << salesBillLineName(line, itemWord) + QStringLiteral(" ×") + formatCashierQuantity(-line.quantity);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace tv
