#include "pending_tables.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/services/product_image_storage.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "sync_queue_item.h"
#include "table_description.h"

namespace tv {

namespace {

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
    const QJsonObject meta = context.service<RetailCloudMirror>().cachedProductMeta(businessId);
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

QJsonValue orDefault(const QJsonValue& v, const QJsonValue& fallback)
{
    return v.isNull() || v.isUndefined() ? fallback : v;
}

// Older screens still read expenses from the "expenses" table; its copy follows each entry.
QCoro::Task<> mirrorExpense(AppContext& context, SyncQueueItem item, QJsonObject cleaned)
{
    auto& client = context.service<BackendClient>();
    if (item.operation == SyncOperation::insert) {
        const QJsonObject row{{"id", item.recordId},
                              {"business_id", cleaned.value("business_id")},
                              {"amount", cleaned.value("amount")},
                              {"category", orDefault(cleaned.value("category"), QStringLiteral("General"))},
                              {"description", orDefault(cleaned.value("description"), QStringLiteral(""))},
                              {"expense_date", cleaned.value("expense_date")},
                              {"created_at", cleaned.value("created_at")}};
        BackendQuery q = client.from(QStringLiteral("expenses"));
        q.upsert(row, QStringLiteral("id"), false);
        co_await q.execute();
    } else if (item.operation == SyncOperation::update) {
        QJsonObject change;
        for (const char* k : {"amount", "category", "description", "expense_date"})
            if (cleaned.contains(QLatin1String(k)))
                change.insert(QLatin1String(k), cleaned.value(QLatin1String(k)));
        if (!change.isEmpty()) {
            BackendQuery q = client.from(QStringLiteral("expenses"));
            q.update(change, false).eq(QStringLiteral("id"), item.recordId);
            co_await q.execute();
        }
    } else {
        BackendQuery q = client.from(QStringLiteral("expenses"));
        q.remove().eq(QStringLiteral("id"), item.recordId);
        co_await q.execute();
    }
}

TableSpec spec(const char* name, PushKind push, QStringList flags = {})
{
    TableSpec s;
    s.name = QString::fromLatin1(name);
    s.push = push;
    s.flagColumns = std::move(flags);
    return s;
}

TableSpec pulledSpec(const char* name, PushKind push, const char* order, bool ascending, QStringList flags = {})
{
    TableSpec s = spec(name, push, std::move(flags));
    s.pulled = true;
    if (order)
        s.pullOrderColumn = QString::fromLatin1(order);
    s.pullAscending = ascending;
    return s;
}

} // namespace

void registerPendingTableSpecs()
{
    constexpr auto up = PushKind::upsert;
    constexpr auto ins = PushKind::insert;

    // Pulled, in this order, after the party and ledger tables: a later table may read what an
    // earlier one brought.
    TableSpecs::add(pulledSpec("expenses", ins, "expense_date", false));
    TableSpec products = pulledSpec("products", up, "name", true, {"is_active"});
    products.merge = MergeRule::keepLocalFields;
    products.preparePull = prepareProducts;
    products.afterMerge = rememberPulledPictures;
    TableSpecs::add(products);
    TableSpecs::add(pulledSpec("staff_accounts", up, "created_at", false));
    TableSpec invoices = pulledSpec("invoices", up, "created_at", false);
    invoices.merge = MergeRule::keepLocalFields;
    // The lines travel as rows of their own table.
    invoices.cleanPayload = [](QJsonObject& o, PayloadPurpose) { o.remove("invoice_items"); };
    TableSpecs::add(invoices);
    TableSpecs::add(pulledSpec("installments", ins, "created_at", false, {"reminder_enabled"}));
    TableSpecs::add(pulledSpec("installment_payments", ins, "created_at", false));
    TableSpecs::add(pulledSpec("reminders", ins, "due_date", false));
    TableSpecs::add(pulledSpec("bank_accounts", ins, "bank_name", false));
    TableSpecs::add(pulledSpec("loyalty_points", ins, "created_at", false));
    TableSpecs::add(pulledSpec("expense_accounts", ins, "created_at", false));
    TableSpec expenseEntries = pulledSpec("expense_entries", ins, "expense_date", false);
    expenseEntries.afterPush = mirrorExpense;
    TableSpecs::add(expenseEntries);
    TableSpecs::add(pulledSpec("item_attributes", up, "name", false, {"is_active"}));
    TableSpecs::add(pulledSpec("pos_held_bills", up, "created_at", false));
    TableSpecs::add(pulledSpec("pos_shifts", up, "opened_at", false));
    TableSpecs::add(pulledSpec("barcode_settings", up, "updated_at", false,
                               {"show_business_name", "show_item_name", "show_price", "show_wholesale_price", "show_item_code",
                                "show_barcode_digits", "show_category", "show_brand", "show_unit", "show_rack"}));
    TableSpec movements = pulledSpec("stock_movements", up, nullptr, false);
    movements.merge = MergeRule::keepLocalFields;
    TableSpecs::add(movements);

    // Pushed only.
    TableSpecs::add(spec("invoice_items", up));
    TableSpecs::add(spec("fbr_settings", ins, {"is_enabled", "is_tier1_retailer", "sandbox_tested", "is_production_authorized"}));
}

} // namespace tv
