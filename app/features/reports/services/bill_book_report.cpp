/*
 * Turns a list of invoices into a printable document with one table row per bill and a summary box
 * after the table. The coroutine at the end awaits the logo and takes the theme, then moves its
 * inputs into a job for the worker, which first filters the bills by day and then lays them out.
 * Table and totals are built from the same filtered list, so the summary describes exactly the
 * rows above it. The cell texts are worked out from the bill and the arguments passed in, with no
 * shared mutable state.
 */
#include "bill_book_report.h"

#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_theme.h"
#include "core/utils/clock.h"
#include "core/utils/file_names.h"

#include <QtCore/QLocale>

#include <cmath>

namespace tv::bill_book_report {

namespace {

const QString kSeparator = QStringLiteral(" | ");

// Whole rupees, half away from zero, without thousands separators.
QString wholeText(Money m)
{
    const qint64 p = m.paisas();
    // Integer division cuts towards zero, so the sign is taken off before the half is added: 1250
    // paisas give 13 and -1250 give -13, while adding 50 straight to -1250 would end at -12.
    const qint64 rupees = p >= 0 ? (p + 50) / 100 : -((-p + 50) / 100);
    return QString::number(rupees);
}

// Two decimals when there is a fraction, else the whole number.
QString exactText(Money m)
{
    // The remainder is zero for negative whole amounts too, so they also take the short form; 1200
    // paisas print as "12" and 1250 as "12.50".
    if (m.paisas() % 100 == 0)
        return QString::number(m.paisas() / 100);
    return QString::number(m.toDouble(), 'f', 2);
}

QString quantityText(double quantity)
{
    // A quantity without a fraction prints bare, so 3.0 becomes "3" and 1.5 becomes "1.50".
    if (quantity == std::trunc(quantity))
        return QString::number(qint64(quantity));
    return QString::number(quantity, 'f', 2);
}

QString lineName(const InvoiceItemModel& line)
{
    // The pointer-like name is tested before it is read; a missing and an empty name both fall
    // back to the same word.
    return line.productName && !line.productName->isEmpty() ? *line.productName : QStringLiteral("Item");
}

QString symbolled(const QString& symbol, const QString& number)
{
    return symbol + u' ' + number;
}

} // namespace

bool isReturnBill(const InvoiceModel& bill)
{
    // Either mark is enough, and the totals and the amount cell both rely on this one test, so a
    // bill shown with a minus is also one summed under returns.
    return bill.returnedFromInvoiceId.has_value() || bill.status == InvoiceStatus::returned;
}

QList<InvoiceModel> billsIn(const QList<InvoiceModel>& invoices, const ReportDateRange& range)
{
    // Whole calendar days: the range's times of day do not narrow it.
    const QDate first = range.start.toLocalTime().date();
    const QDate last = range.end.toLocalTime().date();
    QList<InvoiceModel> kept;
    for (const InvoiceModel& bill : invoices) {
        const QDate day = bill.createdAt.toLocalTime().date();
        // Both ends are included: a range ending on 5 March at 18:00 still keeps a bill made that
        // day at 23:30 local time.
        if (day >= first && day <= last)
            kept.append(bill);
    }
    return kept;
}

BillBookTotals totalsOf(const QList<InvoiceModel>& bills)
{
    BillBookTotals t;
    t.totalBills = int(bills.size());
    for (const InvoiceModel& bill : bills) {
        // A return bill adds to the returns and to the total count but to neither paid nor unpaid,
        // so those two can add up to less than the total. The absolute value makes the sum
        // independent of the sign the bill is stored with.
        if (isReturnBill(bill)) {
            t.returns += bill.effectiveNetTotal().abs();
            continue;
        }
        // A bill's amount is after its returns; what it sold is that plus what came back.
        const Money returned = bill.computedReturnedTotal();
        // A bill that now stands at 800 after 200 came back adds 1000 to gross and 200 to returns,
        // which leaves 800 in the net.
        t.gross += bill.effectiveNetTotal() + returned;
        t.returns += returned;
        // Any status other than paid lands in the unpaid count here; returned bills have already
        // been skipped above.
        ++(bill.status == InvoiceStatus::paid ? t.paidBills : t.unpaidBills);
    }
    return t;
}

QString customerText(const InvoiceModel& bill, const QHash<QString, QString>& customerNames)
{
    QString customer;
    // The name written on the bill wins over the customer list. A customer id that is not in the
    // map still shows as "Customer", which keeps it apart from a walk-in sale that has no id at
    // all.
    const QString party = bill.partyName.value_or(QString()).trimmed();
    if (!party.isEmpty())
        customer = party;
    else if (bill.customerId && !bill.customerId->isEmpty())
        customer = customerNames.value(*bill.customerId, QStringLiteral("Customer"));
    else
        customer = QStringLiteral("Walk-in Customer");
    const QString cashier = bill.cashierName.value_or(QString()).trimmed();
    if (!cashier.isEmpty())
        customer += QStringLiteral(" (") + cashier + u')';
    return customer;
}

QString itemsText(const InvoiceModel& bill)
{
    QStringList sold;
    QStringList returned;
    // A bill without an item list is treated as one with no lines; its discount, tax and charges
    // can still fill the cell.
    for (const InvoiceItemModel& line : bill.items.value_or(QList<InvoiceItemModel>())) {
        // A line that is neither sold nor returned is left out. For returned lines the absolute
        // value drops a stored sign, because the text supplies its own minus.
        if (line.isSold())
            sold.append(QStringLiteral("%1 (%2x @ %3)").arg(lineName(line), quantityText(line.quantity), wholeText(line.unitPrice)));
        else if (line.isReturned())
            returned.append(QStringLiteral("%1 (-%2)").arg(lineName(line)).arg(qint64(std::trunc(std::abs(line.quantity)))));
    }
    // Empty groups add no part, so no stray separators appear. Two bags sold at 150 with a
    // discount of 20 read "Sugar (2x @ 150) | Disc: -20", and a bill with nothing to show gets a
    // dash.
    QStringList parts;
    if (!sold.isEmpty())
        parts.append(sold.join(QStringLiteral(", ")));
    if (!returned.isEmpty())
        parts.append(QStringLiteral("Ret: ") + returned.join(QStringLiteral(", ")));
    if (bill.discount.isPositive())
        parts.append(QStringLiteral("Disc: -") + wholeText(bill.discount));
    if (bill.taxAmount.isPositive())
        parts.append(QStringLiteral("Tax: +") + wholeText(bill.taxAmount));
    if (bill.otherCharges.isPositive())
        parts.append(QStringLiteral("Chg: +") + wholeText(bill.otherCharges));
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(kSeparator);
}

QString methodAndStatusText(const InvoiceModel& bill)
{
    const QString method = bill.paymentMethodText().trimmed();
    return (method.isEmpty() ? QStringLiteral("Cash") : method) + kSeparator + toText(bill.status).toUpper();
}

QString amountText(const QString& currencySymbol, const InvoiceModel& bill)
{
    // This cell keeps the paisas, unlike the unit prices and the summary, which are rounded to
    // whole rupees.
    const QString amount = symbolled(currencySymbol, exactText(bill.effectiveNetTotal()));
    return isReturnBill(bill) ? u'-' + amount : amount;
}

ReportDocument layOut(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol,
                      const QHash<QString, QString>& customerNames, const QList<InvoiceModel>& bills)
{
    ReportPager pager(kit, header);
    // The titles, the cells of each row and the column weights passed to the table are parallel
    // lists of seven; a column added or moved in one must be changed in all three.
    const QStringList titles{QStringLiteral("#"),
                             QStringLiteral("Bill No."),
                             QStringLiteral("Date & Time"),
                             QStringLiteral("Customer / Cashier"),
                             QStringLiteral("Items & Tax/Disc"),
                             QStringLiteral("Method & Status"),
                             QStringLiteral("Amount (") + currencySymbol + u')'};
    // A fixed locale keeps month names and AM/PM in English whatever the system language is, as in
    // "05 Mar, 02:30 PM".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QList<QStringList> rows;
    rows.reserve(bills.size());
    for (int i = 0; i < bills.size(); ++i) {
        const InvoiceModel& bill = bills[i];
        rows.append({QString::number(i + 1), bill.invoiceNumber, english.toString(bill.createdAt.toLocalTime(), QStringLiteral("dd MMM, hh:mm AP")),
                     customerText(bill, customerNames), itemsText(bill), methodAndStatusText(bill), amountText(currencySymbol, bill)});
    }
    pager.addTable(titles, rows, {1, 3, 2, 3, 5, 2, 2});
    const BillBookTotals t = totalsOf(bills);
    QList<ReportSummaryItem> summary{{QStringLiteral("Gross Sales"), symbolled(currencySymbol, wholeText(t.gross))}};
    // The returns line appears only when something came back; without it gross and net are the
    // same figure.
    if (t.returns.isPositive())
        summary.append({QStringLiteral("Returns"), u'-' + symbolled(currencySymbol, wholeText(t.returns))});
    summary.append({QStringLiteral("Net Sales"), symbolled(currencySymbol, wholeText(t.net()))});
    summary.append({QStringLiteral("Paid Bills"), QString::number(t.paidBills)});
    summary.append({QStringLiteral("Unpaid Bills"), QString::number(t.unpaidBills)});
    summary.append({QStringLiteral("Total Bills"), QString::number(t.totalBills)});
    pager.addSummary(summary);
    pager.addEndStamp();
    return pager.finish();
}

QString fileName(const QString& businessName)
{
    // A name of blanks only counts as missing, and the outer blanks of a real name are cut before
    // it goes into the file name.
    const QString name = businessName.trimmed().isEmpty() ? kUnnamedBusiness : businessName.trimmed();
    return safeFileNamePart(name) + QStringLiteral("_BillReport.pdf");
}

} // namespace tv::bill_book_report

