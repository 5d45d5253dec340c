#include "voucher_reversal.h"

#include "voucher_posted_rows.h"

#include "core/offline/local_unit_of_work.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/text_values.h"
#include "features/vouchers/models/voucher_model.h"
#include "features/vouchers/models/voucher_row_values.h"

#include <QtCore/QHash>

namespace tv {

using namespace voucher_posted_rows;

namespace {

bool isLive(SqliteConnection& c, const QString& table, const QString& id, const QString& businessId)
{
    const QByteArray sql = "SELECT 1 FROM " + table.toUtf8()
                           + " WHERE id = ? AND business_id = ? AND coalesce(_sync_status, '') != 'pending_delete' LIMIT 1";
    return !c.scalar(sql, {id, businessId}).isNull();
}

} // namespace

LocalUnitOfWork reversalWrites(SqliteConnection& c, const VoucherModel& v)
{
    LocalUnitOfWork unit;
    for (const QString& id : allIds(v.id))
        for (const QString& table : {kTransactions, kCashEntries})
            if (isLive(c, table, id, v.businessId))
                unit.remove(table, id);

    const QString now = voucher_rows::dateText(voucher_rows::now());
    QHash<QString, double> moved;
    const QList<QVariantMap> movements =
        c.query("SELECT product_id, direction, quantity, reference_type, unit_cost, unit_name FROM stock_movements "
                "WHERE reference_id = ? AND business_id = ? AND coalesce(_sync_status, '') != 'pending_delete' ORDER BY rowid",
                {v.id, v.businessId});
    for (const QVariantMap& m : movements) {
        const QString product = m.value("product_id").toString();
        const double quantity = m.value("quantity").toDouble();
        const bool cameIn = m.value("direction").toString() == QLatin1String("stock_in");
        const double change = cameIn ? -quantity : quantity;
        const double before = c.scalar("SELECT coalesce(stock_quantity, 0) FROM products WHERE id = ?", {product}).toDouble()
                              + moved.value(product);
        moved[product] += change;
        unit.insert(kStockMovements, newUuid(),
                    {{"business_id", v.businessId},
                     {"product_id", product},
                     {"direction", cameIn ? QStringLiteral("stock_out") : QStringLiteral("stock_in")},
                     {"quantity", quantity},
                     {"reference_type", m.value("reference_type")},
                     {"reference_id", v.id},
                     {"unit_cost", m.value("unit_cost")},
                     {"unit_name", m.value("unit_name")},
                     {"previous_stock", before},
                     {"new_stock", before + change},
                     {"notes", QStringLiteral("Reversal of voucher ") + v.voucherNumber},
                     {"moved_at", now}});
        unit.write(QStringLiteral("products"), [product, change](SqliteConnection& conn) { moveStock(conn, product, change); });
    }
    return unit;
}

} // namespace tv
