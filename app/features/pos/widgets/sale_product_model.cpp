/*
 * Answers the view's questions about a row by role: the add entry gets two fixed texts, a product
 * its name, image, basket quantity and display wording. The basket quantities, tier and symbol
 * come in through setBasket and are read back from the base class, and the texts are worked out
 * anew on each request, so none is stored here.
 */
#include "sale_product_model.h"

#include "l10n/translate.h"

namespace tv {

SaleProductModel::SaleProductModel(QObject* parent) : ProductTilesModel(1, parent) {}

QVariant SaleProductModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ProductModel* product = productAt(index.row());
    // Tested ahead of the product, so a valid row gets a plain true or false even when it has no
    // product.
    if (role == isAddEntryRole)
        return index.row() == 0;
    if (!product) {
        if (index.row() != 0)
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case rowTitleRole:
            return translate(QStringLiteral("Quick Add New Product"));
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole:
            return translate(QStringLiteral("Add New Item to Store"));
        default:
            return {};
        }
    }
    const double in = quantityOf(*product);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return product->name;
    case inBasketRole:
        return in;
    case imageUrlRole:
        return product->imageUrl.value_or(QString());
    // The text roles each build the full set of texts and take one field, which keeps the wording
    // in the shared functions.
    case tileMarkRole:
        return saleTileTexts(*product, in, look().symbol, look().tier).mark;
    case tilePriceRole:
        return saleTileTexts(*product, in, look().symbol, look().tier).price;
    case tileStockRole:
        return saleTileTexts(*product, in, look().symbol, look().tier).stock;
    case tileButtonRole:
        return saleTileTexts(*product, in, look().symbol, look().tier).button;
    case rowTitleRole:
        return saleRowTexts(*product, in, look().symbol, look().tier, look().showUrduNames).title;
    case rowSubtitleRole:
        return saleRowTexts(*product, in, look().symbol, look().tier, look().showUrduNames).subtitle;
    default:
        return {};
    }
}

} // namespace tv

#include "moc_sale_product_model.cpp"
