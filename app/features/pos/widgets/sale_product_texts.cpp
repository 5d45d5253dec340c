/*
 * Turns a product, its basket quantity and the price tier into the strings of a tile or of a
 * compact row. Both builders work from their arguments alone and share the number helpers, so a
 * change to a helper shows in both views.
 */
#include "sale_product_texts.h"

#include "features/products/models/product_model.h"
#include "l10n/translate.h"
#include "l10n/unit_names.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

#include <cmath>

namespace tv {

namespace {

bool isWhole(double value)
{
    // The finite test keeps out infinity, which equals its own floor; a NaN fails the comparison
    // as well.
    return std::isfinite(value) && value == std::floor(value);
}

// Stock texts: whole numbers bare, others as a plain decimal.
QString stockText(double value)
{
    return isWhole(value) ? QString::number(value, 'f', 0) : counterPlainDecimal(value);
}

bool hasText(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}

} // namespace

QString counterShortForm(double value)
{
    return QString::number(value, 'f', isWhole(value) ? 0 : 2);
}

QString counterPlainDecimal(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // The shortest form of 1 is "1", so the fraction is added here; infinity and NaN have no point
    // either and stay as they are.
    if (std::isfinite(value) && !text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

SaleTileTexts saleTileTexts(const ProductModel& product, double inBasket, const QString& symbol, const QString& tier)
{
    SaleTileTexts texts;
    if (inBasket > 0)
        texts.mark = u'x' + counterPlainDecimal(inBasket);
    // Cut towards zero, while the row rounds: a price of 149.6 reads 149 on the tile and 150 in
    // the list.
    texts.price = symbol + u' ' + QString::number(std::trunc(product.priceForTier(tier).toDouble()), 'f', 0);
    if (const double stock = product.stockOnHand(); stock > 0)
        texts.stock = stockText(stock) + u' ' + shownUnit(product.saleUnit);
    texts.button = inBasket > 0 ? translate(QStringLiteral("ADDED (%1)")).arg(counterShortForm(inBasket)) : translate(QStringLiteral("ADD TO CART"));
    return texts;
}

SaleRowTexts saleRowTexts(const ProductModel& product, double inBasket, const QString& symbol, const QString& tier, bool showUrduNames)
{
    SaleRowTexts texts;
    texts.title = product.name;
    if (inBasket > 0)
        texts.title += QStringLiteral(" x") + counterShortForm(inBasket);
    QStringList parts{symbol + QString::number(std::round(product.priceForTier(tier).toDouble()), 'f', 0) + u'/' + shownUnit(product.saleUnit)};
    if (showUrduNames && hasText(product.alternativeName))
        parts << *product.alternativeName;
    if (hasText(product.sku))
        parts << *product.sku;
    if (hasText(product.rackLocation))
        parts << translate(QStringLiteral("Rack:")) + *product.rackLocation;
    // Unlike the tile, the row states a stock of 0 or below too, so this part is there for any
    // product.
    parts << translate(QStringLiteral("Stk: %1")).arg(stockText(product.stockOnHand()));
    texts.subtitle = parts.join(QStringLiteral(" \u2022 "));
    return texts;
}

} // namespace tv
