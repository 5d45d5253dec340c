/*
 * Reads a stretch of the movement history by one of two paths. Without a search, SQLite counts and
 * cuts the stretch, and a row that cannot be read keeps its place in the history. With a search,
 * the rows are walked newest first and matched as records, so the total is known only at the end
 * of the walk. Both paths turn cells into records through movementOf, which relies on the column
 * order of kColumns.
 */
#include "stock_movement_rows.h"

#include "features/products/services/stock_desk_filter.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/notice_log.h"

#include <algorithm>

namespace tv::stock_movement_rows {

namespace {

// The columns read, in this order.
constexpr const char* kColumns = "m.id, m.business_id, m.product_id, m.direction, m.quantity, m.reference_type, m.reference_id, "
                                 "m.unit_cost, m.reason, m.unit_name, m.batch_number, m.previous_stock, m.new_stock, m.notes, "
                                 "m.moved_at, m.variation_id, p.name";

// A NULL cell reads as 0. Text and blobs would too, which is why movementOf turns them away first.
double number(const SqliteCells& cells, int i)
{
    switch (cells.kind(i)) {
    case SqliteCells::Kind::integer: return double(cells.integer(i));
    case SqliteCells::Kind::real: return cells.real(i);
    default: return 0;
    }
}

// As the row's JSON reading takes the time: with or without milliseconds, none when unreadable.
std::optional<QDateTime> timeOf(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QDateTime when = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(*text, Qt::ISODate);
    return when.isValid() ? std::optional<QDateTime>(when) : std::nullopt;
}

// A row with a cell of the wrong kind is unreadable: none, as StockMovement::fromJson answers it.
std::optional<StockMovement> movementOf(const SqliteCells& cells)
{
    // These are quantity, unit_cost, previous_stock and new_stock. NULL passes here, so a row
    // without a previous stock is still read.
    for (int i : {4, 7, 11, 12})
        if (const auto kind = cells.kind(i); kind == SqliteCells::Kind::text || kind == SqliteCells::Kind::blob)
            return std::nullopt;
    StockMovement m;
    // The indexes are places in kColumns: a column put in the middle there shifts the ones after
    // it here.
    m.id = cells.text(0).value_or(QString());
    m.businessId = cells.text(1).value_or(QString());
    m.productId = cells.text(2).value_or(QString());
    // A NULL direction goes through the text of the record's default and so comes back as that
    // default; the reference type and the reason do the same.
    m.direction = stockDirectionFromText(cells.text(3).value_or(toText(m.direction)));
    m.quantity = number(cells, 4);
    m.referenceType = stockReferenceFromText(cells.text(5).value_or(toText(m.referenceType)));
    m.referenceId = cells.text(6);
    // No cost stays unset, while a cost that Money refuses makes the whole row unreadable, so it
    // is never mistaken for a movement without one.
    if (!cells.isNull(7)) {
        m.unitCost = Money::fromDouble(number(cells, 7));
        if (!m.unitCost)
            return std::nullopt;
    }
    m.reason = stockReasonFromText(cells.text(8).value_or(toText(m.reason)));
    m.unitName = cells.text(9);
    m.batchNumber = cells.text(10);
    m.previousStock = number(cells, 11);
    m.newStock = number(cells, 12);
    m.notes = cells.text(13);
    m.movedAt = timeOf(cells.text(14));
    m.variationId = cells.text(15);
    m.productName = cells.text(16);
    return m;
}

} // namespace

StockMovementPage page(SqliteConnection& c, const QString& businessId, const StockMovementQuery& query, int offset, int limit,
                       std::optional<qsizetype> knownTotal)
{
    // The IS NULL test is needed because NULL != 'pending_delete' is not true in SQL, and rows
    // without a status would drop out.
    QByteArray where = " WHERE m.business_id = ? AND (m._sync_status IS NULL OR m._sync_status != 'pending_delete')";
    QVariantList binds{businessId};
    if (query.productId) {
        where += " AND m.product_id = ?";
        binds << *query.productId;
    }
    StockMovementPage page;
    page.query = query;
    page.offset = offset;
    const QString search = query.search.trimmed().toLower();
    // Only the movements of the stretch meet their product's row.
    const auto select = [&where](const QByteArray& limit) {
        // The inner select orders and cuts before the join. The outer one orders again, as SQL
        // promises no order through a join, and needs row_at because the subquery's rows have no
        // rowid of their own to break ties by.
        return QByteArray("SELECT ") + kColumns + " FROM (SELECT m.*, m.rowid AS row_at FROM stock_movements m" + where
               + " ORDER BY m.moved_at DESC, m.rowid DESC" + limit + ") m"
                 " LEFT JOIN products p ON p.id = m.product_id AND p.business_id = m.business_id"
                 " ORDER BY m.moved_at DESC, m.row_at DESC";
    };
    int skipped = 0;
    if (search.isEmpty()) {
        page.total = knownTotal ? *knownTotal : c.scalar("SELECT count(*) FROM stock_movements m" + where, binds).toLongLong();
        if (limit <= 0 || offset >= page.total)
            return page;
        binds << limit << offset;
        // The last stretch may be short: 45 movements from offset 40 with limit 20 reserve 5.
        page.rows.reserve(qsizetype(std::min<qint64>(limit, page.total - offset)));
        // Counts readable and unreadable rows alike: from offset 40, an unreadable third row is
        // noted as place 42.
        int place = offset;
        c.eachRow(select(" LIMIT ? OFFSET ?"), binds, [&](const SqliteCells& cells) {
            if (std::optional<StockMovement> m = movementOf(cells)) {
                page.rows.append(std::move(*m));
            } else {
                page.unreadable.append(place);
                ++skipped;
            }
            ++place;
        });
    } else {
        // What a row shows is the record's reading of its note: every row is read, only the found
        // ones of the stretch are kept.
        c.eachRow(select({}), binds, [&](const SqliteCells& cells) {
            // An unreadable row cannot be matched, so in a search it is neither in the total nor
            // in the unreadable places, only in the notice.
            std::optional<StockMovement> m = movementOf(cells);
            if (!m) {
                ++skipped;
                return;
            }
            if (!stock_desk::historyFinds(*m, search, query.locale))
                return;
            // Before it is raised, the total is this match's own place: offset 20 and limit 10
            // keep places 20 to 29, and later matches are only counted. A known total is not used
            // on this path.
            if (page.total >= offset && page.total < qsizetype(offset) + limit)
                page.rows.append(std::move(*m));
            ++page.total;
        });
    }
    if (skipped > 0)
        notice(QStringLiteral("Skipped unreadable stock movement rows: "), QString::number(skipped));
    return page;
}

} // namespace tv::stock_movement_rows