namespace tv {

// The parameters are taken by value because the coroutine suspends at its first await, when
// references to the caller's arguments could already dangle.
QCoro::Task<ReportDocument> buildBillBookPdfDoc(QString businessName, QString currencySymbol, QHash<QString, QString> customerNames,
                                                QList<InvoiceModel> invoices, ReportDateRange range, QString reportTitle)
{
    const std::optional<QByteArray> logo = co_await ReportLogoCache::instance().prepareActiveBusinessLogo(std::nullopt);
    ReportHeaderInfo header;
    header.title = reportTitle;
    header.start = range.start;
    header.end = range.end;
    header.businessName = businessName;
    header.businessLogo = logo ? ReportKit::decodeImage(*logo) : std::nullopt;
    header.generatedAt = Clock::instance().now();
    // The theme is taken here: the worker only reads the faces it names.
    ReportKit kit(reportTheme());
    // The job owns all its data. The moved parameters must not be read after this point, which is
    // why the header is filled in before it.
    auto work = [kit = std::move(kit), header = std::move(header), symbol = std::move(currencySymbol), names = std::move(customerNames),
                 invoices = std::move(invoices), range] {
        // The day filter is applied here and not in the layout, which prints every bill it is
        // given.
        return bill_book_report::layOut(kit, header, symbol, names, bill_book_report::billsIn(invoices, range));
    };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

} // namespace tv
