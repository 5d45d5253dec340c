#include "product_tables.h"

#include "product_stock_rows.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/table_description.h"
#include "core/utils/notice_log.h"
#include "features/products/models/product_json_values.h"

#include <QtCore/QJsonValue>

#include <exception>

namespace tv {

namespace {

const QString kStock = QStringLiteral("stock_quantity");

// The backend's figure of every product among the rows of one business.
QHash<QString, QHash<QString, double>> stockByBusiness(const QString& fallbackBusiness, const QList<QJsonObject>& rows)
{
    QHash<QString, QHash<QString, double>> out;
    for (const QJsonObject& row : rows) {
        const QString id = row.value(QLatin1String("id")).toString();
        if (id.isEmpty())
            continue;
        QString business = row.value(QLatin1String("business_id")).toString();
        if (business.isEmpty())
            business = fallbackBusiness;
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
    const auto after = products.afterPull;
    products.afterPull = [after](AppContext& context, const QString& businessId, const QList<QJsonObject>& rows) {
        if (after)
            after(context, businessId, rows);
        try {
            SqliteConnection& c = context.service<OfflineDatabase>().connection();
            const auto byBusiness = stockByBusiness(businessId, rows);
            for (auto it = byBusiness.cbegin(); it != byBusiness.cend(); ++it)
                product_stock_rows::settleAfterPull(c, it.key(), it.value());
        } catch (const std::exception& e) {
            notice(QStringLiteral("Product stock settle notice: "), QString::fromUtf8(e.what()));
        }
    };
    TableSpecs::add(products);
}

} // namespace tv
