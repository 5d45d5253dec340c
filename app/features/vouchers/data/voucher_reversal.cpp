#include "voucher_reversal.h"

#include "voucher_posted_rows.h"
#include "voucher_repository.h"

#include "core/offline/local_unit_of_work.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/text_values.h"
#include "features/vouchers/models/voucher_model.h"
#include "features/vouchers/models/voucher_row_values.h"

#include "features/vouchers/services/voucher_book_effects.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>

#include <cmath>

namespace tv {

using namespace voucher_posted_rows;

namespace {

namespace effects = voucher_book_effects;

// The row's sync status; none when the row is not here.
QVariant statusOf(SqliteConnection& c, const QString& table, const QString& id, const QString& businessId)
{
    const QByteArray sql = "SELECT coalesce(_sync_status, '') FROM " + table.toUtf8() + " WHERE id = ? AND business_id = ? LIMIT 1";
    return c.scalar(sql, {id, businessId});
}

bool isLive(SqliteConnection& c, const QString& table, const QString& id, const QString& businessId)
{
    const QVariant status = statusOf(c, table, id, businessId);
    return !status.isNull() && status.toString() != QLatin1String("pending_delete");
}

// A movement to take back: what the posting booked for one line.
struct BookedMove {
    QString productId;
    // Plus when the posting brought stock in.
    double change = 0;
    QVariant referenceType, unitCost, unitName;
};

// The movements the posting booked, as stored here; when none is here (the voucher of another
// counter whose movements have not arrived yet), the ones its lines book, so the counter-movements
// still cancel them wherever both meet.
QList<BookedMove> bookedMoves(SqliteConnection& c, const VoucherModel& v)
{
    QList<BookedMove> out;
    const QList<QVariantMap> stored =
        c.query("SELECT product_id, direction, quantity, reference_type, unit_cost, unit_name FROM stock_movements "
                "WHERE reference_id = ? AND business_id = ? AND coalesce(_sync_status, '') != 'pending_delete' ORDER BY rowid",
                {v.id, v.businessId});
    for (const QVariantMap& m : stored) {
        const double quantity = m.value("quantity").toDouble();
        const bool cameIn = m.value("direction").toString() == QLatin1String("stock_in");
        out.append({m.value("product_id").toString(), cameIn ? quantity : -quantity, m.value("reference_type"), m.value("unit_cost"),
                    m.value("unit_name")});
    }
    if (!stored.isEmpty())
        return out;
    for (const VoucherStockMove& s : effects::stockMoves(v))
        out.append({s.productId, s.change, voucher_type::name(v.voucherType), s.rate.toDouble(), s.unit});
    return out;
}

} // namespace

LocalUnitOfWork reversalWrites(SqliteConnection& c, const VoucherModel& v)
{
    LocalUnitOfWork unit;
    for (const QString& id : allIds(v.id))
        for (const QString& table : {kTransactions, kCashEntries})
            if (isLive(c, table, id, v.businessId))
                unit.remove(table, id);
    // The rows the posting writes are deleted even where they have not arrived yet (a voucher of
    // another counter): the queued delete takes them out of the backend, and so off every counter.
    for (const auto& [table, id] : postedRows(v))
        if (!unit.writes(table, id) && statusOf(c, table, id, v.businessId).isNull())
            unit.remove(table, id);

    const QString now = voucher_rows::dateText(voucher_rows::now());
    QHash<QString, double> moved;
    QHash<QString, int> movesOfProduct;
    // Named from the voucher: two counters cancelling it before they hear of each other give the
    // goods back in the same rows, which the backend counts once.
    const QString reversalId = VoucherRepository::reversalIdOf(v.id);
    for (const BookedMove& m : bookedMoves(c, v)) {
        const QString& product = m.productId;
        const bool cameIn = m.change > 0;
        const double quantity = std::abs(m.change);
        const double change = -m.change;
        const double before = c.scalar("SELECT coalesce(stock_quantity, 0) FROM products WHERE id = ?", {product}).toDouble()
                              + moved.value(product);
        moved[product] += change;
        const QString moveId = VoucherRepository::reversalMoveIdOf(reversalId, product, movesOfProduct[product]++);
        unit.upsert(kStockMovements, moveId,
                    {{"business_id", v.businessId},
                     {"product_id", product},
                     {"direction", cameIn ? QStringLiteral("stock_out") : QStringLiteral("stock_in")},
                     {"quantity", quantity},
                     {"reference_type", m.referenceType},
                     {"reference_id", v.id},
                     {"unit_cost", m.unitCost},
                     {"unit_name", m.unitName},
                     {"previous_stock", before},
                     {"new_stock", before + change},
                     {"notes", QStringLiteral("Reversal of voucher ") + v.voucherNumber},
                     {"moved_at", now}});
        unit.write(QStringLiteral("products"), [product, change](SqliteConnection& conn) { moveStock(conn, product, change); });
    }
    return unit;
}

LocalUnitOfWork leftoverPostingDeletes(SqliteConnection& c, const QString& businessId)
{
    LocalUnitOfWork unit;
    for (const QVariantMap& row : c.query("SELECT * FROM vouchers WHERE business_id = ? AND lower(status) = ?", {businessId, VoucherModel::kCancelled})) {
        const std::optional<VoucherModel> v = VoucherModel::fromMap(QJsonObject::fromVariantMap(row));
        if (!v)
            continue;
        for (const auto& [table, id] : postedRows(*v))
            if (!unit.writes(table, id) && isLive(c, table, id, businessId))
                unit.remove(table, id);
    }
    return unit;
}

} // namespace tv
