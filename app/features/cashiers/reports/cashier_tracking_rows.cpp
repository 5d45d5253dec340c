#include "cashier_tracking_rows.h"

#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

namespace tv {

namespace {

qint64 cashierWholeUnits(Money amount)
{
    const qint64 p = amount.paisas();
    return p < 0 ? -((-p + 50) / 100) : (p + 50) / 100;
}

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
    const qint64 units = cashierWholeUnits(amount);
    const QString text = symbol + u' ' + QString::number(units < 0 ? -units : units);
    return kAmountMark + (units < 0 ? u'-' + text : text);
}

QString cashierMinusAmount(const QString& symbol, Money amount)
{
    return cashierWholeAmount(symbol, -amount.abs());
}

QString cashierSignedAmount(const QString& symbol, Money amount)
{
    const qint64 units = cashierWholeUnits(amount);
    return kAmountMark + (units < 0 ? u'-' : u'+') + symbol + u' ' + QString::number(units < 0 ? -units : units);
}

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
