#pragma once
// What the cashier sales report sheet shows, worked out from the figures it is given: which
// summaries pass the cashier filter, the totals line, the selectors' entries, and the flat list
// of rows (cashier heads, slots, products, bills) its list paints. Pure; no widgets.
#include "features/cashiers/services/cashier_sales_analytics.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

namespace tv {

// A summary passes when its name and the filter, both lower-cased, contain one another; a
// blank filter passes all. The order stays.
QList<CashierSalesSummary> shownCashierSummaries(const QList<CashierSalesSummary>& summaries, const std::optional<QString>& cashierFilter);

struct CashierSheetTotals {
    int bills = 0;
    Money returns;
    Money net;
};
CashierSheetTotals cashierSheetTotals(const QList<CashierSalesSummary>& shown);
// "12 Bills • Returns: -Rs. 300 • Net: Rs. 15400"; no returns part while they are zero. Translated.
QString cashierSheetTotalsLine(const CashierSheetTotals& totals, const QString& symbol);
// "Cashiers & Time Slots — Full Sales Report", or "<filter> — Full Sales & Product Report".
QString cashierSheetTitle(const std::optional<QString>& cashierFilter);

// The cashier selector's names: the summaries' (before the cashier filter) then the roster's,
// exact duplicates dropped. Shown only when there is more than one summary or a roster entry.
QStringList cashierSelectorNames(const QList<CashierSalesSummary>& summaries, const QList<CashierAllocationModel>& allocations);
bool cashierSelectorShown(const QList<CashierSalesSummary>& summaries, const QList<CashierAllocationModel>& allocations);
// The roster's slot labels and the given bill slot labels, distinct, in plain text order.
QStringList cashierSlotOptions(const QList<CashierAllocationModel>& allocations, const QStringList& billSlotLabels);
// The slot labels of every bill of these summaries (each summary lists every slot its bills
// fell in, return bills' included).
QStringList cashierBillSlotLabels(const QList<CashierSalesSummary>& summaries);
// "Allocated: Counter 1 · Morning Shift (08:00 AM - 04:00 PM) | ..." for the roster entries of
// that name (trimmed, lower-cased); empty when none matches.
QString cashierAllocatedLine(const QString& cashierName, const QList<CashierAllocationModel>& allocations);

enum class CashierSheetRowKind { head, slotPills, productsHeading, product, bill, gap };

struct CashierSheetRow {
    CashierSheetRowKind kind;
    int summary = 0;
    // The product's or the bill's place in its summary.
    int index = 0;
};
// Every summary's head, then, unless it is collapsed (by name), its slots, products and bills;
// a gap between two summaries.
std::vector<CashierSheetRow> cashierSheetRows(const QList<CashierSalesSummary>& shown, const QSet<QString>& collapsed);

// One figure pill of a cashier's head.
struct CashierSheetPill {
    QString text;
    QColor colour;
};
QList<CashierSheetPill> cashierHeadPills(const CashierSalesSummary& s, const QString& symbol);
QList<CashierSheetPill> cashierSlotPills(const CashierSalesSummary& s, const QString& symbol);

struct CashierProductRowText {
    QString name;
    QString soldAt;
    QString quantity;
    QString amount;
};
CashierProductRowText cashierProductRowText(const CashierProductSale& product, const QString& symbol);

struct CashierBillRowText {
    QString line1;
    QString line2;
    QString items;
    // "Sub Rs. 1000 • Disc -Rs. 50 • Tax +Rs. 20 • Chg +Rs. 10": empty unless the bill has a
    // discount, tax or charges.
    QString sub;
    // Empty unless something was returned.
    QString returned;
    QString amount;
    QString status;
    bool returnedStyle = false;
    // Red in returned style, green for "paid", amber for any other status.
    QColor statusColour;
};
CashierBillRowText cashierBillRowText(const CashierBill& bill, const QString& slotLabel, const QHash<QString, QString>& customerNames,
                                      const QString& symbol);

} // namespace tv
