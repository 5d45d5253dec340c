/*
 * Converts between a basket line and the texts of its editor. fieldsFor writes a line out as
 * texts, and applied reads them back onto a copy, so the line passed in is never altered. Money
 * texts go through Money and plain reals through readNumber, each with a fallback for text that
 * does not read.
 */
#include "cart_line_edit.h"

#include "features/products/models/product_model.h"

#include <QtCore/QLocale>

#include <cmath>

namespace tv::cart_line_edit {

namespace {

std::optional<double> readNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The texts "inf" and "nan" parse as numbers, so a finite check is needed as well.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

} // namespace

QString quantityText(double quantity)
{
    // The 'f' format keeps very large and very small quantities out of exponent notation.
    return QString::number(quantity, 'f', QLocale::FloatingPointShortest);
}

QString rateText(Money rate)
{
    const qint64 paisas = rate.paisas();
    // Decided on whole paisas, not on a double: 60000 gives "600" and 1250 gives "12.50".
    if (paisas % 100 == 0)
        return QString::number(paisas / 100);
    return QString::number(rate.toDouble(), 'f', 2);
}

QString plainRealText(double value)
{
    const QString shortest = quantityText(value);
    return shortest.contains(u'.') ? shortest : shortest + QStringLiteral(".0");
}

QString discountText(double discount)
{
    return discount > 0 ? plainRealText(discount) : QString();
}

Fields fieldsFor(const CartLineItem& line, const QString& tier, const ProductModel* product)
{
    return Fields{.quantity = quantityText(line.quantity),
                  .rate = rateText(line.effectiveUnitPrice(tier, product)),
                  .discount = discountText(line.discount),
                  .discountIsPercent = line.isDiscountPercent,
                  .serial = line.imeiSerial.value_or(QString()),
                  .note = line.note.value_or(QString()),
                  .unitName = line.unitName,
                  .unitMultiplier = line.unitMultiplier};
}

Money unitRate(const CartLineItem& line, const QString& tier, const ProductModel* product, double multiplier)
{
    const Money base = product ? product->priceForTier(tier) : line.retailUnitPrice;
    return multiplier == 1 ? base : base.times(multiplier);
}

CartLineItem applied(const CartLineItem& line, const Fields& fields)
{
    CartLineItem out = line;
    out.quantity = readNumber(fields.quantity).value_or(line.quantity);
    out.unitName = fields.unitName;
    out.unitMultiplier = fields.unitMultiplier;
    // A negative rate is no price: the line keeps the one it had.
    if (const std::optional<Money> rate = Money::fromText(fields.rate); rate && !rate->isNegative())
        out.customUnitPrice = *rate;
    out.isDiscountPercent = fields.discountIsPercent;
    if (fields.discountIsPercent) {
        // A percentage stays a real number and is not rounded to money. Unreadable or negative
        // text gives no discount.
        const double percent = readNumber(fields.discount).value_or(0);
        out.discount = percent > 0 ? percent : 0;
    } else {
        // An amount is money: held to the paisa, as the line's total will take it.
        const Money amount = Money::fromText(fields.discount).value_or(Money{});
        out.discount = amount.isPositive() ? amount.toDouble() : 0;
    }
    // A cleared field removes the serial the line had; it does not keep the old one.
    out.imeiSerial = trimmedOrNone(fields.serial);
    out.note = trimmedOrNone(fields.note);
    return out;
}

CartLineItem removed(const CartLineItem& line)
{
    // Only the quantity changes; the other data of the line stays on the copy.
    CartLineItem out = line;
    out.quantity = 0;
    return out;
}

} // namespace tv::cart_line_edit
