/*
 * Lays out the tracking audit day by day from groups that arrive already summed up. For each group
 * it adds a shaded box with the day's figures, the column titles and one row per bill; the page
 * object takes these in order and yields the document at the end. Names, amounts and item texts
 * come from the shared row helpers, so a change there shows here too. Nothing is kept between
 * calls, and language, currency and customer names are read from the one input.
 */
#include "cashier_tracking_pdf.h"

#include "cashier_report_pages.h"
#include "core/documents/report_theme.h"
#include "features/cashiers/reports/cashier_tracking_rows.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>

namespace tv {

namespace {

const QColor kTrackingPdfDayShade{0xE8, 0xEE, 0xF6};
const QColor kTrackingPdfHeadBand{0xE5, 0xE7, 0xEB};
const QColor kTrackingPdfRed{0xDC, 0x26, 0x26};
const QColor kTrackingPdfGreen{0x15, 0x80, 0x3D};

// Picks the first name that isn't blank: the bill's own party name, then the customer list by id,
// then the translated "Walk-in". Both names are trimmed first, so one made of spaces counts as
// missing, and an id the list doesn't know also ends at "Walk-in".
QString trackingPdfCustomer(const CashierBill& bill, const CashierTrackingPdfInput& in)
{
    const QString party = bill.partyName.value_or(QString()).trimmed();
    if (!party.isEmpty())
        return party;
    if (bill.customerId) {
        const QString name = in.customerNames.value(*bill.customerId).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return translate(in.locale, QStringLiteral("Walk-in"));
}

// The texts are set first because the shaded box needs their heights: with a heading 12 high and
// cashier figures 10 high it is 8 + 12 + 2 + 10 + 8 = 40. Both wrap within the width less the
// padding of 8 on either side.
ReportBlock trackingPdfDayBox(const ReportKit& kit, const WholeTrackingDateGroup& g, const CashierTrackingPdfInput& in, qreal width)
{
    const AppLocale& l = in.locale;
    const QString& sym = in.currencySymbol;
    // The count is filled in first: plain digits can't bring in a new place marker for the second
    // arg to fill by mistake.
    QString head = g.dateLabel + QStringLiteral("  —  ")
                   + translate(l, QStringLiteral("%1 bills  |  Net: %2")).arg(g.billCount).arg(cashierWholeAmount(sym, g.netSales));
    // Returns are mentioned from one upwards, for the day here and for a cashier below, so days
    // without them stay short.
    if (g.returnCount >= 1)
        head += QStringLiteral("  |  ")
                + translate(l, QStringLiteral("Returns: %1 (%2)")).arg(g.returnCount).arg(cashierMinusAmount(sym, g.returnsTotal));
    QStringList entries;
    for (const auto& [name, day] : g.cashiers) {
        // The name is closed with a direction mark before the colon, so a right-to-left name
        // doesn't pull the figures after it out of place.
        QString entry = cashierNameBeforeFigures(name) + QStringLiteral(": ")
                        + translate(l, QStringLiteral("%1 bills (%2)")).arg(day.billCount).arg(cashierWholeAmount(sym, day.netSales));
        if (day.returnCount >= 1)
            entry += QStringLiteral(" • ")
                     + translate(l, QStringLiteral("%1 ret (%2)")).arg(day.returnCount).arg(cashierMinusAmount(sym, day.returnsTotal));
        entries.append(entry);
    }
    constexpr qreal pad = 8;
    const ReportBlock headText = kit.text(head, ReportFontRole::bold, 10, kPdfDark, width - 2 * pad);
    const ReportBlock cashiers = kit.text(entries.join(QStringLiteral("   |   ")), ReportFontRole::regular, 8, kPdfGrey, width - 2 * pad);
    ReportBlock box;
    const qreal height = pad + headText.size.height() + 2 + cashiers.size.height() + pad;
    box.add(ReportRect{QRectF(0, 0, width, height), kTrackingPdfDayShade, Qt::transparent, 0, 4});
    box.place(headText, QPointF(pad, pad));
    box.place(cashiers, QPointF(pad, pad + headText.size.height() + 2));
    box.size = QSizeF(width, height);
    return box;
}

} // namespace

ReportDocument layOutCashierTrackingPdf(const ReportKit& kit, const CashierTrackingPdfInput& in)
{
    const AppLocale& l = in.locale;
    // The page number and count stay as %1 and %2 here, since they aren't known before the rows
    // are laid out.
    CashierReportPages pages(kit, translate(l, QStringLiteral("Talvoro Whole Cashier Audit  •  Page %1 of %2")));
    const qreal width = pages.width();
    const QString business = in.businessName.trimmed().isEmpty() ? QStringLiteral("Talvoro") : in.businessName.trimmed();
    pages.add(kit.text(business + translate(l, QStringLiteral(" — Whole Date-by-Date Cashier Tracking")), ReportFontRole::bold, 15,
                       kPdfDark, width));
    QString info = translate(l, QStringLiteral("Period: %1")).arg(in.rangeTitle);
    if (in.cashier)
        info += QStringLiteral(" | ") + translate(l, QStringLiteral("Cashier: %1")).arg(*in.cashier);
    info += QStringLiteral(" | ") + translate(l, QStringLiteral("Generated: %1")).arg(formatReportDateTime(in.generatedAt));
    pages.add(kit.text(info, ReportFontRole::regular, 8.5, kPdfGrey, width));
    pages.gap(10);

    // Titles, weights and the cells of a bill row are matched by position: a column added or moved
    // has to change in all three lists.
    const QList<int> weights{10, 18, 12, 14, 32, 12};
    const QList<CashierReportCell> titles{
        {translate(l, QStringLiteral("Time"))},     {translate(l, QStringLiteral("Cashier & Slot"))},
        {translate(l, QStringLiteral("Bill #"))},   {translate(l, QStringLiteral("Customer"))},
        {translate(l, QStringLiteral("Items"))},    {translate(l, QStringLiteral("Net"))},
    };
    // Made once and added again under each day's box, so the columns are named anew for every day.
    const ReportBlock header = pages.row(titles, weights, ReportFontRole::bold, 7.5, kTrackingPdfHeadBand);
    const QString returnMark = translate(l, QStringLiteral("(RETURN)"));
    for (const WholeTrackingDateGroup& g : in.groups) {
        pages.add(trackingPdfDayBox(kit, g, in, width));
        pages.gap(4);
        pages.add(header);
        for (const CashierBillRef& ref : g.invoices) {
            const CashierBill& bill = *ref;
            const QString items = cashierBillItemText(bill, l);
            QString number = bill.invoiceNumber;
            if (bill.isReturn())
                number += u'\n' + returnMark;
            const QString amount = cashierBillAmount(bill, in.currencySymbol);
            // The colour of the amount follows its written text: a hyphen anywhere in it gives
            // red, otherwise green. It therefore depends on the amount helpers writing their minus
            // as that character.
            pages.add(pages.row({{cashierTimeText(bill.createdAt)},
                                 {cashierNameBeforeFigures(normalizeReportCashierName(bill.cashierName)) + u'\n' + translate(l, resolveInvoiceSlotLabel(bill, in.allocations))},
                                 {number},
                                 {trackingPdfCustomer(bill, in)},
                                 {items.isEmpty() ? QStringLiteral("-") : items},
                                 {amount, amount.contains(u'-') ? kTrackingPdfRed : kTrackingPdfGreen}},
                                weights, ReportFontRole::regular, 7, Qt::white));
        }
        pages.gap(10);
    }
    pages.add(kit.endStamp(width, ReportEndStampOptions{.label = translate(l, kPoweredByLabel)}));
    return pages.finish(translate(l, QStringLiteral("Whole Cashier Tracking Audit")));
}

// The day is written year first, so names sort by date. No file extension is included.
QString cashierTrackingPdfFileName(const QDate& today)
{
    return QStringLiteral("Whole_Cashier_Tracking_") + today.toString(QStringLiteral("yyyyMMdd"));
}


} // namespace tv
