#pragma once
// Shared by the tests that kill a counter in a child process again and again: the child's start
// on a data folder of its own, and what the parent checks in the file each run leaves.
#include "core/offline/sqlite_connection.h"
#include "features/products/state/product_notifier.h"
#include "support/test_app.h"

#include <QtCore/QProcessEnvironment>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace tv::test {

// The environment of a child counter working in `home`.
inline QProcessEnvironment counterEnvironment(const QTemporaryDir& home)
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("TALVORO_HOME", home.path());
    return env;
}

// In the child, offline: the id of the product named `name`, added with `openingStock` when an
// earlier run did not leave it; none when it could not be added.
inline std::optional<QString> productOfCounter(ProductNotifier& products, const QString& name, double openingStock)
{
    for (const ProductModel& p : products.state().list())
        if (p.name == name)
            return p.id;
    ProductModel p = ProductNotifier::draft();
    p.name = name;
    p.stockQuantity = openingStock;
    if (!run(products.addProduct(p)))
        return std::nullopt;
    return products.state().list().first().id;
}

// Offline all along: every row of each table waits with its queued change, and every queued
// change has its row.
inline void expectEveryRowQueued(SqliteConnection& c, std::initializer_list<const char*> tables)
{
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        const int rows = c.scalar(QByteArray("SELECT count(*) FROM ") + table).toInt();
        const int matched = c.scalar(QByteArray("SELECT count(DISTINCT q.record_id) FROM _sync_queue q JOIN ") + table +
                                     " r ON r.id = q.record_id WHERE q.table_name = '" + table + "'")
                                .toInt();
        const int queued = c.scalar(QByteArray("SELECT count(DISTINCT record_id) FROM _sync_queue WHERE table_name = '") + table + "'").toInt();
        EXPECT_EQ(matched, rows) << "rows without their queued change";
        EXPECT_EQ(queued, rows) << "queued changes without their row";
    }
}

// The stock the product named `name` holds, and what its movements add up to.
struct StockAgainstMovements {
    double held = 0;
    double moved = 0;
};

inline StockAgainstMovements stockAgainstMovements(SqliteConnection& c, const QString& name)
{
    const QVariantMap product = c.query("SELECT id, stock_quantity FROM products WHERE name = ?", {name}).value(0);
    const double moved = c.scalar("SELECT sum(CASE direction WHEN 'stock_in' THEN quantity ELSE -quantity END) FROM stock_movements "
                                  "WHERE product_id = ?",
                                  {product.value("id")})
                             .toDouble();
    return {product.value("stock_quantity").toDouble(), moved};
}

// Of the ids the counter acknowledged, those the table does not hold.
inline QSet<QString> acknowledgedButLost(SqliteConnection& c, const char* table, QSet<QString> acknowledged)
{
    QSet<QString> stored;
    for (const QVariantMap& r : c.query(QByteArray("SELECT id FROM ") + table))
        stored.insert(r.value("id").toString());
    return acknowledged.subtract(stored);
}

} // namespace tv::test
