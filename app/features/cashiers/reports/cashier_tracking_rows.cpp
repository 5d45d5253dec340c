/*
 * Writes the pieces of a bill row as text: amounts, names, items and times. The amount functions
 * put one direction mark before the shared amount text, and the bill functions build on them and
 * on the sign of a line's quantity, where below zero means taken back. Nothing here keeps state.
 */
#include "cashier_tracking_rows.h"

#include "core/utils/amount_text.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

namespace tv {

namespace {

QString cashierLineName(const CashierBillLine& line, const QString& fallback)
{
    const QString name = line.productName.trimmed();
    return name.isEmpty() ? fallback : name;
}

} // namespace

// Every amount opens with a left-to-right mark: set in an Urdu sentence its minus sign stays in
// front of the symbol ("(-Rs. 500)", never "(Rs. 500-)").
constexpr QChar kAmountMark(0x200E);

QString cashierWholeAmount(const QString& symbol, Money amount)
{
    return kAmountMark + amountText(symbol, amount);
}

QString cashierMinusAmount(const QString& symbol, Money amount)
{
    return kAmountMark + amountTakenOffText(symbol, amount);
}

QString cashierSignedAmount(const QString& symbol, Money amount)
{
    return kAmountMark + amountSignedText(symbol, amount);
}

// Adds the invisible right-to-left mark (U+200F) or left-to-right mark (U+200E); it has to suit
// the line around the name, not the name itself.
QString cashierNameBeforeFigures(const QString& name, bool rightToLeft)
{
    return name + QChar(rightToLeft ? 0x200F : 0x200E);
}

bool cashierBillFlagged(const CashierBill& bill)
{
    if (bill.isReturn())
        return true;
    for (const CashierBillLine& line : bill.lines)
        if (line.quantity < 0)
            return true;
    return false;
}

// Two passes put sold lines ahead of returned ones whatever their order on the bill; a quantity of
// 0 appears in neither. Bread -1, Milk 2 gives "Milk x2, [RET] Bread x1", the minus being dropped
// because the mark already tells it.
QString cashierBillItemText(const CashierBill& bill, const AppLocale& locale)
{
    const QString item = translate(locale, QStringLiteral("Item"));
    QStringList parts;
    for (const CashierBillLine& line : bill.lines)
        if (line.quantity > 0)
            parts.append(cashierLineName(line, item) + QStringLiteral(" x") + formatCashierQuantity(line.quantity));
    const QString returned = translate(locale, QStringLiteral("[RET]")) + u' ';
    for (const CashierBillLine& line : bill.lines)
        if (line.quantity < 0)
            parts.append(returned + cashierLineName(line, item) + QStringLiteral(" x") + formatCashierQuantity(-line.quantity));
    return parts.join(QStringLiteral(", "));
}

QString cashierBillAmount(const CashierBill& bill, const QString& symbol)
{
    return bill.isReturn() ? cashierMinusAmount(symbol, bill.effectiveNetTotal) : cashierWholeAmount(symbol, bill.effectiveNetTotal);
}

QString cashierTimeText(const QDateTime& moment)
{
    return QLocale::c().toString(moment.toLocalTime(), QStringLiteral("hh:mm AP"));
}

} // namespace tv
