// A 30-line bill saved at a counter in its usual state (a catalogue of 2,000 products loaded,
// 3,000 earlier bills): createInvoice (numbering, the bill, its lines, the stock of each line, the
// sales voucher and every queued change in one transaction) beside every row that save wrote
// (queue entries and voucher rows too) inserted again raw in one transaction with prepared
// statements, taking turns. Each figure is a median of rounds; the goal is a ratio of at most 3.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "core/app_context.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/platform/plugin_registry.h"
#include "core/services/business_service.h"
#include "features/pos/services/sale_rows.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/state/product_notifier.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kCatalogue = 2000;
constexpr int kEarlierBills = 3000;
constexpr int kLines = 30;
constexpr int kRounds = 30;
// The book of a busy shop after a few years: the sale must not copy it.
constexpr int kBigBook = 200000;
const QString kShop = QStringLiteral("c0000000-0000-4000-8000-0000000000b1");

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString productId(int i)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
}

void write(SqliteConnection& c, const QString& table, const QVariantMap& row)
{
    RowWriter(c, table).replace(row.keys(), row.values());
}

// 30 lines of different products, the first of them moving with each round.
NewSale billOf30(int round)
{
    NewSale s;
    for (int i = 0; i < kLines; ++i) {
        SaleLine l;
        l.productId = productId((round * kLines + i) % kCatalogue);
        l.productName = QStringLiteral("Product %1").arg(i);
        l.quantity = 1 + i % 3;
        l.unitPrice = Money::fromRupees(40 + i);
        s.items.append(l);
        s.totalAmount += l.lineTotal();
    }
    s.subtotal = s.paidAmount = s.totalAmount;
    return s;
}

// The bill, its lines and one movement a line, as createInvoice stores them, with no queue
// entries: the earlier bills of the book.
void writeEarlier(SqliteConnection& c, const NewSale& sale, const QString& number)
{
    const QString id = newId();
    const InvoiceModel bill = sale_rows::billOf(sale, id, number, kShop, QDateTime::currentDateTime(), {}, std::nullopt);
    SqliteTransaction tx(c);
    write(c, QStringLiteral("invoices"), sale_rows::billRow(bill));
    for (const InvoiceItemModel& line : *bill.items)
        write(c, QStringLiteral("invoice_items"), sale_rows::lineRow(line));
    tx.commit();
}

// Bills of one line each, written in one statement, until the book holds `total` bills.
void growBook(SqliteConnection& c, int total)
{
    const int have = c.scalar("SELECT count(*) FROM invoices").toInt();
    SqliteTransaction tx(c);
    c.run("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
          "INSERT INTO invoices (id, business_id, invoice_number, total_amount, paid_amount, status, payment_method, created_at) "
          "SELECT 'big-' || i, ?, 'INV-BIG-' || i, 40, 40, 'paid', 'cash', "
          "strftime('%Y-%m-%dT%H:%M:%f', '2024-01-01', '+' || (i * 5) || ' minutes') FROM n",
          {have, total - 1, kShop});
    c.run("INSERT INTO invoice_items (id, invoice_id, product_id, product_name, quantity, unit_price, total_price, sort_order) "
          "SELECT 'big-line-' || substr(id, 5), id, ?, 'Product 0', 1, 40, 40, 0 FROM invoices WHERE id LIKE 'big-%'",
          {productId(0)});
    tx.commit();
}

// Every table a sale writes into.
const char* const kSaleTables[] = {"invoices",   "invoice_items",      "stock_movements", "vouchers",     "voucher_items",
                                   "voucher_entries", "voucher_audit_logs", "cash_entries", "transactions", "_sync_queue"};

QHash<QString, qint64> lastRowids(SqliteConnection& c)
{
    QHash<QString, qint64> last;
    for (const char* table : kSaleTables)
        last.insert(table, c.scalar(QByteArray("SELECT coalesce(max(rowid), 0) FROM ") + table).toLongLong());
    return last;
}

// The rows one sale wrote, table by table, as the raw side writes them again.
struct SaleRows {
    QList<std::pair<QString, QVariantMap>> rows;
    QList<std::pair<QString, double>> stockMoves;
};

SaleRows rowsWrittenSince(SqliteConnection& c, const QHash<QString, qint64>& before)
{
    SaleRows out;
    for (const char* table : kSaleTables)
        for (QVariantMap row : c.query(QByteArray("SELECT * FROM ") + table + " WHERE rowid > ?", {before.value(table)})) {
            if (row.contains("product_id") && QByteArray(table) == "stock_movements")
                out.stockMoves.append({row.value("product_id").toString(), row.value("quantity").toDouble()});
            out.rows.append({QString::fromLatin1(table), row});
        }
    return out;
}

