// A 30-line bill saved at a counter in its usual state (a catalogue of 2,000 products loaded,
// 3,000 earlier bills): createInvoice (numbering, the bill, its lines, the stock of each line, the
// sales voucher and every queued change in one transaction) beside the same bill, lines and
// movements inserted raw in one transaction with prepared statements, taking turns. Each figure
// is a median of rounds; the goal is a ratio of at most 3.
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

// The bill, its lines and one movement a line, as createInvoice stores them, with no queue entries.
void writeRaw(SqliteConnection& c, const NewSale& sale, const QString& number)
{
    const QString id = newId();
    const InvoiceModel bill = sale_rows::billOf(sale, id, number, kShop, QDateTime::currentDateTime(), {}, std::nullopt);
    SqliteTransaction tx(c);
    write(c, QStringLiteral("invoices"), sale_rows::billRow(bill));
    for (const InvoiceItemModel& line : *bill.items)
        write(c, QStringLiteral("invoice_items"), sale_rows::lineRow(line));
    for (const StockMovementRequest& m : sale_rows::saleMovements(sale, bill))
        write(c, QStringLiteral("stock_movements"),
              QVariantMap{{"id", newId()},
                          {"business_id", kShop},
                          {"product_id", m.productId},
                          {"direction", "stock_out"},
                          {"quantity", m.quantity * m.unitMultiplier},
                          {"reference_type", "invoice"},
                          {"reference_id", id},
                          {"reason", "sale"},
                          {"notes", m.notes},
                          {"moved_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                          {"_sync_status", "pending_create"}});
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
            writeRaw(c, earlier, QStringLiteral("INV-OLD-%1").arg(i, 5, 10, QLatin1Char('0')));
        }
        ProductNotifier& products = productsProvider();
        QCoro::waitFor(products.loadProducts());
        InvoiceNotifier& invoices = invoicesProvider();
        QCoro::waitFor(invoices.loadInvoices());
        if (products.state().list().size() != kCatalogue)
            std::printf("the catalogue loaded %d products, not %d\n", int(products.state().list().size()), kCatalogue);
        // The counter's tag is read once, at its first save.
        QCoro::waitFor(invoices.createInvoice(billOf30(0)));

        int raw = 0, saved = 1, refused = 0;
        const auto rounds = runAlternating(
            kRounds,
            [&](Rounds& r) {
                const NewSale sale = billOf30(raw);
                const QString number = QStringLiteral("INV-RAW-%1").arg(raw++);
                r.time("raw", [&] { writeRaw(c, sale, number); });
            },
            [&](Rounds& r) {
                const NewSale sale = billOf30(saved++);
                r.time("save", [&] {
                    if (!QCoro::waitFor(invoices.createInvoice(sale)))
                        ++refused;
                });
            });
        const Spread rawSpread = rounds.first.spread("raw");
        const Spread saveSpread = rounds.second.spread("save");
        std::printf("a %d-line bill saved with %d products and %d bills stored: createInvoice %s; the same rows raw in one "
                    "transaction %s; ratio %.2fx (goal <= 3x)%s\n",
                    kLines, kCatalogue, kEarlierBills, describe(saveSpread).c_str(), describe(rawSpread).c_str(),
                    saveSpread.median / rawSpread.median, refused ? " SOME SAVES FAILED" : "");
    }
    PluginRegistry::instance().clear();
    return 0;
}
