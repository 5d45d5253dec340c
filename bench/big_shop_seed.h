#pragma once
// A big shop's books written by SQL into a local file whose schema the application made: products,
// customers, suppliers, ledger entries, and bills with their lines, dated evenly over a year and a
// half up to now, plus the business row its owner signs in to, and what the shop's own reads keep
// beside its books (the ledger's group sums). The same seed at any size, so a figure can be set
// against the same figure of a smaller shop.
#include "core/offline/sqlite_connection.h"
#include "features/ledger/data/ledger_group_sums.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <tuple>

namespace tv::bench::big_shop {

struct Size {
    int products = 0;
    int customers = 0;
    int suppliers = 0;
    int entries = 0;
    int bills = 0;
    int linesPerBill = 0;

    int lines() const { return bills * linesPerBill; }
    Size scaled(int divisor) const
    {
        return {products / divisor, customers / divisor, suppliers / divisor, entries / divisor, bills / divisor, linesPerBill};
    }
};

// 100,000 products, 8,000 customers, 2,000 suppliers, 200,000 ledger entries, 200,000 bills of
// three lines each.
constexpr Size kShop{100'000, 8'000, 2'000, 200'000, 200'000, 3};
// The ledger's part of that shop: its parties and entries (the seed writes one product and one
// bill at least).
constexpr Size kLedgerPart{1, kShop.customers, kShop.suppliers, kShop.entries, 1, 1};
constexpr int kDays = 540;

namespace detail {

// Row i of n, dated so the last row falls on now: local wall-clock text, as the app writes it.
inline QByteArray dated(const char* index, const char* count)
{
    return QByteArray("strftime('%Y-%m-%dT%H:%M:%S.000', ?1 - (") + count + " - 1 - " + index + ") * " + QByteArray::number(qint64(kDays) * 86400) +
           " / " + count + ", 'unixepoch', 'localtime')";
}

// "n(i)" counting 0 .. count-1, the rows of one INSERT ... SELECT.
inline QByteArray counting(int count)
{
    return "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + QByteArray::number(count) + ") ";
}

// Line j's quantity and unit price (whole rupees), so a bill's total is the sum of its lines.
inline QByteArray quantityOf(const QByteArray& j) { return "(1 + (" + j + ") % 4)"; }
inline QByteArray priceOf(const QByteArray& j) { return "(20 + ((" + j + ") * 37) % 1500)"; }

} // namespace detail

// Writes the shop in one transaction; answers what is missing when the counts do not come out.
inline std::optional<QString> seed(SqliteConnection& c, const QString& shop, const QString& owner, Size size, const QDateTime& now)
{
    using namespace detail;
    const QVariantList binds{now.toSecsSinceEpoch(), shop, QStringLiteral("2026-01-05T10:00:00.000Z")};
    const QByteArray synced = "'synced', ?3";
    const QByteArray words = "w(k, word) AS (VALUES (0,'Milk'),(1,'Rice'),(2,'Sugar'),(3,'Tea'),(4,'Ghee'),(5,'Soap'),(6,'Shampoo'),"
                             "(7,'Biscuit'),(8,'Flour'),(9,'Oil'),(10,'Dal'),(11,'Salt'),(12,'Chilli'),(13,'Juice'),(14,'Water'),"
                             "(15,'Bread'),(16,'Butter'),(17,'Jam'),(18,'Honey'),(19,'Dates')) ";
    const QByteArray parties = QByteArray::number(size.customers + size.suppliers);
    const QByteArray customers = QByteArray::number(size.customers);
    SqliteTransaction tx(c);
    c.run("INSERT INTO businesses (id, owner_id, name, business_type, created_at, _sync_status, _local_updated_at) "
          "VALUES (?2, ?4, 'Raza General Store', 'General Store', '2025-01-05T10:00:00.000', " + synced + ")",
          binds + QVariantList{owner});
    c.run(counting(size.products) + ", " + words +
              "INSERT INTO products (id, business_id, name, barcode, sku, item_type, sale_unit, purchase_price, selling_price,"
              " stock_quantity, low_stock_threshold, is_active, created_at, _sync_status, _local_updated_at) "
              "SELECT 'p-' || i, ?2, a.word || ' ' || b.word || ' ' || (50 + i % 950) || 'g', '896' || (1000000000 + i), 'SKU-' || i,"
              " 'standard', 'Pcs', 80.5, 99.99, i % 200, 5.0, 1, '2026-01-05T10:00:00.000', " + synced +
              " FROM n JOIN w AS a ON a.k = i % 20 JOIN w AS b ON b.k = (i / 20) % 20",
          binds);
    for (const auto& [table, prefix, name, first, count] :
         {std::tuple{"customers", "c-", "Customer ", 0, size.customers}, std::tuple{"suppliers", "s-", "Supplier ", size.customers, size.suppliers}})
        c.run(counting(count) + "INSERT INTO " + table + " (id, business_id, name, phone_number, created_at, _sync_status, _local_updated_at) "
                  "SELECT '" + prefix + "' || i, ?2, '" + name + "' || i, printf('03%09d', 100000000 + " + QByteArray::number(first) + " + i),"
                  " '2025-06-01T09:00:00.000', " + synced + " FROM n",
              binds);
    // Each party in turn; half the entries goods on credit, the rest payments both ways.
    c.run(counting(size.entries) +
              "INSERT INTO transactions (id, business_id, customer_id, supplier_id, amount, type, sub_type, notes, transaction_date,"
              " created_at, _sync_status, _local_updated_at) "
              "SELECT 't-' || i, ?2, CASE WHEN i % " + parties + " < " + customers + " THEN 'c-' || (i % " + parties + ") END,"
              " CASE WHEN i % " + parties + " >= " + customers + " THEN 's-' || (i % " + parties + " - " + customers + ") END,"
              " (10000 + (i * 104729) % 5000000) / 100.0,"
              " CASE WHEN i % 10 < 5 OR i % 10 = 8 THEN 'credit' ELSE 'debit' END,"
              " CASE WHEN i % 10 < 5 THEN 'credit_entry' WHEN i % 10 < 8 THEN 'payment_received' WHEN i % 10 = 8 THEN 'payment_given'"
              " ELSE 'debit_entry' END,"
              " CASE WHEN i % 10 < 5 THEN 'Goods ' || (i % 17) || ' bags' ELSE 'Cash' END, " + dated("i", QByteArray::number(size.entries)) + ", " +
              dated("i", QByteArray::number(size.entries)) + ", " + synced + " FROM n",
          binds);
    const QByteArray per = QByteArray::number(size.linesPerBill);
    c.run(counting(size.lines()) +
              "INSERT INTO invoice_items (id, invoice_id, product_id, product_name, unit_name, sort_order, quantity, unit_price, total_price,"
              " _sync_status, _local_updated_at) "
              "SELECT 'line-' || i, 'bill-' || (i / " + per + "), p.id, p.name, 'Pcs', i % " + per + ", " + quantityOf("i") + ", " + priceOf("i") + ", " +
              quantityOf("i") + " * " + priceOf("i") + ", " + synced + " FROM n JOIN products AS p ON p.id = 'p-' || ((i * 7919) % " +
              QByteArray::number(size.products) + ")",
          binds);
    // One bill in ten on credit to a customer, one in forty returned whole, the rest paid.
    const QByteArray total = "(SELECT SUM(" + quantityOf("i * " + per + " + k") + " * " + priceOf("i * " + per + " + k") +
                             ") FROM (WITH RECURSIVE l(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM l WHERE k + 1 < " + per + ") SELECT k FROM l))";
    c.run(counting(size.bills) +
              "INSERT INTO invoices (id, business_id, customer_id, invoice_number, total_amount, paid_amount, payment_method, status,"
              " cashier_name, created_at, _sync_status, _local_updated_at) "
              "SELECT 'bill-' || i, ?2, CASE WHEN i % 10 = 1 THEN 'c-' || (i % " + customers + ") END, printf('INV-K7Q2-%06d', i), " + total + ","
              " CASE WHEN i % 10 = 1 THEN 0 ELSE " + total + " END, 'cash',"
              " CASE WHEN i % 40 = 3 THEN 'returned' WHEN i % 10 = 1 THEN 'unpaid' ELSE 'paid' END, 'Ali Raza', " +
              dated("i", QByteArray::number(size.bills)) + ", " + synced + " FROM n",
          binds);
    tx.commit();

    const auto count = [&c, &shop](const char* sql) { return c.scalar(sql, {shop}).toInt(); };
    const int bills = count("SELECT count(*) FROM invoices WHERE business_id = ?");
    const int lines = count("SELECT count(*) FROM invoice_items JOIN invoices ON invoices.id = invoice_items.invoice_id WHERE business_id = ?");
    const int products = count("SELECT count(*) FROM products WHERE business_id = ?");
    const int entries = count("SELECT count(*) FROM transactions WHERE business_id = ?");
    const int people = count("SELECT (SELECT count(*) FROM customers WHERE business_id = ?1) + (SELECT count(*) FROM suppliers WHERE business_id = ?1)");
    if (bills != size.bills || lines != size.lines() || products != size.products || entries != size.entries ||
        people != size.customers + size.suppliers)
        return QStringLiteral("the shop was not stored whole (%1 bills, %2 lines, %3 products, %4 entries, %5 parties)")
            .arg(bills)
            .arg(lines)
            .arg(products)
            .arg(entries)
            .arg(people);
    // A shop in use has its ledger's sums kept since its first read: a start pays no first fill.
    ledger_group_sums::settle(c, shop);
    c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    return std::nullopt;
}

} // namespace tv::bench::big_shop