// The same rows as the sale wrote, each under a new id, with the same stock figures moved, raw in
// one transaction with prepared statements.
void writeRaw(SqliteConnection& c, const SaleRows& sale)
{
    SqliteTransaction tx(c);
    for (auto [table, row] : sale.rows) {
        if (table == QLatin1String("_sync_queue"))
            row.remove("id");
        else
            row.insert("id", newId());
        write(c, table, row);
    }
    for (const auto& [product, quantity] : sale.stockMoves)
        c.run("UPDATE products SET stock_quantity = stock_quantity - ? WHERE id = ?", {quantity, product});
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    test::installFakePlugins();
    registerSyncedTables();
    QTemporaryDir home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
    {
        AppContext context(home.path());
        // A counter off the network: uploads wait, as they do in a shop whose line is down.
        test::fakeConnectivity().set(false);
        QCoro::waitFor(ConnectivityService::instance().initialize());
        QCoro::waitFor(BusinessService::instance().setActiveBusinessId(kShop));
        SqliteConnection& c = *QCoro::waitFor(OfflineDatabase::instance().database());
        {
            SqliteTransaction tx(c);
            for (int i = 0; i < kCatalogue; ++i) {
                ProductModel p = ProductNotifier::draft();
                p.id = productId(i);
                p.businessId = kShop;
                p.name = QStringLiteral("Product %1").arg(i);
                p.sellingPrice = Money::fromRupees(40 + i % 50);
                p.stockQuantity = 1'000'000;
                p.createdAt = QDateTime::currentDateTime();
                write(c, QStringLiteral("products"), p.toJson().toVariantMap());
            }
            tx.commit();
        }
        for (int i = 0; i < kEarlierBills; ++i) {
            NewSale earlier = billOf30(i);
            earlier.items = earlier.items.mid(0, 3);
            writeEarlier(c, earlier, QStringLiteral("INV-OLD-%1").arg(i, 5, 10, QLatin1Char('0')));
        }
        ProductNotifier& products = productsProvider();
        QCoro::waitFor(products.loadProducts());
        InvoiceNotifier& invoices = invoicesProvider();
        QCoro::waitFor(invoices.loadInvoices());
        if (products.state().list().size() != kCatalogue)
            std::printf("the catalogue loaded %d products, not %d\n", int(products.state().list().size()), kCatalogue);
        // The counter's tag is read once, at its first save; what that save wrote is what the raw
        // side writes again.
        const QHash<QString, qint64> before = lastRowids(c);
        QCoro::waitFor(invoices.createInvoice(billOf30(0)));
        const SaleRows written = rowsWrittenSince(c, before);

        int saved = 1, refused = 0;
        const auto rounds = runAlternating(
            kRounds,
            [&](Rounds& r) { r.time("raw", [&] { writeRaw(c, written); }); },
            [&](Rounds& r) {
                const NewSale sale = billOf30(saved++);
                r.time("save", [&] {
                    if (!QCoro::waitFor(invoices.createInvoice(sale)))
                        ++refused;
                });
            });
        const Spread rawSpread = rounds.first.spread("raw");
        const Spread saveSpread = rounds.second.spread("save");
        std::printf("a %d-line bill saved with %d products and %d bills stored: createInvoice %s; the same %d rows (and %d stock "
                    "figures) raw in one transaction %s; ratio %.2fx (goal <= 3x)%s\n",
                    kLines, kCatalogue, kEarlierBills, describe(saveSpread).c_str(), int(written.rows.size()),
                    int(written.stockMoves.size()), describe(rawSpread).c_str(),
                    saveSpread.median / rawSpread.median, refused ? " SOME SAVES FAILED" : "");

        growBook(c, kBigBook);
        QCoro::waitFor(invoices.loadInvoices());
        const int listed = c.scalar("SELECT count(*) FROM invoices").toInt();
        Rounds big;
        for (int i = 0; i < kRounds; ++i) {
            const NewSale sale = billOf30(saved++);
            big.time("save", [&] {
                if (!QCoro::waitFor(invoices.createInvoice(sale)))
                    ++refused;
            });
        }
        std::printf("a sale with 200,000 bills in the book (%d in the file): createInvoice %s%s\n", listed, describe(big.spread("save")).c_str(),
                    refused ? " SOME SAVES FAILED" : "");
    }
    PluginRegistry::instance().clear();
    return 0;
}
