/*
 * Lays out a PDF that compares one cashier's shift windows and then ranks the period's cashiers.
 * It only formats: figures arrive computed in the input, CashierReportPages handles the page flow,
 * and each row is added as its own block so that page breaks fall between rows.
 */
#include "cashier_compare_pdf.h"

#include "cashier_report_pages.h"
#include "core/documents/report_theme.h"
#include "features/cashiers/reports/cashier_tracking_rows.h"
#include "l10n/translate.h"

namespace tv {

namespace {

const QColor kComparePdfWindowBand{0xE2, 0xE8, 0xF0};
const QColor kComparePdfBoardBand{0xE5, 0xE7, 0xEB};

} // namespace

// Works from the top of the page down: heading, info line, window table, leaderboard, end stamp.
// The order of the add() and gap() calls is the order on paper, and finish() must come last
// because it hands the pages over.
ReportDocument layOutCashierComparePdf(const ReportKit& kit, const CashierComparePdfInput& in)
{
    const AppLocale& l = in.locale;
    const QString& sym = in.currencySymbol;
    // "%1" and "%2" stay unfilled here; the pages object puts in the page number and page count,
    // so a translation must keep both.
    CashierReportPages pages(kit, translate(l, QStringLiteral("Talvoro Cashier Comparison  •  Page %1 of %2")));
    const qreal width = pages.width();
    const QString business = in.businessName.trimmed().isEmpty() ? QStringLiteral("Talvoro") : in.businessName.trimmed();
    pages.add(kit.text(business + translate(l, QStringLiteral(" — Before vs After Shift Compare")), ReportFontRole::bold, 16, kPdfDark,
                       width));
    // Each part fills its own "%1" before the parts are joined, so a percent sign in a cashier's
    // name cannot catch the next value.
    const QString info = translate(l, QStringLiteral("Cashier: %1")).arg(in.comparison.cashierName) + QStringLiteral(" | ")
                         + translate(l, QStringLiteral("Period: %1")).arg(in.rangeTitle) + QStringLiteral(" | ")
                         + translate(l, QStringLiteral("Generated: %1")).arg(formatReportDateTime(in.generatedAt));
    pages.add(kit.text(info, ReportFontRole::regular, 9, kPdfGrey, width));
    pages.gap(12);

    // One weight for each column, in heading order, adding up to 100: the first column's 22 takes
    // 22 percent of the width, about 120 of 547 points. The heading and the rows must share this
    // list or their columns no longer line up.
    const QList<int> windowWeights{22, 12, 14, 18, 18, 16};
    pages.add(pages.row({{translate(l, QStringLiteral("Window"))},
                         {translate(l, QStringLiteral("Bills"))},
                         {translate(l, QStringLiteral("Units Sold"))},
                         {translate(l, QStringLiteral("Returns"))},
                         {translate(l, QStringLiteral("Net Sales"))},
                         {translate(l, QStringLiteral("Avg Bill"))}},
                        windowWeights, ReportFontRole::bold, 9, kComparePdfWindowBand));
    const CashierBeforeAfterComparison& c = in.comparison;
    // The order of the rows in the table. The pointers refer into the input, which outlives the
    // loop.
    for (const ShiftWindowMetrics* w : {&c.before, &c.cashierWork, &c.after, &c.storeTotal}) {
        pages.add(pages.row({{translate(l, w->label)},
                             {QString::number(w->billCount)},
                             {formatCashierQuantity(w->unitsSold)},
                             {cashierMinusAmount(sym, w->returnsTotal)},
                             {cashierWholeAmount(sym, w->netSales)},
                             {cashierWholeAmount(sym, w->avgBill)}},
                            windowWeights, ReportFontRole::regular, 8.5, Qt::white));
    }
    pages.gap(14);
    pages.add(kit.text(translate(l, QStringLiteral("All Cashiers Leaderboard (%1)")).arg(in.rangeTitle), ReportFontRole::bold, 11, kPdfDark,
                       width));
    pages.gap(6);
    // Seven weights for seven columns, again adding up to 100.
    const QList<int> boardWeights{24, 10, 12, 13, 13, 13, 15};
    pages.add(pages.row({{translate(l, QStringLiteral("Cashier"))},
                         {translate(l, QStringLiteral("Bills"))},
                         {translate(l, QStringLiteral("Products"))},
                         {translate(l, QStringLiteral("Cash"))},
                         {translate(l, QStringLiteral("Bank"))},
                         {translate(l, QStringLiteral("Credit"))},
                         {translate(l, QStringLiteral("Net Sales"))}},
                        boardWeights, ReportFontRole::bold, 8.5, kComparePdfBoardBand));
    // Rows follow the list as given; nothing is sorted here, so the caller's order is the ranking.
    for (const CashierSalesSummary& s : in.summaries) {
        pages.add(pages.row({{s.cashierName},
                             {QString::number(s.billCount)},
                             {QString::number(s.products.size())},
                             {cashierWholeAmount(sym, s.cashSales)},
                             {cashierWholeAmount(sym, s.bankSales)},
                             {cashierWholeAmount(sym, s.creditSales)},
                             {cashierWholeAmount(sym, s.netSales)}},
                            boardWeights, ReportFontRole::regular, 8, Qt::white));
    }
    pages.gap(12);
    pages.add(kit.endStamp(width, ReportEndStampOptions{.label = translate(l, kPoweredByLabel), .topSpacing = 0}));
    return pages.finish(translate(l, QStringLiteral("Cashier Before/After Compare (%1)")).arg(c.cashierName));
}

// Year first, so names sort by date. No file extension is added, and an invalid date leaves just
// the prefix.
QString cashierComparePdfFileName(const QDate& today)
{
    return QStringLiteral("Cashier_Compare_") + today.toString(QStringLiteral("yyyyMMdd"));
}


} // namespace tv
