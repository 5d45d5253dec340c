/*
 * Turns a product and its quantity on the bill into the texts of a tile and serves them role by
 * role. data() takes the product from the row, and the quantity, tier and symbol from what setBill
 * last handed over.
 */
#include "new_bill_catalog_model.h"

#include "counter_amounts.h"

#include "features/pos/services/counter_scan_decision.h"
#include "l10n/translate.h"

#include <cmath>

namespace tv {

namespace {

// "3" when whole, else one decimal ("1.5").
QString billUnitsText(double units)
{
    // Only an exactly whole number loses its decimal, so 1.96 shows as "2.0".
    return QString::number(units, 'f', units == std::floor(units) ? 0 : 1);
}

} // namespace

NewBillTileTexts newBillTileTexts(const ProductModel& product, double onBill, const QString& symbol, const QString& tier)
{
    NewBillTileTexts texts;
    // Units on the bill take the mark before a variations' count does. The variations are asked
    // for only when their JSON is not blank.
    if (onBill > 0) {
        texts.onBill = true;
        texts.mark = u'x' + billUnitsText(onBill);
    } else if (product.variationsJson && !product.variationsJson->trimmed().isEmpty()) {
        if (const qsizetype count = product.variations().size(); count > 0)
            texts.mark = translate(QStringLiteral("%1 var")).arg(count);
    }
    texts.price = symbol + u' ' + counter_amounts::exactAmount(product.priceForTier(tier));
    // A service returns before its stock is looked at, so its chip keeps the default level, fine.
    if (product.isService()) {
        texts.stock = translate(QStringLiteral("Service"));
        return texts;
    }
    const double stock = product.stockOnHand();
    texts.stock = translate(QStringLiteral("Stk %1")).arg(scanQuantityText(stock));
    // Tested before the low level, so zero and negative stock count as empty even when the product
    // is also low.
    if (stock <= 0)
        texts.level = NewBillTileTexts::StockLevel::empty;
    else if (product.isAtLowStockLevel())
        texts.level = NewBillTileTexts::StockLevel::low;
    return texts;
}

NewBillCatalogModel::NewBillCatalogModel(QObject* parent) : ProductTilesModel(0, parent) {}

QVariant NewBillCatalogModel::data(const QModelIndex& index, int role) const
{
    const ProductModel* product = index.isValid() ? productAt(index.row()) : nullptr;
    if (!product)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return product->name;
    case altNameRole:
        return look().showUrduNames ? product->alternativeName.value_or(QString()).trimmed() : QString();
    case barcodeRole:
        return product->barcode.value_or(QString()).trimmed();
    default:
        break;
    }
    // Built anew for each role that gets this far; the names and the barcode are answered above
    // without it.
    const NewBillTileTexts texts = newBillTileTexts(*product, quantityOf(*product), look().symbol, look().tier);
    switch (role) {
    case markRole:
        return texts.mark;
    case onBillRole:
        return texts.onBill;
    case priceRole:
        return texts.price;
    case stockRole:
        return texts.stock;
    case stockLevelRole:
        return int(texts.level);
    default:
        return {};
    }
}

} // namespace tv

#include "moc_new_bill_catalog_model.cpp"
