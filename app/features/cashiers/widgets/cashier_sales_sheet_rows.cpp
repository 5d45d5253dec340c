/*
 * Turns cashier summaries and roster entries into what the sheet displays: filtered summaries,
 * selector entries, translated texts and a flat row list. The summaries that pass the filter feed
 * both the totals and the row builder, whose rows hold only positions in that list, so rows and
 * list must be used as a matching pair. The text builders then take one summary, product or bill
 * and return finished strings, with colours where a pill or status needs one. Wording is
 * translated first and filled in afterwards, and many amounts are wrapped so that they keep their
 * order in a right-to-left line. Nothing is kept between calls.
 */
#include "cashier_sales_sheet_rows.h"

#include "features/cashiers/reports/cashier_bill_texts.h"

#include "core/utils/amount_text.h"
#include "core/utils/bidi_text.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtGui/QColor>

#include <algorithm>

namespace tv {

namespace {

// These colours serve the pills and the bill status alike: green is cash and "paid", amber is
// credit and other statuses, red is returns and returned bills. Changing one changes both uses.
const QColor sales_kPillAccent{0x5F, 0x5A, 0xF6};
const QColor sales_kPillViolet{0x8B, 0x5C, 0xF6};
const QColor sales_kPillGreen{0x10, 0xB9, 0x81};
const QColor sales_kPillSky{0x0E, 0xA5, 0xE9};
const QColor sales_kPillAmber{0xF5, 0x9E, 0x0B};
const QColor sales_kPillRed{0xEF, 0x44, 0x44};

// The English text is the lookup key, so rewording it here also changes which translation is asked
// for. Placeholders are still in place at this point; callers fill them after translation, which
// lets a translation move them.
QString rowSay(const char* english)
{
    return translate(QString::fromUtf8(english));
}

// An amount or a date kept in its own order inside an Urdu line (its minus before the symbol).
QString rowRun(const QString& run)
{
    return shownLocale().isRightToLeft() ? bidi_text::leftToRight(run) : run;
}

// "Tax +Rs. 20": in an Urdu line the plus goes into the amount's run, or it would stand after it.
QString rowPlus(const char* english, const QString& amount)
{
    if (!shownLocale().isRightToLeft())
        return rowSay(english).arg(amount);
    // The replace looks for "+%1" exactly, so a right-to-left translation has to keep those
    // characters together. If it wrote the plus apart from %1, nothing would be replaced and the
    // plus would show twice, once from the pattern and once from the amount's run.
    return rowSay(english).replace(QStringLiteral("+%1"), QStringLiteral("%1")).arg(bidi_text::leftToRight(u'+' + amount));
}

} // namespace

QList<CashierSalesSummary> shownCashierSummaries(const QList<CashierSalesSummary>& summaries, const std::optional<QString>& cashierFilter)
{
    if (!cashierFilter || cashierFilter->trimmed().isEmpty())
        return summaries;
    // Lower-cased but not trimmed, as typed or as a device's name came.
    const QString filter = cashierFilter->toLower();
    QList<CashierSalesSummary> shown;
    // Testing both directions lets a longer filter find a shorter name: "Ali Raza" passes a
    // summary named "ali" as well as one named "Ali Raza Khan". A summary with an empty name
    // passes every filter, since any text contains the empty string.
    for (const CashierSalesSummary& s : summaries) {
        const QString name = s.cashierName.toLower();
        if (name.contains(filter) || filter.contains(name))
            shown.append(s);
    }
    return shown;
}

CashierSheetTotals cashierSheetTotals(const QList<CashierSalesSummary>& shown)
{
    CashierSheetTotals totals;
    // The net is summed as each summary gives it; returns are added up beside it and not taken off
    // here.
    for (const CashierSalesSummary& s : shown) {
        totals.bills += s.billCount;
        totals.returns += s.returnsTotal;
        totals.net += s.netSales;
    }
    return totals;
}

QString cashierSheetTotalsLine(const CashierSheetTotals& totals, const QString& symbol)
{
    QStringList parts{rowSay("%1 Bills").arg(totals.bills)};
    if (totals.returns.isPositive())
        parts << rowSay("Returns: %1").arg(rowRun(amountTakenOffText(symbol, totals.returns)));
    // Net is shown even when zero or negative, so the line has at least the bill count and the
    // net.
    parts << rowSay("Net: %1").arg(rowRun(amountText(symbol, totals.net)));
    return parts.join(QStringLiteral(" • "));
}

QString cashierSheetTitle(const std::optional<QString>& cashierFilter)
{
    if (!cashierFilter)
        return rowSay("Cashiers & Time Slots — Full Sales Report");
    return rowSay("%1 — Full Sales & Product Report").arg(*cashierFilter);
}

QStringList cashierSelectorNames(const QList<CashierSalesSummary>& summaries, const QList<CashierAllocationModel>& allocations)
{
    QStringList names;
    // The comparison is exact, so "Ali" and "ali" stay two entries. The first occurrence sets a
    // name's place.
    for (const CashierSalesSummary& s : summaries) {
        if (!names.contains(s.cashierName))
            names << s.cashierName;
    }
    for (const CashierAllocationModel& a : allocations) {
        if (!names.contains(a.cashierName))
            names << a.cashierName;
    }
    return names;
}

bool cashierSelectorShown(const QList<CashierSalesSummary>& summaries, const QList<CashierAllocationModel>& allocations)
{
    return summaries.size() > 1 || !allocations.isEmpty();
}

QStringList cashierSlotOptions(const QList<CashierAllocationModel>& allocations, const QStringList& billSlotLabels)
{
    QSet<QString> seen;
    QStringList options;
    const auto add = [&](const QString& label) {
        if (!seen.contains(label)) {
            seen.insert(label);
            options << label;
        }
    };
    for (const CashierAllocationModel& a : allocations)
        add(a.slotDisplay());
    for (const QString& label : billSlotLabels)
        add(label);
    // Plain QString order goes by character code, not by language: capitals come before small
    // letters, and times inside labels are compared as text.
    std::sort(options.begin(), options.end());
    return options;
}

QStringList cashierBillSlotLabels(const QList<CashierSalesSummary>& summaries)
{
    QStringList labels;
    QSet<QString> seen;
    for (const CashierSalesSummary& s : summaries) {
        for (const CashierSlotBreakdown& slot : s.timeSlots) {
            if (!seen.contains(slot.slotLabel)) {
                seen.insert(slot.slotLabel);
                labels << slot.slotLabel;
            }
        }
    }
    return labels;
}

QString cashierAllocatedLine(const QString& cashierName, const QList<CashierAllocationModel>& allocations)
{
    const QString name = cashierName.toLower();
    QStringList entries;
    // A cashier with several roster entries gets all of them, in roster order.
    for (const CashierAllocationModel& a : allocations) {
        if (a.cashierName.trimmed().toLower() == name)
            entries << a.counterName + QStringLiteral(" · ") + a.slotDisplay();
    }
    if (entries.isEmpty())
        return {};
    return rowSay("Allocated: %1").arg(entries.join(QStringLiteral(" | ")));
}

std::vector<CashierSheetRow> cashierSheetRows(const QList<CashierSalesSummary>& shown, const QSet<QString>& collapsed)
{
    std::size_t count = 0;
    // The 4 covers the rows a card can have besides products and bills: gap, head, slot pills and
    // products heading. Two open cards with slots, 3 products and 10 bills each reserve 2 × 17 =
    // 34 and use 33, as the first has no gap. Another kind of single row would raise the 4.
    for (const CashierSalesSummary& s : shown)
        count += 4 + std::size_t(s.products.size() + s.invoices.size());
    std::vector<CashierSheetRow> rows;
    rows.reserve(count);
    for (int i = 0; i < shown.size(); ++i) {
        const CashierSalesSummary& s = shown[i];
        // The gap belongs to the card below it and is added before the collapsed check, so folded
        // cards stay spaced apart too.
        if (i > 0)
            rows.push_back({CashierSheetRowKind::gap, i, 0});
        rows.push_back({CashierSheetRowKind::head, i, 0});
        // Folding goes by name, so summaries sharing a name fold together. A folded card keeps
        // only its head.
        if (collapsed.contains(s.cashierName))
            continue;
        if (!s.timeSlots.isEmpty())
            rows.push_back({CashierSheetRowKind::slotPills, i, 0});
        if (!s.products.isEmpty()) {
            rows.push_back({CashierSheetRowKind::productsHeading, i, 0});
            for (int p = 0; p < s.products.size(); ++p)
                rows.push_back({CashierSheetRowKind::product, i, p});
        }
        for (int b = 0; b < int(s.invoices.size()); ++b)
            rows.push_back({CashierSheetRowKind::bill, i, b});
    }
    return rows;
}

QList<CashierSheetPill> cashierHeadPills(const CashierSalesSummary& s, const QString& symbol)
{
    // Bills, products and cash are shown even at zero; the pills below are added only for positive
    // figures.
    QList<CashierSheetPill> pills{{rowSay("%1 Bills").arg(s.billCount), sales_kPillAccent},
                                  {rowSay("%1 Products").arg(s.products.size()), sales_kPillViolet},
                                  {rowSay("Cash %1").arg(amountText(symbol, s.cashSales)), sales_kPillGreen}};
    if (s.bankSales.isPositive())
        pills.append({rowSay("Bank %1").arg(amountText(symbol, s.bankSales)), sales_kPillSky});
    if (s.creditSales.isPositive())
        pills.append({rowSay("Credit %1").arg(amountText(symbol, s.creditSales)), sales_kPillAmber});
    if (s.returnsTotal.isPositive())
        pills.append({rowSay("Returns %1").arg(amountTakenOffText(symbol, s.returnsTotal)), sales_kPillRed});
    return pills;
}

QList<CashierSheetPill> cashierSlotPills(const CashierSalesSummary& s, const QString& symbol)
{
    QList<CashierSheetPill> pills;
    // Translated once for all slots. Filling the three values in a single arg call keeps a "%2"
    // inside a slot label from being taken for a placeholder.
    const QString pattern = rowSay("%1: %2 bills (%3)");
    for (const CashierSlotBreakdown& slot : s.timeSlots)
        pills.append({pattern.arg(slot.slotLabel, QString::number(slot.billCount), rowRun(amountText(symbol, slot.netSales))), sales_kPillSky});
    return pills;
}

CashierProductRowText cashierProductRowText(const CashierProductSale& product, const QString& symbol)
{
    // The fixed English locale keeps digits and AM/PM the same whatever language the sheet is
    // shown in.
    const QLocale english(QLocale::English);
    QStringList times;
    for (qsizetype i = 0; i < std::min<qsizetype>(4, product.soldAt.size()); ++i)
        times << english.toString(product.soldAt[i].toLocalTime(), QStringLiteral("hh:mm AP"));
    QString soldAt = rowSay("Sold at: %1").arg(times.join(QStringLiteral(", ")));
    // With 6 sale times the first four are listed, followed by " +2 more"; with exactly 4 nothing
    // is added.
    if (product.soldAt.size() > 4)
        soldAt += rowSay(" +%1 more").arg(product.soldAt.size() - 4);
    return {product.productName, soldAt, rowSay("Qty: %1").arg(formatCashierQuantity(product.quantity)),
            amountText(symbol, product.amount)};
}

CashierBillRowText cashierBillRowText(const CashierBill& bill, const QString& slotLabel, const QHash<QString, QString>& customerNames,
                                      const QString& symbol)
{
    const QLocale english(QLocale::English);
    const Money returned = cashierReturnedValue(bill);
    const bool isReturn = bill.isReturn();
    CashierBillRowText row;
    // Two cases share this style: a return bill, and a sale from which something was returned. The
    // amount and status below tell them apart.
    row.returnedStyle = isReturn || returned.isPositive();
    row.line1 = bill.invoiceNumber + QStringLiteral(" • ") + cashierBillCustomer(bill, customerNames, rowSay("Walk-in Customer"))
        + QStringLiteral(" • ") + bill.paymentMethod;
    row.line2 = rowRun(english.toString(bill.createdAt.toLocalTime(), QStringLiteral("dd MMM yy, hh:mm:ss AP"))) + QStringLiteral(" • ")
        + rowSay("Slot: %1").arg(slotLabel);
    row.items = cashierSoldLinesText(bill, QStringLiteral("%1 ×%2"), rowSay("Item"), true);
    if (row.items.isEmpty())
        row.items = rowSay("No items recorded");
    // A subtotal on its own would add nothing, so the breakdown appears only when a discount, tax
    // or charge changes it.
    if (bill.discount.isPositive() || bill.taxAmount.isPositive() || bill.otherCharges.isPositive()) {
        QStringList parts{rowSay("Sub %1").arg(rowRun(amountText(symbol, bill.computedSubtotal)))};
        if (bill.discount.isPositive())
            parts << rowSay("Disc %1").arg(rowRun(amountTakenOffText(symbol, bill.discount)));
        if (bill.taxAmount.isPositive())
            parts << rowPlus("Tax +%1", amountText(symbol, bill.taxAmount));
        if (bill.otherCharges.isPositive())
            parts << rowPlus("Chg +%1", amountText(symbol, bill.otherCharges));
        row.sub = parts.join(QStringLiteral(" • "));
    }
    if (returned.isPositive())
        row.returned = rowSay("Returned %1 (%2)").arg(rowRun(amountTakenOffText(symbol, returned)), cashierReturnedLinesText(bill, rowSay("Item")));
    // A return bill: minus its absolute net, never "-Rs. -500".
    row.amount = isReturn ? amountTakenOffText(symbol, bill.billNet()) : amountText(symbol, bill.effectiveNetTotal);
    // A sale with returns shows the partial return instead of its stored status. Otherwise the
    // upper-cased status is the translation key, so "paid" is looked up as "PAID".
    if (returned.isPositive() && !isReturn)
        row.status = rowSay("NET • PARTIAL RETURN");
    else
        row.status = translate(bill.status.toUpper());
    // Returned style is tested first, so a paid sale with a partial return is red, not green. The
    // match with "paid" is case-sensitive and uses the stored status, not the translated text.
    row.statusColour = row.returnedStyle ? sales_kPillRed : bill.status == QLatin1String("paid") ? sales_kPillGreen : sales_kPillAmber;
    return row;
}

} // namespace tv
