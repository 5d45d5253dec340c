#include "product_sales_rows.h"

#include "core/offline/sqlite_connection.h"
#include "features/pos/data/bill_sums.h"

namespace tv::product_sales_rows {

QHash<QString, ProductSale> soldOnBills(SqliteConnection& c, const QString& businessId)
{
    // A line stored without its total is worth its quantity at its price.
    const QByteArray units = "(l.quantity * coalesce(nullif(l.unit_multiplier, 0), 1))";
    // Each line is rounded to whole paisas before the sum, so the total adds integers: 1.5 at
    // 10.25 with no total is 15.375, counted as 1538.
    const QByteArray paisas = "CAST(ROUND(coalesce(nullif(l.total_price, 0), l.quantity * l.unit_price) * 100) AS INTEGER)";
    const QByteArray sql = QByteArray("SELECT l.product_id, sum(CASE WHEN ") + bill_sums::kIsReturnBill + " THEN -abs(" + units +
                           ") WHEN l.quantity > 0 THEN " + units + " ELSE 0 END), sum(CASE WHEN " + bill_sums::kIsReturnBill + " THEN -abs(" +
                           paisas + ") WHEN l.quantity > 0 THEN " + paisas +
                           " ELSE 0 END) FROM invoice_items l JOIN invoices i ON i.id = l.invoice_id WHERE i.business_id = ? AND " +
                           bill_sums::kCountedBill +
                           " AND coalesce(l._sync_status, '') <> 'pending_delete' AND coalesce(trim(l.product_id), '') <> '' "
                           "GROUP BY l.product_id";
    QHash<QString, ProductSale> sold;
    c.eachRow(sql, {businessId}, [&sold](const SqliteCells& cells) {
        sold.insert(QString::fromUtf8(cells.bytes(0)), ProductSale{cells.real(1), Money::fromPaisas(cells.integer(2))});
    });
    return sold;
}

} // namespace tv::product_sales_rows
