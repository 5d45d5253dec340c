#include "product_tables.h"

#include "core/utils/start_only.h"
#include "product_meta_mirror.h"
#include "product_stock_rows.h"

#include "core/app_context.h"
#include "core/offline/table_description.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "features/products/models/product_json_values.h"
#include "features/products/services/product_image_storage.h"

#include <QtCore/QJsonValue>

#include <exception>

namespace tv {

namespace {

const QString kStock = QStringLiteral("stock_quantity");

// Extended product fields the backend table lacks travel in the mirror's product meta; a product's
// picture address known on this device survives a remote row without one. Pictures are looked up
// in the business the row itself names, so no business's picture reaches another's product.
QString rowBusiness(const QJsonObject& row, const QString& fallback)
{
    const QString own = row.value(QLatin1String("business_id")).toString();
    return own.isEmpty() ? fallback : own;
}

TableSpec::RowAdjuster prepareProducts(AppContext& context, const QString& businessId, const QJsonArray&)
{
    // Shared copies of the caches, taken at once: a pull of 100,000 rows is adjusted on the
    // database worker, and looking each row up here first held the window for a tenth of a second.
    const QJsonObject meta = ProductMetaMirror::cachedProductMeta(context.service<RetailCloudMirror>(), businessId);
    const QHash<QString, QHash<QString, QString>> pictures = context.service<ProductImageStorage>().allImages();
    return [meta, pictures, businessId](QJsonObject& row) {
        const QString id = row.value(QLatin1String("id")).toString();
        if (id.isEmpty())
            return;
        const QJsonObject mine = meta.value(id).toObject();
        for (auto it = mine.begin(); it != mine.end(); ++it) {
            const QJsonValue remote = row.value(it.key());
            if ((remote.isUndefined() || remote.isNull()) && !it.value().isNull())
                row.insert(it.key(), it.value());
        }
        const QJsonValue url = row.value(QLatin1String("image_url"));
        if (url.isNull() || url.isUndefined() || url.toString().trimmed().isEmpty()) {
            const QString known = pictures.value(rowBusiness(row, businessId)).value(id);
            if (!known.isEmpty())
                row.insert(QStringLiteral("image_url"), known);
        }
    };
}

// The pictures named by pulled rows, remembered on this device. The rows are read where the
// merge runs; only the addresses found reach the GUI thread.
TableSpec::AfterPullStep rememberPulledPictures(SqliteConnection&, const QString& businessId, const QJsonArray& rows)
{
    QHash<QString, QHash<QString, QString>> byBusiness;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        // Most rows have no picture: their other fields are not looked up.
        const QJsonValue url = row.value(QLatin1String("image_url"));
        const QString text = url.isString() ? url.toString().trimmed() : QString();
        if (text.isEmpty())
            continue;
        const QString id = row.value(QLatin1String("id")).toString();
        if (!id.isEmpty())
            byBusiness[rowBusiness(row, businessId)].insert(id, text);
    }
    if (byBusiness.isEmpty())
        return {};
    return [byBusiness = std::move(byBusiness)](AppContext& context) {
        auto& images = context.service<ProductImageStorage>();
        for (auto it = byBusiness.cbegin(); it != byBusiness.cend(); ++it)
            images.rememberImages(it.key(), it.value());
    };
}

// The backend's figure, per business, of each product among the rows that has unsent stock to
// settle (a row without a business is the pulled business's).
QHash<QString, QHash<QString, product_stock_rows::BackendStock>> stockToSettle(const QString& fallbackBusiness, const QJsonArray& rows,
                                                     const QHash<QString, product_stock_rows::UnsentStock>& unsent)
{
    QHash<QString, QHash<QString, product_stock_rows::BackendStock>> out;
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
            out[business].insert(id, {lenientNumber(row.value(kStock), 0), row.value(QLatin1String("variations_json")).toString()});
    }
    return out;
}

} // namespace

TV_START_ONLY void registerProductTables()
{
    TableSpec products = TableSpec::pulledTable(QStringLiteral("products"), PushKind::upsert, QStringLiteral("name"), true);
    products.flagColumns = {QStringLiteral("is_active")};
    products.merge = MergeRule::keepLocalFields;
    products.preparePull = prepareProducts;
    products.movedBy = QStringLiteral("stock_movements");
    // Stock changes travel as movements; a product's figure goes to the backend only with its
    // first insert, so two counters selling the same item add up instead of overwriting.
    products.cleanPayload = [](QJsonObject& payload, PayloadPurpose purpose) {
        if (purpose == PayloadPurpose::update)
            payload.remove(kStock);
    };
    // Settled inside the merge's transaction: no sale booked meanwhile can fall between reading
    // what is unsent and writing the figures.
    products.afterMerge = [](SqliteConnection& c, const QString& businessId, const QJsonArray& rows, const QStringList& sentSinceAsked) {
        TableSpec::AfterPullStep then = rememberPulledPictures(c, businessId, rows);
        try {
            // Most pulls find nothing unsent, and then the rows are not read at all.
            QHash<QString, product_stock_rows::UnsentStock> unsent;
            for (const QString& business : product_stock_rows::businessesWithUnsentStock(c))
                if (auto own = product_stock_rows::unsentStockOf(c, business); !own.products.isEmpty())
                    unsent.insert(business, std::move(own));
            // A sale taken by the backend during the merge (after holdBeforeMerge read what it
            // keeps): the figure the backend answered may lack it, and without it the file would
            // show the stock before the sale. Had the answer counted it, the point is not stored,
            // so the next pull puts the figure right.
            product_stock_rows::addSentSinceAsked(c, sentSinceAsked, unsent);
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
    products.holdBeforeMerge = [](SqliteConnection& c, const QJsonArray& rows, const std::optional<QStringList>& sentSinceAsked) {
        if (sentSinceAsked)
            return product_stock_rows::holdMovedStock(c, *sentSinceAsked);
        QStringList answered;
        answered.reserve(rows.size());
        for (const QJsonValue& row : rows)
            answered << row.toObject().value(QStringLiteral("id")).toString();
        return product_stock_rows::holdStock(c, answered);
    };
    // A run killed between a movement and the figure it moves (as older versions wrote them
    // apart) left the figure apart from its movements.
    products.settleAfterCrash = [](SqliteConnection& c, const QString& since) {
        return product_stock_rows::settleStockToMovements(c, since, Clock::instance().now());
    };
    TableSpecs::add(products);
}

TV_START_ONLY void registerItemAttributeTables()
{
    TableSpec attributes = TableSpec::pulledTable(QStringLiteral("item_attributes"), PushKind::upsert, QStringLiteral("name"));
    attributes.flagColumns = {QStringLiteral("is_active")};
    TableSpecs::add(attributes);
}

TV_START_ONLY void registerStockMovementTables()
{
    TableSpec movements = TableSpec::pulledTable(QStringLiteral("stock_movements"), PushKind::upsert);
    movements.merge = MergeRule::keepLocalFields;
    TableSpecs::add(movements);
}

} // namespace tv
