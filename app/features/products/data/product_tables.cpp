#include "product_tables.h"

#include "product_stock_rows.h"

#include "core/offline/table_description.h"
#include "core/utils/notice_log.h"
#include "features/products/models/product_json_values.h"

#include <QtCore/QJsonValue>

#include <exception>

namespace tv {

namespace {

const QString kStock = QStringLiteral("stock_quantity");

// The backend's figure, per business, of each product among the rows that has unsent stock to
// settle (a row without a business is the pulled business's).
QHash<QString, QHash<QString, double>> stockToSettle(const QString& fallbackBusiness, const QJsonArray& rows,
                                                     const QHash<QString, product_stock_rows::UnsentStock>& unsent)
{
    QHash<QString, QHash<QString, double>> out;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const QString id = row.value(QLatin1String("id")).toString();
        if (id.isEmpty())
            continue;
        QString business = row.value(QLatin1String("business_id")).toString();
        if (business.isEmpty())
            business = fallbackBusiness;
        const auto settling = unsent.constFind(business);
        if (settling != unsent.cend() && settling->products.contains(id))
            out[business].insert(id, lenientNumber(row.value(kStock), 0));
    }
    return out;
}

} // namespace

void registerProductTables()
{
    TableSpec products = TableSpecs::of(QStringLiteral("products"));
    products.name = QStringLiteral("products");
    // Stock changes travel as movements; a product's figure goes to the backend only with its
    // first insert, so two counters selling the same item add up instead of overwriting.
    const auto clean = products.cleanPayload;
    products.cleanPayload = [clean](QJsonObject& payload, PayloadPurpose purpose) {
        if (clean)
            clean(payload, purpose);
        if (purpose == PayloadPurpose::update)
            payload.remove(kStock);
    };
    // Settled inside the merge's transaction: no sale booked meanwhile can fall between reading
    // what is unsent and writing the figures.
    const auto after = products.afterMerge;
    products.afterMerge = [after](SqliteConnection& c, const QString& businessId, const QJsonArray& rows) {
        TableSpec::AfterPullStep then = after ? after(c, businessId, rows) : TableSpec::AfterPullStep();
        try {
            // Most pulls find nothing unsent, and then the rows are not read at all.
            QHash<QString, product_stock_rows::UnsentStock> unsent;
            for (const QString& business : product_stock_rows::businessesWithUnsentStock(c))
                if (auto own = product_stock_rows::unsentStockOf(c, business); !own.products.isEmpty())
                    unsent.insert(business, std::move(own));
            if (unsent.isEmpty())
                return then;
            const auto backendStock = stockToSettle(businessId, rows, unsent);
            for (auto it = backendStock.cbegin(); it != backendStock.cend(); ++it)
                product_stock_rows::settleAfterPull(c, it.key(), unsent.value(it.key()), it.value());
        } catch (const std::exception& e) {
            notice(QStringLiteral("Product stock settle notice: "), QString::fromUtf8(e.what()));
        }
        return then;
    };
    TableSpecs::add(products);
}

} // namespace tv
