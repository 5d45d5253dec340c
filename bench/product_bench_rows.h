#pragma once
// The catalogue of a big shop as the product benches fill it: names of two of twenty words and a
// weight, a barcode and an SKU each, synced, in one transaction.
#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_columns.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QVariantMap>

namespace tv::bench {

// One product of that catalogue; `rng` gives its words, weight and stock.
inline QVariantMap productRow(const QString& business, int i, QRandomGenerator& rng)
{
    static const char* const kWords[] = {"Milk", "Rice", "Sugar", "Tea", "Ghee", "Soap", "Shampoo", "Biscuit", "Flour", "Oil",
                                         "Dal", "Salt", "Chilli", "Juice", "Water", "Bread", "Butter", "Jam", "Honey", "Dates"};
    const QString name = QStringLiteral("%1 %2 %3g").arg(QString::fromLatin1(kWords[rng.bounded(20)]),
                                                          QString::fromLatin1(kWords[rng.bounded(20)]))
                             .arg(50 + rng.bounded(950));
    return {{"id", QStringLiteral("p-%1").arg(i)},
            {"business_id", business},
            {"name", name},
            {"barcode", QStringLiteral("896%1").arg(1000000000 + i)},
            {"sku", QStringLiteral("SKU-%1").arg(i)},
            {"item_type", "standard"},
            {"sale_unit", "Pcs"},
            {"purchase_price", 80.5},
            {"selling_price", 99.99},
            {"stock_quantity", double(rng.bounded(200))},
            {"low_stock_threshold", 5.0},
            {"is_active", 1},
            {"created_at", "2026-01-05T10:00:00.000"},
            {sync_columns::kStatus, "synced"},
            {sync_columns::kUpdated, "2026-01-05T10:00:00.000Z"}};
}

inline void fillProducts(SqliteConnection& c, const QString& business, int count)
{
    QRandomGenerator rng(7);
    SqliteTransaction tx(c);
    RowWriter writer(c, QStringLiteral("products"));
    for (int i = 0; i < count; ++i) {
        const QVariantMap row = productRow(business, i, rng);
        writer.replace(row.keys(), row.values());
    }
    tx.commit();
}

} // namespace tv::bench
