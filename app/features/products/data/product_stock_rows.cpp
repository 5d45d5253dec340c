/*
 * Keeps the stock cached in product rows in step with the stock movements, also when a pull
 * replaces those rows. For a pull, unsentStockOf gathers the pending changes, addSentSinceAsked
 * can add movements sent meanwhile, and settleAfterPull writes the backend's figure plus those
 * changes after the backend's rows are stored. holdMovedStock and holdStock take another way: they
 * copy the figures before the rows are stored and return a function that puts them back. None of
 * the updates here writes _sync_status.
 */
#include "product_stock_rows.h"

#include <cmath>

#include "core/offline/sqlite_connection.h"
#include "features/products/models/variation_stock.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QVariant>

namespace tv::product_stock_rows {

QHash<QString, double> unsentStockChanges(SqliteConnection& c, const QString& businessId)
{
    QHash<QString, double> out;
    // A direction other than stock_in counts as leaving: 10 in and 4 out give 6. Movements waiting
    // for deletion have neither status and add nothing. The IS NULL test is needed because NULL !=
    // 'opening' is not true in SQL, which would drop movements without a reference type.
    const auto rows = c.query(
        "SELECT product_id, SUM(CASE WHEN direction = 'stock_in' THEN quantity ELSE -quantity END) AS delta "
        "FROM stock_movements WHERE business_id = ? AND _sync_status IN ('pending_create', 'pending_update') "
        "AND (reference_type IS NULL OR reference_type != 'opening') GROUP BY product_id",
        {businessId});
    for (const QVariantMap& r : rows)
        out.insert(r.value(QStringLiteral("product_id")).toString(), r.value(QStringLiteral("delta")).toDouble());
    return out;
}

QSet<QString> productsWithUnsentChanges(SqliteConnection& c, const QString& businessId)
{
    QSet<QString> out;
    // Unlike the movement sums, this pattern also takes in rows waiting for deletion.
    for (const QVariantMap& r : c.query("SELECT id FROM products WHERE business_id = ? AND _sync_status LIKE 'pending_%'", {businessId}))
        out.insert(r.value(QStringLiteral("id")).toString());
    return out;
}

void writeLocalStock(SqliteConnection& c, const QString& productId, double stock, const QDateTime& updatedAt)
{
    c.run("UPDATE products SET stock_quantity = ?, updated_at = ? WHERE id = ?",
          {stock, updatedAt.toString(Qt::ISODateWithMs), productId});
}

int settleStockToMovements(SqliteConnection& c, const QString& since, const QDateTime& now)
{
    // `since` only picks the products; the sum then runs over their whole history, sent or not,
    // except movements waiting for deletion. Without the opening condition, a product that came
    // with 50 in stock and has one sale of 2 here would be set to -2. `since` is compared as text,
    // so it must be written in the same format as _local_updated_at.
    const QList<QVariantMap> rows = c.query(
        "SELECT p.id, coalesce(p.stock_quantity, 0) AS stock, "
        "  (SELECT coalesce(sum(CASE m.direction WHEN 'stock_in' THEN m.quantity ELSE -m.quantity END), 0) FROM stock_movements m "
        "    WHERE m.product_id = p.id AND coalesce(m._sync_status, '') != 'pending_delete') AS moved "
        "FROM products p "
        "WHERE EXISTS (SELECT 1 FROM stock_movements t WHERE t.product_id = p.id AND (? = '' OR t._local_updated_at >= ?)) "
        "  AND EXISTS (SELECT 1 FROM stock_movements o WHERE o.product_id = p.id AND o.reference_type = 'opening')",
        {since, since});
    int settled = 0;
    for (const QVariantMap& r : rows) {
        const double stock = r.value(QStringLiteral("stock")).toDouble();
        const double moved = r.value(QStringLiteral("moved")).toDouble();
        // Sums of fractions rarely match to the last bit (0.1 + 0.2 is not exactly 0.3); an exact
        // comparison would rewrite such rows, move their updated_at and count them as settled.
        if (std::abs(stock - moved) < 1e-9)
            continue;
        writeLocalStock(c, r.value(QStringLiteral("id")).toString(), moved, now);
        ++settled;
    }
    return settled;
}

std::optional<double> localStock(SqliteConnection& c, const QString& productId)
{
    // A product without a figure reads as 0, which leaves a null answer to mean that there is no
    // such row.
    const QVariant stock = c.scalar("SELECT coalesce(stock_quantity, 0) FROM products WHERE id = ?", {productId});
    if (!stock.isValid() || stock.isNull())
        return std::nullopt;
    return stock.toDouble();
}

void moveLocalStock(SqliteConnection& c, const QString& productId, double change, const QDateTime& updatedAt)
{
    // The addition happens inside the statement, so no figure read earlier can go stale. A missing
    // figure starts from 0, and an unknown id matches no row.
    c.run("UPDATE products SET stock_quantity = coalesce(stock_quantity, 0) + ?, updated_at = ? WHERE id = ?",
          {change, updatedAt.toString(Qt::ISODateWithMs), productId});
}

void moveLocalVariationStock(SqliteConnection& c, const QString& productId, const QString& variationId, double change)
{
    const QString variations = c.scalar("SELECT variations_json FROM products WHERE id = ?", {productId}).toString();
    // When moved gives no new text, nothing is written. updated_at is not set here; moveLocalStock
    // does that for the same movement.
    if (const std::optional<QString> after = variation_stock::moved(variations, variationId, change))
        c.run("UPDATE products SET variations_json = ? WHERE id = ?", {*after, productId});
}

namespace {

QHash<QString, QHash<QString, double>> unsentVariationChanges(SqliteConnection& c, const QString& businessId)
{
    QHash<QString, QHash<QString, double>> out;
    // Movements that name no variation are left out here and count only in unsentStockChanges.
    const auto rows = c.query(
        "SELECT product_id, variation_id, SUM(CASE WHEN direction = 'stock_in' THEN quantity ELSE -quantity END) AS delta "
        "FROM stock_movements WHERE business_id = ? AND _sync_status IN ('pending_create', 'pending_update') "
        "AND coalesce(variation_id, '') != '' AND (reference_type IS NULL OR reference_type != 'opening') "
        "GROUP BY product_id, variation_id",
        {businessId});
    for (const QVariantMap& r : rows)
        out[r.value(QStringLiteral("product_id")).toString()].insert(r.value(QStringLiteral("variation_id")).toString(),
                                                                      r.value(QStringLiteral("delta")).toDouble());
    return out;
}

} // namespace

QSet<QString> businessesWithUnsentStock(SqliteConnection& c)
{
    QSet<QString> out;
    // These conditions match the ones unsentStockOf gathers by; if they drift apart, a business
    // with changes to settle could be missing from the answer.
    const auto rows = c.query(
        "SELECT DISTINCT business_id FROM stock_movements WHERE _sync_status IN ('pending_create', 'pending_update') "
        "AND (reference_type IS NULL OR reference_type != 'opening') "
        "UNION SELECT DISTINCT business_id FROM products WHERE _sync_status LIKE 'pending_%'");
    for (const QVariantMap& r : rows)
        out.insert(r.value(QStringLiteral("business_id")).toString());
    return out;
}

UnsentStock unsentStockOf(SqliteConnection& c, const QString& businessId)
{
    UnsentStock out;
    out.changes = unsentStockChanges(c, businessId);
    out.variationChanges = unsentVariationChanges(c, businessId);
    // Rows the merge replaced already hold the backend's figure; only these can differ from the sum.
    out.products = productsWithUnsentChanges(c, businessId);
    // Changes that cancel out, such as 5 in and 5 out, stay in the map as 0 but do not add the
    // product. Moving 3 from one variation to another also sums to 0 here, yet leaves -3 and +3 in
    // variationChanges, so the loop after this one adds it.
    for (auto it = out.changes.cbegin(); it != out.changes.cend(); ++it)
        if (it.value() != 0)
            out.products.insert(it.key());
    // Goods moved between variations leave the product's figure as it was, but not theirs.
    for (auto it = out.variationChanges.cbegin(); it != out.variationChanges.cend(); ++it)
        for (const double change : it.value())
            if (change != 0)
                out.products.insert(it.key());
    return out;
}

void addSentSinceAsked(SqliteConnection& c, const QStringList& movementIds, QHash<QString, UnsentStock>& unsent)
{
    if (movementIds.isEmpty())
        return;
    // The ids travel as one JSON array in a single bind, so their number is not held to SQLite's
    // limit on bound parameters. An id listed twice still matches its row once, but a second call
    // with the same ids would add the changes again.
    const auto rows = c.query(
        "SELECT business_id, product_id, coalesce(variation_id, '') AS variation_id, "
        "  CASE WHEN direction = 'stock_in' THEN quantity ELSE -quantity END AS delta "
        "FROM stock_movements WHERE id IN (SELECT value FROM json_each(?)) "
        "AND (reference_type IS NULL OR reference_type != 'opening') AND coalesce(_sync_status, '') NOT LIKE 'pending_%'",
        {QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(movementIds)).toJson(QJsonDocument::Compact))});
    for (const QVariantMap& r : rows) {
        const double delta = r.value(QStringLiteral("delta")).toDouble();
        if (delta == 0)
            continue;
        // Creates the entry when the business had nothing unsent, so the map may arrive without
        // it.
        UnsentStock& own = unsent[r.value(QStringLiteral("business_id")).toString()];
        const QString product = r.value(QStringLiteral("product_id")).toString();
        own.changes[product] += delta;
        if (const QString variation = r.value(QStringLiteral("variation_id")).toString(); !variation.isEmpty())
            own.variationChanges[product][variation] += delta;
        own.products.insert(product);
    }
}

