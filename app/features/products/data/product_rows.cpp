#include "product_rows.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/table_description.h"
#include "core/utils/notice_log.h"
#include "features/products/data/product_pictures.h"

#include <QtCore/QJsonValue>

#include <functional>
#include <array>
#include <memory>

namespace tv::product_rows {

namespace {

// Where each of the record's columns stands among the read's (-1 when the read lacks it).
std::array<int, ProductModel::kColumnCount> positionsIn(const QStringList& layout)
{
    std::array<int, ProductModel::kColumnCount> at{};
    for (int i = 0; i < ProductModel::kColumnCount; ++i)
        at[i] = int(layout.indexOf(QLatin1String(ProductModel::columns()[i])));
    return at;
}

std::optional<ProductModel> decode(const LocalRow& row, const std::array<int, ProductModel::kColumnCount>& at, QString* error)
{
    std::array<ProductCell, ProductModel::kColumnCount> values;
    const QVariantList& cells = row.values();
    for (int i = 0; i < ProductModel::kColumnCount; ++i)
        if (at[i] >= 0)
            values[i] = ProductCell::of(cells[at[i]]);
    return ProductModel::fromValues(values, error);
}

} // namespace

QCoro::Task<LocalRead> readLocal(AppContext& context, QString businessId, QJsonObject meta, QHash<QString, QString> pictures)
{
    auto out = std::make_shared<LocalRead>();
    auto firstError = std::make_shared<QString>();
    const QStringList flags = TableSpecs::of(QStringLiteral("products")).flagColumns;
    // Named: a temporary of the awaited call would not outlive the suspension safely under g++ 12.
    // Everything a product needs is done here, off the GUI thread: the GUI thread only publishes.
    std::function<int(SqliteConnection&)> job = [out, firstError, flags, businessId, meta, pictures](SqliteConnection& c) {
        const QList<LocalRow> rows = c.rows(
            "SELECT * FROM products WHERE business_id = ? AND (_sync_status IS NULL OR _sync_status != 'pending_delete') "
            "ORDER BY name ASC",
            {businessId}, flags);
        out->products.reserve(rows.size());
        const auto at = positionsIn(rows.isEmpty() ? QStringList() : rows.first().columns());
        for (const LocalRow& row : rows) {
            QString error;
            std::optional<ProductModel> p = decode(row, at, &error);
            if (!p) {
                if (firstError->isEmpty())
                    *firstError = row.value(QStringLiteral("id")).toString() + QStringLiteral(" (") + error + QLatin1Char(')');
                ++out->skipped;
                continue;
            }
            if (!meta.isEmpty())
                if (const QJsonValue own = meta.value(p->id); own.isObject())
                    p = p->mergeExtendedMeta(own.toObject());
            product_pictures::complete(*p, pictures, out->learnedPictures);
            out->products.append(std::move(*p));
        }
        out->index.rebuild(out->products);
        out->scanIndex = ScanResolution::buildIndex(out->products);
        return int(out->products.size());
    };
    co_await DatabaseWorker::run(context.service<OfflineDatabase>(), std::move(job));
    if (out->skipped > 0)
        notice(QStringLiteral("Skipped unreadable product rows: "), QString::number(out->skipped) + QStringLiteral(", first ") + *firstError);
    co_return std::move(*out);
}

} // namespace tv::product_rows
