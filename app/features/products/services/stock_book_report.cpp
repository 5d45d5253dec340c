#include "stock_book_report.h"

#include "stock_book_filter.h"

#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_theme.h"
#include "core/utils/clock.h"
#include "core/utils/file_names.h"

#include <QtCore/QLocale>

#include <cmath>

namespace tv::stock_book_report {

namespace {
QString amount(const QString& symbol, Money m)
{
    return symbol + u' ' + QLocale(QLocale::English).toString(qint64(std::trunc(m.toDouble())));
}
} // namespace

QList<ProductModel> productsIn(const QList<ProductModel>& products, const QDateTime& start, const QDateTime& end, bool filterByDate)
{
    if (!filterByDate)
        return products;
    const QDateTime from(start.date(), QTime(0, 0));
    const QDateTime to(end.date(), QTime(23, 59, 59, 999));
    const QDateTime now = Clock::instance().now();
    QList<ProductModel> kept;
    for (const ProductModel& p : products) {
        const QDateTime created = p.createdAt.isValid() ? p.createdAt : now;
        if (created >= from && created <= to)
            kept.append(p);
    }
    return kept;
}

StockBookReportTotals totalsOf(const QList<ProductModel>& products)
{
    StockBookReportTotals t;
    t.products = int(products.size());
    for (const ProductModel& p : products) {
        t.stockValue += p.stockValue();
        t.potentialProfit += p.stockProfit();
        if (p.isAtLowStockLevel())
            ++t.lowStock;
    }
    return t;
}

ReportDocument layOut(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol, const QList<ProductModel>& products)
{
    ReportPager pager(kit, header, ReportPageSetup::a4Landscape());
    const QString cur = QStringLiteral(" (") + currencySymbol + u')';
    const QStringList titles{QStringLiteral("#"),    QStringLiteral("Item"),          QStringLiteral("Category"),     QStringLiteral("Stock"),
                             QStringLiteral("Unit"), QStringLiteral("Cost") + cur,   QStringLiteral("Price") + cur, QStringLiteral("Value") + cur};
    QList<QStringList> rows;
    for (int i = 0; i < products.size(); ++i) {
        const ProductModel& p = products[i];
        rows.append({QString::number(i + 1), p.name, p.categoryName.value_or(QStringLiteral("-")), stock_book::quantityText(p.stockOnHand()),
                     p.saleUnit, amount(currencySymbol, p.purchasePrice), amount(currencySymbol, p.sellingPrice),
                     amount(currencySymbol, p.stockValue())});
    }
    if (rows.isEmpty())
        rows.append({QStringLiteral("-"), QStringLiteral("No items in this report"), {}, {}, {}, {}, {}, {}});
    pager.addTable(titles, rows, {1, 5, 3, 2, 2, 2, 2, 3});
    const StockBookReportTotals t = totalsOf(products);
    pager.addSummary({{QStringLiteral("Total Items"), QString::number(t.products)},
                      {QStringLiteral("Stock Value"), amount(currencySymbol, t.stockValue)},
                      {QStringLiteral("Potential Profit"), amount(currencySymbol, t.potentialProfit)},
                      {QStringLiteral("Low Stock Items"), QString::number(t.lowStock)}});
    pager.addEndStamp();
    return pager.finish();
}

QString fileName(const QString& businessName, bool daily)
{
    return safeFileNamePart(ReportKit::displayName(businessName)) + (daily ? QStringLiteral("_DailyStockReport.pdf") : QStringLiteral("_AllStockReport.pdf"));
}

} // namespace tv::stock_book_report

namespace tv {

QCoro::Task<ReportDocument> buildStockBookPdfDoc(QString businessName, QString currencySymbol, QList<ProductModel> products, QDateTime start,
                                                 QDateTime end, bool filterByDate)
{
    const std::optional<QByteArray> logo = co_await ReportLogoCache::instance().prepareActiveBusinessLogo(std::nullopt);
    ReportHeaderInfo header;
    header.title = filterByDate ? stock_book_report::kPeriodTitle : stock_book_report::kWholeTitle;
    header.start = start;
    header.end = end;
    header.businessName = businessName;
    header.businessLogo = logo ? ReportKit::decodeImage(*logo) : std::nullopt;
    header.generatedAt = Clock::instance().now();
    ReportKit kit(reportTheme());
    const QList<ProductModel> kept = stock_book_report::productsIn(products, start, end, filterByDate);
    auto work = [kit = std::move(kit), header = std::move(header), symbol = std::move(currencySymbol), kept] {
        return stock_book_report::layOut(kit, header, symbol, kept);
    };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

} // namespace tv
