/*
 * Imports a stock CSV in two stages and reports the result in words. The first stage runs on the
 * database worker: it parses the file, looks up the stored products its rows may mean and plans
 * which rows add and which update. The second hands that plan to the product store, which does the
 * writing and returns the counts. Faults found while parsing travel in the report beside those
 * counts, and a failed lookup ends the import before the store is asked to write.
 */
#include "stock_csv_importer.h"

#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/services/business_service.h"
#include "core/utils/notice_log.h"
#include "core/utils/shop_sizes.h"
#include "features/products/data/product_lookup.h"
#include "features/products/services/stock_import_plan.h"
#include "features/products/state/product_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>

namespace tv {

namespace {

// A long list of lines names this many and counts the rest.
constexpr int kLinesNamed = 12;

QString faultText(stock_csv::RowFault fault)
{
    // Without a default case a compiler can warn when a new fault has no text here. The empty text
    // below is reached only by a value outside the enum's listed cases.
    switch (fault) {
    case stock_csv::RowFault::noName: return translate(QStringLiteral("no name"));
    case stock_csv::RowFault::noSellingPrice: return translate(QStringLiteral("no selling price"));
    case stock_csv::RowFault::unreadableNumber: return translate(QStringLiteral("unreadable number"));
    case stock_csv::RowFault::numberTooLarge: return translate(QStringLiteral("a number far larger than any a shop keeps"));
    case stock_csv::RowFault::textTooLong:
        return translate(QStringLiteral("a text longer than %1 characters")).arg(QLocale(QLocale::English).toString(shop_sizes::kLongestText));
    case stock_csv::RowFault::strayQuote: return translate(QStringLiteral("a quote mark that does not close its cell"));
    }
    return {};
}

struct Prepared {
    stock_csv::ParsedFile file;
    StockImportPlan plan;
    // The file's products could not be looked up: none of its rows is written.
    bool unmatched = false;
};

// The first lines of a long list by number, and how many more there are.
QString namedLines(qsizetype count, const std::function<QString(qsizetype)>& lineText)
{
    // Fifteen lines give twelve named ones and "and 3 more"; exactly twelve give no tail.
    QStringList lines;
    for (qsizetype i = 0; i < count && i < kLinesNamed; ++i)
        lines << lineText(i);
    if (count > kLinesNamed)
        lines << translate(QStringLiteral("and %1 more")).arg(QLocale(QLocale::English).toString(count - kLinesNamed));
    return lines.join(QStringLiteral(", "));
}

} // namespace

QString StockImportReport::summary() const
{
    // A file that is not text has no rows to count, so this sentence stands alone.
    if (notText)
        return translate(QStringLiteral("This is not a CSV file."));
    const QLocale english(QLocale::English);
    QStringList parts;
    // Stated even when nothing was imported; the parts after it appear only when they have
    // something to tell.
    parts << translate(QStringLiteral("Imported %1 items (%2 new, %3 updated)."))
                 .arg(english.toString(imported()), english.toString(added), english.toString(updated));
    // Said only when the products they were folded into are stored.
    if (!mergedLines.isEmpty() && imported() > 0) {
        const QString lines = namedLines(mergedLines.size(), [this](qsizetype i) {
            return translate(QStringLiteral("line %1")).arg(QString::number(mergedLines[i]));
        });
        parts << translate(QStringLiteral("%1 rows repeat an item of an earlier row and were merged into it:")).arg(english.toString(mergedLines.size()))
                     + u' ' + lines + u'.';
    }
    if (!skipped.isEmpty())
        parts << translate(QStringLiteral("%1 rows skipped:")).arg(english.toString(skipped.size())) + u' '
                     + namedLines(skipped.size(), [this](qsizetype i) {
                           return translate(QStringLiteral("line %1 (%2)")).arg(QString::number(skipped[i].line), faultText(skipped[i].fault));
                       });
    if (refused > 0)
        parts << translate(QStringLiteral("%1 rows not imported: this device may not add or edit items.")).arg(english.toString(refused));
    if (failed > 0)
        parts << translate(QStringLiteral("%1 rows could not be saved on this PC.")).arg(english.toString(failed));
    return parts.join(u' ');
}

QCoro::Task<StockImportReport> importStockCsv(ProductNotifier& store, QByteArray content, std::function<void(int, int)> progress)
{
    // The store may be destroyed while this coroutine is suspended, so the pointer is tested after
    // a wait before the store is used again.
    const QPointer<ProductNotifier> alive(&store);
    QString business = store.lookupBusiness();
    if (business.isEmpty()) {
        // Before the store's first load: matched against no business, every row would be made
        // again as a new product.
        QCoro::Task<QString> asking = store.context().service<BusinessService>().getActiveBusinessId();
        business = co_await asking;
        if (!alive)
            co_return StockImportReport{};
    }
    // Read, matched against the products the file holds and planned on the database worker: the
    // catalogue is never copied for it.
    std::function<Prepared(SqliteConnection&)> work = [content = std::move(content), business](SqliteConnection& c) {
        // Runs on the worker, so it works only with its captured copies and the connection it is
        // given, not with the store.
        Prepared out;
        out.file = stock_csv::parseStockCsv(content);
        if (out.file.tooShort || out.file.notText)
            return out;
        QStringList barcodes, skus, names;
        for (const stock_csv::ImportRow& row : std::as_const(out.file.rows)) {
            // Each row is looked up by one key only: its barcode, else its SKU, else its name. A
            // row with both a barcode and a SKU adds nothing to the SKU list.
            if (row.barcode)
                barcodes << row.barcode->trimmed();
            else if (row.sku)
                skus << row.sku->trimmed();
            else
                names << row.name;
        }
        QList<ProductModel> named;
        try {
            if (!business.isEmpty())
                named = product_lookup::namedByImport(c, business, barcodes, skus, names);
        } catch (const SqliteError& e) {
            // Unmatched rows would be made again as new products: nothing is written.
            notice(QStringLiteral("Stock import error: "), QString::fromUtf8(e.what()));
            // The parsed file stays in the result, so the report can still list skipped rows and
            // count those left unwritten.
            out.unmatched = true;
            return out;
        }
        out.plan = StockImportPlan::of(out.file.rows, named);
        return out;
    };
    QCoro::Task<QueryOutcome<Prepared>> preparing =
        worker_read::onWorker<Prepared>(store.context(), QStringLiteral("Stock import"), QStringLiteral("The file could not be matched"),
                                        std::move(work));
    QueryOutcome<Prepared> read = co_await preparing;
    // A worker read that failed as a whole is treated like a failed lookup, but with no parsed
    // rows.
    Prepared prepared = read.ok() ? std::move(*read.value) : Prepared{.unmatched = true};
    StockImportReport report;
    report.tooShort = prepared.file.tooShort;
    report.notText = prepared.file.notText;
    report.skipped = prepared.file.skipped;
    // Copied before the plan's lists are moved into the store's import further down.
    report.mergedLines = prepared.plan.mergedLines;
    if (prepared.unmatched) {
        // A failed lookup on 40 parsed rows reports 40. When the whole read failed there are no
        // rows to count, and 1 keeps the failure visible in the summary.
        report.failed = std::max(1, int(prepared.file.rows.size()));
        co_return report;
    }
    // If the store is gone by now, the report still carries the skipped and merged lines, with
    // nothing counted as added or updated.
    if (report.tooShort || report.notText || !alive)
        co_return report;
    QList<ProductNotifier::ImportEdit> edits;
    edits.reserve(prepared.plan.updated.size());
    // The loop variable is a plain reference so that each edit can be moved out; the plan's
    // updates are spent afterwards.
    for (StockImportPlan::Update& u : prepared.plan.updated)
        edits.append({u.productId, std::move(u.edit)});
    QCoro::Task<ProductNotifier::ImportOutcome> writing = store.importProducts(std::move(prepared.plan.added), std::move(edits), std::move(progress));
    const ProductNotifier::ImportOutcome outcome = co_await writing;
    // The counts come from what the store says it did, not from the plan's sizes, since planned
    // rows may be refused or fail to save.
    report.added = outcome.added;
    report.updated = outcome.updated;
    report.refused = outcome.refused;
    report.failed = outcome.failed;
    co_return report;
}

} // namespace tv
