// A scanned code to its product among 100,000 products of a business, beside the indexed SQLite
// lookup of the same code (SELECT by business and barcode on idx_products_barcode). The goals:
// at most twice the SQLite lookup and under 1 ms per scan. The index's build is timed apart: it
// runs when the product codes change, not per scan. Figures are printed, never checked.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/products/services/scan_resolution.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <random>

using namespace tv;

namespace {

constexpr int kProducts = 100'000;
constexpr int kScansPerRound = 20'000;
constexpr int kRounds = 9;
const QString kShop = QStringLiteral("b0000000-0000-4000-8000-00000000000b");

// Each i gets a 13-digit code of its own: 0 gives 8964001000003 and 99,999 gives 8964001699996,
// the padding holding the length fixed.
QString barcodeOf(int i)
{
    return QStringLiteral("8964%1").arg(i * 7 + 1000003, 9, 10, QLatin1Char('0'));
}

QList<ProductModel> catalogue()
{
    QList<ProductModel> out;
    out.reserve(kProducts);
    for (int i = 0; i < kProducts; ++i) {
        ProductModel p;
        p.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        p.businessId = kShop;
        p.name = QStringLiteral("Product %1").arg(i);
        p.barcode = barcodeOf(i);
        // SKUs and variation barcodes are extra codes for the index build; the timed scans look up
        // main barcodes alone. Both %1 marks take i, so product 50 carries variation v50 with
        // barcode 7750.
        if (i % 3 == 0)
            p.sku = QStringLiteral("SKU-%1").arg(i);
        if (i % 50 == 0)
            p.variationsJson = QStringLiteral(R"([{"id":"v%1","name":"Large","barcode":"77%1"}])").arg(i);
        out.append(p);
    }
    return out;
}

// One transaction around all the inserts spares a commit per row. Every product must have a
// barcode, since it is dereferenced unchecked, while a missing SKU is bound as a null QVariant.
// Variations are not written to the table.
void fillTable(SqliteConnection& db, const QList<ProductModel>& products)
{
    SqliteTransaction tx(db);
    for (const ProductModel& p : products)
        db.run("INSERT INTO products (id, business_id, name, barcode, sku) VALUES (?, ?, ?, ?, ?)",
               {p.id, p.businessId, p.name, *p.barcode, p.sku ? QVariant(*p.sku) : QVariant()});
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Declared after the folder, so the connection closes before the folder is removed.
    const auto db = OfflineDatabase::openFile(dir.filePath(QStringLiteral("bench.db")));
    const QList<ProductModel> products = catalogue();
    fillTable(*db, products);

    // The fixed seed repeats the same picks from run to run. Both bounds are inclusive, hence the
    // minus one, and a code may be picked more than once.
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> pick(0, kProducts - 1);
    QStringList codes;
    for (int i = 0; i < kScansPerRound; ++i)
        codes << barcodeOf(pick(random));

    bench::Rounds build;
    for (int r = 0; r < kRounds; ++r) {
        // A new object each round, so that no build starts from an index already filled.
        ScanResolution fresh;
        build.time("build", [&] { fresh.rebuild(products); });
    }

    ScanResolution scan;
    scan.rebuild(products);
    // One total over all the lookup loops below: each hit adds one, so a miss lowers the printed
    // figure without telling which loop missed.
    std::size_t found = 0;
    // Turns a whole round's milliseconds into microseconds per scan: 30 ms over 20,000 scans is
    // 1.5 us.
    const auto perScanUs = [&](double ms) { return ms * 1000.0 / kScansPerRound; };
    // Both sides record under the name "scan" but into separate Rounds, returned in the order of
    // the two lambdas.
    auto [sqlite, index] = bench::runAlternating(
        kRounds,
        [&](bench::Rounds& out) {
            const double ms = bench::millisecondsOf([&] {
                for (const QString& code : codes)
                    found += db->query("SELECT * FROM products WHERE business_id = ? AND barcode = ? LIMIT 1", {kShop, code}).size();
            });
            out.record("scan", perScanUs(ms));
        },
        [&](bench::Rounds& out) {
            const double ms = bench::millisecondsOf([&] {
                for (const QString& code : codes)
                    found += scan.resolve(products, code).has_value();
            });
            out.record("scan", perScanUs(ms));
        });
    // A scan in a tolerant form: a hyphen inside, a blank before and a line end after.
    bench::Rounds tolerant = bench::runRounds(kRounds, [&](bench::Rounds& out) {
        const double ms = bench::millisecondsOf([&] {
            // 8964001000003 is scanned as a blank, 8964-001000003 and a line end. Building that
            // string falls inside the timing, so this figure is not the lookup's cost alone.
            for (const QString& code : codes)
                found += scan.resolve(products, QStringLiteral(" ") + code.left(4) + QStringLiteral("-") + code.mid(4) + QStringLiteral("\r\n")).has_value();
        });
        out.record("scan", perScanUs(ms));
    });

    // Compares the medians of exact-code scans; the tolerant form has no part in the ratio.
    const double ratio = index.spread("scan").median / sqlite.spread("scan").median;
    std::printf("scan resolution among %d products, %d scans a round (%zu found):\n", kProducts, kScansPerRound, found);
    std::printf("  index build (when codes change): %s\n", bench::describe(build.spread("build")).c_str());
    std::printf("  SQLite indexed lookup:           %s\n", bench::describe(sqlite.spread("scan"), "us").c_str());
    std::printf("  scan resolution, exact code:     %s  (%.2fx SQLite; goal <= 2x and < 1000 us)\n",
                bench::describe(index.spread("scan"), "us").c_str(), ratio);
    std::printf("  scan resolution, tolerant form:  %s\n", bench::describe(tolerant.spread("scan"), "us").c_str());
    return 0;
}