namespace {

// idsSql must hold exactly one placeholder, which receives the ids as a JSON array, and must
// select product ids.
std::function<void(SqliteConnection&)> held(SqliteConnection& c, const QByteArray& idsSql, const QStringList& ids)
{
    struct Held {
        QString id;
        QVariant stock;
        QVariant variations;
    };
    // The cells are kept as variants so that a NULL figure goes back as NULL and not as 0.
    QList<Held> held;
    const auto rows = c.query("SELECT id, stock_quantity, variations_json FROM products WHERE id IN (" + idsSql + ")",
                              {QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact))});
    for (const QVariantMap& r : rows)
        held.append({r.value(QStringLiteral("id")).toString(), r.value(QStringLiteral("stock_quantity")),
                     r.value(QStringLiteral("variations_json"))});
    // With no product found the returned function is empty, and calling an empty std::function
    // throws, so the caller must test it first.
    if (held.isEmpty())
        return {};
    // The function owns its copies and takes the connection when called, so it can outlive this
    // call. It restores stock and variations only; the other columns keep what was stored in
    // between.
    return [held = std::move(held)](SqliteConnection& c) {
        for (const Held& h : held)
            c.run("UPDATE products SET stock_quantity = ?, variations_json = ? WHERE id = ?", {h.stock, h.variations, h.id});
    };
}

} // namespace

