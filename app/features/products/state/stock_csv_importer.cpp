#include "stock_csv_importer.h"

#include "core/documents/report_background.h"
#include "features/products/services/stock_import_plan.h"
#include "features/products/state/product_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>

namespace tv {

namespace {

// A long list of skipped rows names this many and counts the rest.
constexpr int kLinesNamed = 12;

QString faultText(stock_csv::RowFault fault)
{
    switch (fault) {
    case stock_csv::RowFault::noName: return translate(QStringLiteral("no name"));
    case stock_csv::RowFault::noSellingPrice: return translate(QStringLiteral("no selling price"));
    case stock_csv::RowFault::unreadableNumber: return translate(QStringLiteral("unreadable number"));
    }
    return {};
}

struct Prepared {
    stock_csv::ParsedFile file;
    StockImportPlan plan;
};

} // namespace

QString StockImportReport::summary() const
{
    const QLocale english(QLocale::English);
    QStringList parts;
    parts << translate(QStringLiteral("Imported %1 items (%2 new, %3 updated)."))
                 .arg(english.toString(imported()), english.toString(added), english.toString(updated));
    if (!skipped.isEmpty()) {
        QStringList lines;
        for (qsizetype i = 0; i < skipped.size() && i < kLinesNamed; ++i)
            lines << translate(QStringLiteral("line %1 (%2)")).arg(QString::number(skipped[i].line), faultText(skipped[i].fault));
        if (skipped.size() > kLinesNamed)
            lines << translate(QStringLiteral("and %1 more")).arg(english.toString(skipped.size() - kLinesNamed));
        parts << translate(QStringLiteral("%1 rows skipped:")).arg(english.toString(skipped.size())) + u' ' + lines.join(QStringLiteral(", "));
    }
    if (refused > 0)
        parts << translate(QStringLiteral("%1 rows not imported: this device may not add or edit items.")).arg(english.toString(refused));
    if (failed > 0)
        parts << translate(QStringLiteral("%1 rows could not be saved on this PC.")).arg(english.toString(failed));
    return parts.join(u' ');
}

QCoro::Task<StockImportReport> importStockCsv(ProductNotifier& store, QByteArray content, std::function<void(int, int)> progress)
{
    const QPointer<ProductNotifier> alive(&store);
    const QList<ProductModel> listed = store.state().list();
    auto work = [content = std::move(content), listed]() {
        Prepared out;
        out.file = stock_csv::parseStockCsv(content);
        if (!out.file.tooShort)
            out.plan = StockImportPlan::of(out.file.rows, listed);
        return out;
    };
    QCoro::Task<Prepared> preparing = runInBackground(QThreadPool::globalInstance(), std::move(work));
    Prepared prepared = co_await preparing;
    StockImportReport report;
    report.tooShort = prepared.file.tooShort;
    report.skipped = prepared.file.skipped;
    if (report.tooShort || !alive)
        co_return report;
    QList<ProductNotifier::ImportEdit> edits;
    edits.reserve(prepared.plan.updated.size());
    for (StockImportPlan::Update& u : prepared.plan.updated)
        edits.append({u.productId, std::move(u.edit)});
    QCoro::Task<ProductNotifier::ImportOutcome> writing = store.importProducts(std::move(prepared.plan.added), std::move(edits), std::move(progress));
    const ProductNotifier::ImportOutcome outcome = co_await writing;
    report.added = outcome.added;
    report.updated = outcome.updated;
    report.refused = outcome.refused;
    report.failed = outcome.failed;
    co_return report;
}

} // namespace tv
