/*
 * Turns the item picker's typed texts and chosen product into display texts and, in the end, an
 * item line. The total shown and the line built both parse through readQuantity and readRate, so
 * they start from the same figures. Unreadable input becomes zero there instead of an error, and
 * itemFor is where a zero means no line.
 */
#include "stock_item_line.h"

#include <QtCore/QLocale>

#include <cmath>

namespace tv::stock_item_line {

QList<ProductModel> filtered(const QList<ProductModel>& products, const QString& lowerQuery)
{
    if (lowerQuery.isEmpty())
        return products;
    QList<ProductModel> out;
    for (const ProductModel& p : products) {
        if (p.name.toLower().contains(lowerQuery))
            out.append(p);
    }
    return out;
}

StockLevel stockLevel(const ProductModel& product)
{
    if (product.stockOnHand() <= 0)
        return StockLevel::out;
    if (product.isAtLowStockLevel())
        return StockLevel::low;
    return StockLevel::fine;
}

QString wholeNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(static_cast<qint64>(std::trunc(value)));
}

QString rateText(Money price)
{
    const qint64 paisas = price.paisas();
    const qint64 whole = paisas / 100;
    // The sign comes off first because % would keep it: -1205 paisas gives whole -12 and cents 5,
    // so "-12.05".
    const qint64 cents = (paisas < 0 ? -paisas : paisas) % 100;
    QString text = QString::number(whole);
    // -50 paisas divides to a plain 0, which loses the minus; it is put back for "-0.5".
    if (paisas < 0 && whole == 0)
        text.prepend(u'-');
    if (cents == 0)
        return text;
    // Padding keeps 5 paisas as "05" while 50 shortens to "5". Zero cents returned above, so the
    // chop never leaves an empty fraction.
    QString fraction = QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    if (fraction.endsWith(u'0'))
        fraction.chop(1);
    return text + u'.' + fraction;
}

double readQuantity(const QString& text)
{
    // The C locale's reading, with grouping separators refused: "1,000" is no number.
    static const QLocale plain = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool ok = false;
    const double value = plain.toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

Money readRate(const QString& text)
{
    return Money::fromText(text).value_or(Money{});
}

QString totalText(const QString& quantityText, const QString& rateText)
{
    const Money total = readRate(rateText).times(readQuantity(quantityText));
    const qint64 paisas = total.paisas();
    // Rounds halves away from zero on the unsigned figure: 14950 paisas gives 15000 / 100 = 150,
    // and -14950 gives -150.
    const qint64 rupees = (paisas < 0 ? -1 : 1) * (((paisas < 0 ? -paisas : paisas) + 50) / 100);
    return QStringLiteral("Rs ") + QLocale(QLocale::English, QLocale::UnitedStates).toString(rupees);
}

std::optional<TransactionItem> itemFor(const std::optional<ProductModel>& product, bool custom, const QString& typedName,
                                       const QString& quantityText, const QString& rateText)
{
    const QString name = custom ? typedName.trimmed() : (product ? product->name : QString());
    const double quantity = readQuantity(quantityText);
    const Money rate = readRate(rateText);
    if (name.isEmpty() || quantity <= 0 || !rate.isPositive())
        return std::nullopt;
    TransactionItem item{.productId = std::nullopt, .name = name, .quantity = quantity, .rate = rate};
    // A custom line carries no product id, even when a product is passed along with it.
    if (!custom && product)
        item.productId = product->id;
    return item;
}

} // namespace tv::stock_item_line