std::function<void(SqliteConnection&)> holdMovedStock(SqliteConnection& c, const QStringList& movementIds)
{
    // The products are looked up now, through the movement rows, so those must still be in the
    // file at this point.
    return held(c,
                "SELECT product_id FROM stock_movements WHERE id IN (SELECT value FROM json_each(?)) "
                "AND (reference_type IS NULL OR reference_type != 'opening')",
                movementIds);
}

std::function<void(SqliteConnection&)> holdStock(SqliteConnection& c, const QStringList& productIds)
{
    return held(c, "SELECT value FROM json_each(?)", productIds);
}

void settleAfterPull(SqliteConnection& c, const QString& businessId, const UnsentStock& unsent,
                     const QHash<QString, BackendStock>& backendStock)
{
    if (unsent.products.isEmpty())
        return;
    SqliteSavepoint tx(c);
    for (const QString& id : unsent.products) {
        const auto remote = backendStock.constFind(id);
        // Without a backend figure there is no base to add the changes to, so the row stays as it
        // is.
        if (remote == backendStock.cend())
            continue;
        // Backend 40 with 3 sold and unsent gives 37. A product that is here only for its unsent
        // row has no change, reads as 0 and takes the backend's figure. The result is set and not
        // added to the local figure, so repeating the call with the same input gives the same
        // stock.
        c.run("UPDATE products SET stock_quantity = ? WHERE id = ? AND business_id = ?",
              {remote->stock + unsent.changes.value(id), id, businessId});
        // Empty text from the backend leaves the local variations untouched, though the product's
        // own figure has already been written.
        if (remote->variations.isEmpty())
            continue;
        const QString local = c.scalar("SELECT variations_json FROM products WHERE id = ? AND business_id = ?", {id, businessId}).toString();
        const QString settled = variation_stock::settled(local, remote->variations, unsent.variationChanges.value(id));
        if (settled != local)
            c.run("UPDATE products SET variations_json = ? WHERE id = ? AND business_id = ?", {settled, id, businessId});
    }
    tx.release();
}

} // namespace tv::product_stock_rows
