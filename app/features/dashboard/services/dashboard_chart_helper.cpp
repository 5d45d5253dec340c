#include "dashboard_chart_helper.h"

#include "dashboard_local_span.h"

#include "features/cashbook/models/cash_entry_model.h"
#include "features/ledger/models/transaction_model.h"
#include "features/pos/models/invoice_model.h"
#include "features/pos/services/sale_rows.h"

#include "l10n/shown_dates.h"

#include <QtCore/QSet>

#include <algorithm>
#include <array>

namespace tv {

namespace {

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

Buckets placesOf(const QList<DashboardChartHelper::Bucket>& buckets)
{
    Buckets b;
    for (const DashboardChartHelper::Bucket& bucket : buckets)
        b.add(bucket.label, QDateTime(bucket.first, QTime(0, 0), Qt::LocalTime), bucket.last);
    return b;
}

char16_t foldedAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Whether the text holds any of the phrases (plain lower-case ASCII) in any letter case: one
// walk over the text, folding each letter once, without a lower-cased copy of it.
bool containsAny(const std::optional<QString>& text, std::initializer_list<QLatin1String> phrases)
{
    if (!text || text->isEmpty())
        return false;
    const char16_t* d = reinterpret_cast<const char16_t*>(text->utf16());
    const qsizetype n = text->size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = foldedAscii(d[i]);
        for (const QLatin1String& p : phrases) {
            if (c != char16_t(p[0].unicode()) || n - i < p.size())
                continue;
            qsizetype k = 1;
            while (k < p.size() && foldedAscii(d[i + k]) == char16_t(p[k].unicode()))
                ++k;
            if (k == p.size())
                return true;
        }
    }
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

// A view of text held elsewhere, as a QString that copies nothing, for a look-up.
QString viewOf(QStringView text)
{
    return QString::fromRawData(text.data(), text.size());
}

// What follows "SV-" in the number of the sales voucher a bill's sale writes: the bill number
// without its "INV-". Without a copy in the usual case, a number with one "INV-" in front.
QString voucherKeyOf(const QString& billNumber, QString& scratch)
{
    static const QString kInv = QStringLiteral("INV-");
    if (!billNumber.contains(kInv))
        return viewOf(billNumber);
    if (billNumber.startsWith(kInv) && billNumber.indexOf(kInv, kInv.size()) < 0)
        return viewOf(QStringView(billNumber).mid(kInv.size()));
    scratch = sale_rows::salesVoucherNumber(billNumber).mid(3);
    return scratch;
}

// The bill a row names, as the voucher key or the bill number it carries; none for a row that
// names no bill in the words a bill's sale writes.
struct NamedBill {
    QString voucherKey;
    // The key without the "-R<n>" a bill put back from the recycle bin gives its new voucher,
    // whose first number its cancelled one keeps; empty when the key has none.
    QString restoredKey;
    QString billNumber;
    bool any() const { return !voucherKey.isEmpty() || !billNumber.isEmpty(); }
};

QString withoutRestoreMark(const QString& key)
{
    const qsizetype mark = key.lastIndexOf(QLatin1String("-R"));
    if (mark <= 0 || mark + 2 >= key.size())
        return {};
    for (qsizetype i = mark + 2; i < key.size(); ++i)
        if (!key[i].isDigit())
            return {};
    return key.left(mark);
}

NamedBill namingVoucher(QString key)
{
    NamedBill named;
    named.restoredKey = withoutRestoreMark(key);
    named.voucherKey = std::move(key);
    return named;
}

// A voucher number "SV-…" (or "SVN-…", a bill number typed without "INV-") as its key; empty for
// any other number.
QString keyOfVoucher(QStringView number)
{
    if (number.startsWith(QLatin1String("SVN-")))
        return number.mid(4).toString();
    return number.startsWith(QLatin1String("SV-")) ? number.mid(3).toString() : QString();
}

NamedBill billOfEntry(const TransactionModel& t)
{
    if (!t.notes)
        return {};
    const QString& notes = *t.notes;
    if (notes.startsWith(kSaleEntryPrefix)) {
        const qsizetype end = notes.indexOf(kSaleEntryNumberEnd, kSaleEntryPrefix.size());
        return namingVoucher(keyOfVoucher(QStringView(notes).mid(kSaleEntryPrefix.size(), end < 0 ? -1 : end - kSaleEntryPrefix.size())));
    }
    if (notes.startsWith(kUnpaidPrefix) && notes.endsWith(kUnpaidSuffix)) {
        const qsizetype length = notes.size() - kUnpaidPrefix.size() - kUnpaidSuffix.size();
        if (length > 0)
            return {{}, {}, notes.mid(kUnpaidPrefix.size(), length)};
    }
    return {};
}

NamedBill billOfCash(const CashEntryModel& c)
{
    if (!c.description || !c.description->startsWith(kCashReceivedPrefix))
        return {};
    return namingVoucher(keyOfVoucher(QStringView(*c.description).mid(kCashReceivedPrefix.size()).trimmed()));
}

} // namespace

QList<DashboardChartHelper::Bucket> DashboardChartHelper::bucketsOf(const QString& period, const QDateTime& now, const AppLocale& locale)
{
    const auto monthName = [&locale](const QDate& date) { return shownDate(locale, date, QStringLiteral("MMM")); };
    QList<Bucket> b;
    const QDate today = now.toLocalTime().date();
    if (period == kLast7Days) {
        for (int n = 6; n >= 0; --n) {
            const QDate day = today.addDays(-n);
            b.append({shownDate(locale, day, QStringLiteral("d MMM")), day, day});
        }
    } else if (period == kThisYear) {
        for (int month = 1; month <= 12; ++month) {
            const QDate first(today.year(), month, 1);
            b.append({monthName(first), first, first.addMonths(1).addDays(-1)});
        }
    } else {
        const QDate first(today.year(), today.month(), 1);
        const QString name = monthName(first);
        static constexpr std::array<int, 6> kFirstDays{1, 6, 11, 16, 21, 26};
        for (int i = 0; i < int(kFirstDays.size()); ++i) {
            const int from = kFirstDays[i];
            const int to = i + 1 < int(kFirstDays.size()) ? kFirstDays[i + 1] - 1 : first.daysInMonth();
            b.append({QStringLiteral("%1-%2 %3").arg(from).arg(to).arg(name), first.addDays(from - 1), first.addDays(to - 1)});
        }
    }
    return b;
}

DashboardChartSeries DashboardChartHelper::seriesOf(const QList<Bucket>& buckets, const QList<Money>& sums)
{
    DashboardChartSeries s;
    s.amounts.reserve(buckets.size());
    for (qsizetype i = 0; i < buckets.size(); ++i) {
        s.labels << buckets[i].label;
        const Money sum = i < sums.size() ? sums[i] : Money();
        const Money shown = sum.isNegative() ? Money() : sum;
        s.amounts << shown;
        s.total += shown;
    }
    s.maxY = niceMaxY(s.amounts);
    return s;
}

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
                                                                      const QList<CashEntryModel>& cash, const QString& period, const QDateTime& now,
                                                                      const AppLocale& locale)
{
    const QList<Bucket> buckets = bucketsOf(period, now, locale);
    Buckets b = placesOf(buckets);
    using L = QLatin1String;

    // Which rows are copies is a question of membership only, so the sets are built of the few
    // rows that would count, and the long lists are only looked up in: the cash-book receipts of
    // sales first, then the ledger (whose ids take out the receipts that are its copies), then
    // the bills (whose numbers take out the rows their sales wrote).
    struct Candidate {
        qsizetype index;
        NamedBill bill;
    };
    QList<Candidate> cashSales;
    QSet<QString> cashIds;
    QSet<QString> namedKeys;
    QSet<QString> namedNumbers;
    for (qsizetype i = 0; i < cash.size(); ++i) {
        const CashEntryModel& c = cash[i];
        if (c.direction != CashDirection::cashIn)
            continue;
        if (containsAny(c.description, {L("payment received for inv-"), L("installment received"), L("cash refund"), L("from cash book")}))
            continue;
        const bool sale = trimmedIs(c.category, {L("sales"), L("sale")})
                          || containsAny(c.description, {L("[category:sales]"), L("[category:sale]"), L("cash sale")});
        if (!sale)
            continue;
        Candidate k{i, billOfCash(c)};
        if (!k.bill.voucherKey.isEmpty())
            namedKeys.insert(k.bill.voucherKey);
        if (!k.bill.restoredKey.isEmpty())
            namedKeys.insert(k.bill.restoredKey);
        if (!c.id.isEmpty())
            cashIds.insert(c.id);
        cashSales.append(std::move(k));
    }

    // Every ledger entry's id counts for the copies, whatever its kind.
    QSet<QString> copiedIds;
    QList<Candidate> namedEntries;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TransactionModel& t = entries[i];
        if (!cashIds.isEmpty() && !t.id.isEmpty() && cashIds.contains(t.id))
            copiedIds.insert(t.id);
        // A party's opening balance is what was owed before the books began, no sale.
        if (t.subType != TransactionSubType::creditEntry || t.isOpeningBalance || isPosMirrorTx(t) || isSupplierEntry(t))
            continue;
        NamedBill named = billOfEntry(t);
        if (named.any()) {
            if (!named.voucherKey.isEmpty())
                namedKeys.insert(named.voucherKey);
            if (!named.restoredKey.isEmpty())
                namedKeys.insert(named.restoredKey);
            if (!named.billNumber.isEmpty())
                namedNumbers.insert(named.billNumber);
            namedEntries.append({i, std::move(named)});
            continue;
        }
        b.place(t.transactionDate, t.amount);
    }

    QSet<QString> billKeys;
    QSet<QString> billNumbers;
    const bool anyNamed = !namedKeys.isEmpty() || !namedNumbers.isEmpty();
    QString scratch;
    for (const InvoiceModel& bill : invoices) {
        if (anyNamed && !bill.invoiceNumber.isEmpty()) {
            const QString key = voucherKeyOf(bill.invoiceNumber, scratch);
            if (namedKeys.contains(key))
                billKeys.insert(QString(key.constData(), key.size()));
            if (namedNumbers.contains(bill.invoiceNumber))
                billNumbers.insert(bill.invoiceNumber);
        }
        const Money net = netInvoiceAmount(bill);
        if (!net.isZero())
            b.place(bill.createdAt, net);
    }
    const auto listedBill = [&](const NamedBill& named) {
        return (!named.voucherKey.isEmpty() && billKeys.contains(named.voucherKey))
               || (!named.restoredKey.isEmpty() && billKeys.contains(named.restoredKey))
               || (!named.billNumber.isEmpty() && billNumbers.contains(named.billNumber));
    };

    for (const Candidate& k : namedEntries)
        if (!listedBill(k.bill))
            b.place(entries[k.index].transactionDate, entries[k.index].amount);
    for (const Candidate& k : cashSales) {
        const CashEntryModel& c = cash[k.index];
        if ((!c.id.isEmpty() && copiedIds.contains(c.id)) || listedBill(k.bill))
            continue;
        b.place(c.entryDate, c.amount);
    }

    return seriesOf(buckets, b.sums);
}

} // namespace tv
