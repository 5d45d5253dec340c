#include "dashboard_chart_helper.h"

#include "dashboard_local_span.h"

#include "features/cashbook/models/cash_entry_model.h"
#include "features/ledger/models/transaction_model.h"
#include "features/pos/models/invoice_model.h"
#include "features/pos/services/sale_rows.h"

#include <QtCore/QLocale>
#include <QtCore/QSet>

#include <algorithm>
#include <array>

namespace tv {

namespace {

constexpr qint64 kDayMs = DashboardLocalSpan::kDayMs;

// The rows a bill's sale writes beside the bill, in the words the sales voucher of the bill
// writes them: the cash taken on a cash sale ("Sales Invoice Cash Received: SV-…") and the
// customer's entry for what is owed ("Sale Invoice: SV-… - …"), and the entry a bill marked
// unpaid books ("Invoice INV-… marked unpaid"). Each names its bill, so only the rows of a
// listed bill are left out; a sales voucher typed in the voucher book writes the same words
// under a number no bill has, and is a sale of its own.
const QString kCashReceivedPrefix = QStringLiteral("Sales Invoice Cash Received: ");
const QString kSaleEntryPrefix = QStringLiteral("Sale Invoice: ");
const QString kSaleEntryNumberEnd = QStringLiteral(" - ");
const QString kUnpaidPrefix = QStringLiteral("Invoice ");
const QString kUnpaidSuffix = QStringLiteral(" marked unpaid");

struct Buckets {
    QStringList labels;
    QList<DashboardLocalSpan> spans;
    QList<Money> sums;

    void add(const QString& label, const QDateTime& start, const QDate& lastDay)
    {
        labels << label;
        spans << DashboardLocalSpan(start, QDateTime(lastDay, QTime(23, 59, 59, 999), Qt::LocalTime));
        sums << Money();
    }

