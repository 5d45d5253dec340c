/*
 * Builds the stock book PDF in two stages. The coroutine first collects the logo, the header and
 * the products of the period, then hands them to a background task that lays out the table, the
 * summary and the end stamp. Rows and totals are worked out from the same filtered list with the
 * same product methods, so the summary agrees with the rows above it. The text helpers give
 * numbers and missing values one form throughout the report.
 */
#include "stock_book_report.h"

#include "stock_book_filter.h"

#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_theme.h"
#include "core/utils/clock.h"
#include "core/utils/file_names.h"

#include <cmath>

namespace tv::stock_book_report {

namespace {

QString stockBookSymbolled(const QString& symbol, Money m)
{
    return symbol + u' ' + numberText(m);
}

} // namespace

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    // Half away from zero, as std::round does; "-0" never prints.
    const double whole = std::round(value);
    // The tolerance catches values that two decimals would print as ".00": 12.996 rounds to 13, is
    // 0.004 away and prints "13", while 2.5 is 0.5 away from 3 and prints "2.50".
    if (std::abs(value - whole) < 0.005)
        return QString::number(qint64(whole) == 0 ? 0 : qint64(whole));
    return QString::number(value, 'f', 2);
}

QString numberText(Money m)
{
    // From the paisas themselves: a total is printed exactly as the rows it sums.
    const qint64 p = m.paisas();
    // The sign is set aside and put back at the end, since the whole part alone can lose it: -5
    // paisas gives 0 and 05, printed "-0.05". The padding to two digits keeps 1205 paisas "12.05"
    // rather than "12.5".
    const qint64 magnitude = p < 0 ? -p : p;
    QString text = QString::number(magnitude / 100);
    if (magnitude % 100 != 0)
        text += u'.' + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return p < 0 ? u'-' + text : text;
}

QString attributeText(const std::optional<QString>& value)
{
    const QString trimmed = value.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("-") : trimmed;
}

// Without the date filter the list comes back as it is and both dates are ignored. With it, both
// end days count in full and the order is kept.
QList<ProductModel> productsIn(const QList<ProductModel>& products, const QDateTime& start, const QDateTime& end, bool filterByDate)
{
    if (!filterByDate)
        return products;
    // Whole local days: the range's own times of day do not narrow it.
    const QDateTime from(start.toLocalTime().date(), QTime(0, 0));
    const QDateTime to(end.toLocalTime().date(), QTime(23, 59, 59, 999));
    // Read once, so that every product without a valid creation date gets the same moment; such
    // products appear only when the range includes today.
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
        // The same test puts "(Low)" on a row in the layout, so this count equals the number of
        // marked rows.
        if (p.isAtLowStockLevel())
            ++t.lowStock;
    }
    return t;
}

// Titles, each row, the placeholder row and the column widths all hold ten entries in the same
// order; a column added to one must be added to all of them.
ReportDocument layOut(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol, const QList<ProductModel>& products)
{
    ReportPager pager(kit, header, ReportPageSetup::a4Landscape());
    const QString cur = QStringLiteral(" (") + currencySymbol + u')';
    const QStringList titles{QStringLiteral("#"),        QStringLiteral("Product Name"), QStringLiteral("Category"),
                             QStringLiteral("Sub-Category"), QStringLiteral("Brand"),    QStringLiteral("Rack No."),
                             QStringLiteral("Qty"),      QStringLiteral("Buy") + cur,   QStringLiteral("Sell") + cur,
                             QStringLiteral("Value") + cur};
    QList<QStringList> rows;
    rows.reserve(products.size());
    for (int i = 0; i < products.size(); ++i) {
        const ProductModel& p = products[i];
        QString quantity = numberText(p.stockOnHand());
        if (p.isAtLowStockLevel())
            quantity += QStringLiteral(" (Low)");
        rows.append({QString::number(i + 1), p.name, attributeText(p.categoryName), attributeText(p.subCategoryName),
                     attributeText(p.brandName), attributeText(p.rackLocation), quantity, stockBookSymbolled(currencySymbol, p.purchasePrice),
                     stockBookSymbolled(currencySymbol, p.sellingPrice), stockBookSymbolled(currencySymbol, p.stockValue())});
    }
    // An empty list still prints a table, with one row saying so. The totals are taken from the
    // products and not from the rows, so this row is not counted and the summary shows 0.
    if (rows.isEmpty()) {
        const QString none = QStringLiteral("-");
        rows.append({none, QStringLiteral("No products found in inventory"), none, none, none, none, none, none, none, none});
    }
    pager.addTable(titles, rows, {1, 4, 2, 2, 2, 2, 2, 2, 2, 2});
    const StockBookReportTotals t = totalsOf(products);
    pager.addSummary({{QStringLiteral("Total Products"), QString::number(t.products)},
                      {QStringLiteral("Total Stock Value"), stockBookSymbolled(currencySymbol, t.stockValue)},
                      {QStringLiteral("Est. Stock Profit"), stockBookSymbolled(currencySymbol, t.potentialProfit)},
                      {QStringLiteral("Low Stock Items"), QString::number(t.lowStock)}});
    pager.addEndStamp();
    return pager.finish();
}

QString fileName(const QString& businessName, bool daily)
{
    // The suffix is added after the business name has been made safe, so it always stands
    // unchanged at the end.
    return safeFileNamePart(ReportKit::displayName(businessName)) + (daily ? QStringLiteral("_DailyStockReport.pdf") : QStringLiteral("_AllStockReport.pdf"));
}

} // namespace tv::stock_book_report

namespace tv {

// The parameters are taken by value because the coroutine suspends before it uses them, and
// references to the caller's objects might not outlive that wait.
QCoro::Task<ReportDocument> buildStockBookPdfDoc(QString businessName, QString currencySymbol, QList<ProductModel> products, QDateTime start,
                                                 QDateTime end, bool filterByDate)
{
    const std::optional<QByteArray> logo = co_await ReportLogoCache::instance().prepareActiveBusinessLogo(std::nullopt);
    ReportHeaderInfo header;
    // The title follows the same flag as the filter, while the start and end dates go into the
    // header in either case.
    header.title = filterByDate ? stock_book_report::kPeriodTitle : stock_book_report::kWholeTitle;
    header.start = start;
    header.end = end;
    header.businessName = businessName;
    header.businessLogo = logo ? ReportKit::decodeImage(*logo) : std::nullopt;
    header.generatedAt = Clock::instance().now();
    ReportKit kit(reportTheme());
    const QList<ProductModel> kept = stock_book_report::productsIn(products, start, end, filterByDate);
    // The task owns all it needs: kit, header and symbol are moved in, and the list is a cheap
    // implicitly shared copy. Nothing moved from here may be used below this point.
    auto work = [kit = std::move(kit), header = std::move(header), symbol = std::move(currencySymbol), kept] {
        return stock_book_report::layOut(kit, header, symbol, kept);
    };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

} // namespace tv
