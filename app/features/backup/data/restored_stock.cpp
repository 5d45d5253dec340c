/*
 * Works out how far a backup's stock movements change each product's stock, and takes that change
 * off the figure in a product's payload. movedByProduct builds the map of net changes by product
 * id, and takeOutMovements looks the payload's own id up in it.
 */
#include "restored_stock.h"

#include <QtCore/QJsonObject>

namespace tv::restored_stock {

namespace {

const QString kStock = QStringLiteral("stock_quantity");

// Takes a JSON number or a number written as text; what cannot be read as either counts as 0.
double numberOf(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toDouble();
    bool ok = false;
    const double parsed = v.toVariant().toString().trimmed().toDouble(&ok);
    return ok ? parsed : 0;
}

} // namespace

QHash<QString, double> movedByProduct(const QJsonArray& movements)
{
    QHash<QString, double> out;
    for (const QJsonValue& v : movements) {
        const QJsonObject m = v.toObject();
        const QString product = m.value(QLatin1String("product_id")).toString();
        if (product.isEmpty() || m.value(QLatin1String("reference_type")).toString() == QLatin1String("opening"))
            continue;
        const double quantity = numberOf(m.value(QLatin1String("quantity")));
        // Any direction other than "stock_in" is subtracted. 10 in and 3 out make +7, so a figure
        // of 20 is sent as 13.
        out[product] += m.value(QLatin1String("direction")).toString() == QLatin1String("stock_in") ? quantity : -quantity;
    }
    return out;
}

void takeOutMovements(QVariantMap& payload, const QHash<QString, double>& moved)
{
    // With no net change the payload stays untouched, and no stock column is added to one that
    // lacks it.
    const auto change = moved.constFind(payload.value(QStringLiteral("id")).toString());
    if (change == moved.cend() || change.value() == 0)
        return;
    bool ok = false;
    const double stock = payload.value(kStock).toDouble(&ok);
    // Subtracts from whatever figure is there, so it may run only once for each payload.
    payload.insert(kStock, (ok ? stock : 0) - change.value());
}

} // namespace tv::restored_stock