    // Into the first bucket holding the date; a date in none is left out.
    void place(const QDateTime& when, Money amount)
    {
        const DashboardLocalSpan::Moment m = DashboardLocalSpan::momentOf(when);
        if (!m.valid)
            return;
        for (int i = 0; i < spans.size(); ++i) {
            if (spans[i].contains(m)) {
                sums[i] += amount;
                return;
            }
        }
    }
};

// Month names in English whatever the language of the screens.
QString englishMonth(const QDate& date)
{
    return QLocale::c().toString(date, QStringLiteral("MMM"));
}

Buckets bucketsOf(const QDateTime& now, const QString& period)
{
    Buckets b;
    const QDateTime local = now.toLocalTime();
    const QDate today = local.date();
    if (period == DashboardChartHelper::kLast7Days) {
        const qint64 midnight = QDateTime(today, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
        for (int n = 6; n >= 0; --n) {
            const QDateTime start = QDateTime::fromMSecsSinceEpoch(midnight - n * kDayMs, Qt::LocalTime);
            b.add(QLocale::c().toString(start.date(), QStringLiteral("d MMM")), start, start.date());
        }
    } else if (period == DashboardChartHelper::kThisYear) {
        for (int month = 1; month <= 12; ++month) {
            const QDate first(today.year(), month, 1);
            b.add(englishMonth(first), QDateTime(first, QTime(0, 0), Qt::LocalTime), first.addMonths(1).addDays(-1));
        }
    } else {
        const QDate first(today.year(), today.month(), 1);
        const QString month = englishMonth(first);
        static constexpr std::array<int, 6> kFirstDays{1, 6, 11, 16, 21, 26};
        for (int i = 0; i < int(kFirstDays.size()); ++i) {
            const int from = kFirstDays[i];
            const int to = i + 1 < int(kFirstDays.size()) ? kFirstDays[i + 1] - 1 : first.daysInMonth();
            b.add(QStringLiteral("%1-%2 %3").arg(from).arg(to).arg(month), QDateTime(first.addDays(from - 1), QTime(0, 0), Qt::LocalTime),
                  first.addDays(to - 1));
        }
    }
    return b;
}

bool containsAny(const std::optional<QString>& text, std::initializer_list<QLatin1String> phrases)
{
    if (!text || text->isEmpty())
        return false;
    for (const QLatin1String& phrase : phrases)
        if (text->contains(phrase, Qt::CaseInsensitive))
            return true;
    return false;
}

bool trimmedIs(const std::optional<QString>& text, std::initializer_list<QLatin1String> words)
{
    if (!text)
        return false;
    const QStringView t = QStringView(*text).trimmed();
    for (const QLatin1String& word : words)
        if (t.compare(word, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A supplier's credit entry raises what the business owes the supplier: goods or money got from
// them, a purchase and never a sale.
bool isSupplierEntry(const TransactionModel& t)
{
    const bool supplier = t.supplierId && !t.supplierId->trimmed().isEmpty();
    const bool customer = t.customerId && !t.customerId->trimmed().isEmpty();
    return supplier && !customer;
}

// The numbers of the listed bills and of the sales vouchers their sales wrote.
struct BillNumbers {
    QSet<QString> bills;
    QSet<QString> vouchers;

    // Whether a credit entry is one a listed bill booked.
    bool bookedEntry(const TransactionModel& t) const
    {
        if (!t.notes)
            return false;
        const QString& notes = *t.notes;
        if (notes.startsWith(kSaleEntryPrefix)) {
            const qsizetype end = notes.indexOf(kSaleEntryNumberEnd, kSaleEntryPrefix.size());
            const QStringView number = QStringView(notes).mid(kSaleEntryPrefix.size(), end < 0 ? -1 : end - kSaleEntryPrefix.size());
            return vouchers.contains(number.toString());
        }
        if (notes.startsWith(kUnpaidPrefix) && notes.endsWith(kUnpaidSuffix)) {
            const qsizetype length = notes.size() - kUnpaidPrefix.size() - kUnpaidSuffix.size();
            return length > 0 && bills.contains(notes.mid(kUnpaidPrefix.size(), length));
        }
        return false;
    }

    // Whether a cash-book receipt is the cash a listed bill's sale took.
    bool cashTaken(const CashEntryModel& c) const
    {
        return c.description && c.description->startsWith(kCashReceivedPrefix)
               && vouchers.contains(c.description->mid(kCashReceivedPrefix.size()).trimmed());
    }
};

} // namespace

Money DashboardChartHelper::netInvoiceAmount(const InvoiceModel& invoice)
{
    if (invoice.returnedFromInvoiceId && !invoice.returnedFromInvoiceId->trimmed().isEmpty())
        return -invoice.totalAmount.abs();
    // The bill's status is read into a closed set: a status this build does not know reads as
    // paid, so "returned" is the only one that takes the bill out.
    if (invoice.status == InvoiceStatus::returned)
        return Money();
    return invoice.totalAmount;
}

bool DashboardChartHelper::isPosMirrorTx(const TransactionModel& entry)
{
    using L = QLatin1String;
    return containsAny(entry.notes, {L("pos sale"), L("pos credit sale"), L("bill #"), L("inv-")})
           || containsAny(entry.description, {L("pos sale"), L("bill #")});
}

double DashboardChartHelper::niceMaxY(const QList<Money>& amounts)
{
    Money largest;
    for (const Money& m : amounts)
        largest = std::max(largest, m);
    if (!largest.isPositive())
        return 100;
    // A quarter above the largest, rounded up to a whole unit, in paisas: 999.20 gives 1,249
    // exactly, where 999.2 × 1.25 in floating point may land a hair above it.
    const qint64 quarters = largest.paisas() * 5;
    return double((quarters + 399) / 400);
}

DashboardChartSeries DashboardChartHelper::computeSalesOverviewSeries(const QList<InvoiceModel>& invoices, const QList<TransactionModel>& entries,
                                                                      const QList<CashEntryModel>& cash, const QString& period, const QDateTime& now)
{
    Buckets b = bucketsOf(now, period);

    BillNumbers numbers;
    numbers.bills.reserve(invoices.size());
    numbers.vouchers.reserve(invoices.size());
    for (const InvoiceModel& bill : invoices) {
        if (!bill.invoiceNumber.isEmpty()) {
            numbers.bills.insert(bill.invoiceNumber);
            numbers.vouchers.insert(sale_rows::salesVoucherNumber(bill.invoiceNumber));
        }
        const Money net = netInvoiceAmount(bill);
        if (!net.isZero())
            b.place(bill.createdAt, net);
    }

    QSet<QString> ledgerIds;
    ledgerIds.reserve(entries.size());
    for (const TransactionModel& t : entries) {
        if (!t.id.isEmpty())
            ledgerIds.insert(t.id);
        if (t.subType != TransactionSubType::creditEntry || isPosMirrorTx(t) || numbers.bookedEntry(t) || isSupplierEntry(t))
            continue;
        b.place(t.transactionDate, t.amount);
    }

    using L = QLatin1String;
    for (const CashEntryModel& c : cash) {
        if (c.direction != CashDirection::cashIn)
            continue;
        if (!c.id.isEmpty() && ledgerIds.contains(c.id))
            continue;
        if (containsAny(c.description, {L("payment received for inv-"), L("installment received"), L("cash refund"), L("from cash book")}))
            continue;
        const bool sale = trimmedIs(c.category, {L("sales"), L("sale")})
                          || containsAny(c.description, {L("[category:sales]"), L("[category:sale]"), L("cash sale")});
        if (!sale || numbers.cashTaken(c))
            continue;
        b.place(c.entryDate, c.amount);
    }

    DashboardChartSeries s;
    s.labels = std::move(b.labels);
    s.amounts.reserve(b.sums.size());
    for (const Money& sum : b.sums) {
        const Money shown = sum.isNegative() ? Money() : sum;
        s.amounts << shown;
        s.total += shown;
    }
    s.maxY = niceMaxY(s.amounts);
    return s;
}

} // namespace tv
