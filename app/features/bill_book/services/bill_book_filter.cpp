/*
 * Narrows the held bills to a list of row indexes by testing each bill against a search text, a
 * status and a cashier. Search texts and cashier names are derived data, computed on demand or
 * handed in through the adopt methods, and passing reads both by bill index. setBills and
 * setCustomers throw away what they outdate and raise the generation; a background result must
 * carry the generation its input was taken at, or it is dropped. The query and the buffer go
 * through the same lower-casing helper, so a plain substring search is enough to match them.
 */
#include "bill_book_filter.h"

#include "features/cashiers/services/report_cashier_name.h"

#include <QtCore/QSet>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace tv {

namespace {

constexpr QChar kBillBookFieldEnd = QChar(0);

// Whole units, rounded half away from zero: 1234.6 reads 1235.
QString billBookRoundedTotal(Money amount)
{
    // Division cuts toward zero, so half a unit is added away from zero first: 123450 paisas
    // become 123500 / 100 = 1235, and -150 become -200 / 100 = -2.
    const qint64 paisas = amount.paisas();
    const qint64 whole = paisas >= 0 ? (paisas + 50) / 100 : (paisas - 50) / 100;
    return QString::number(whole);
}

// Appends the text in lower case, one code unit for one, so every bill's place in the buffer
// stays where it was counted.
void billBookAppendLower(QString& out, QStringView text)
{
    // The old length is taken before the append and the data pointer after it, because appending
    // may move the buffer. Only the new tail is lowered.
    const qsizetype at = out.size();
    out.append(text);
    QChar* d = out.data() + at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = d[i].unicode();
        if (u < 0x80) {
            if (u >= u'A' && u <= u'Z')
                d[i] = QChar(char16_t(u + 32));
        } else {
            // Lowering one QChar never changes the length, whereas lowering a whole string can
            // turn one character into two.
            d[i] = d[i].toLower();
        }
    }
}

void billBookAppendSearchText(QString& out, const InvoiceModel& bill, const QHash<QString, CustomerModel>& customers)
{
    static const QString kNone;
    const QString* name = bill.partyName ? &*bill.partyName : &kNone;
    const QString* phone = bill.partyPhone ? &*bill.partyPhone : &kNone;
    // Declared outside the lookup because name and phone may point into it until the fields are
    // appended below.
    CustomerModel customer;
    if (bill.customerId && (name->isEmpty() || phone->isEmpty())) {
        // An unknown id yields a default customer, so the lookup needs no check of its own. Name
        // and phone are replaced independently: a bill with its own name but no phone borrows only
        // the phone.
        customer = customers.value(*bill.customerId);
        if (name->isEmpty())
            name = &customer.name;
        if (phone->isEmpty())
            phone = &customer.phoneNumber;
    }
    // A blank field still gets its terminator, so neighbouring fields never run together and a
    // query cannot match across them.
    for (const QString* field : std::initializer_list<const QString*>{&bill.invoiceNumber, name, phone}) {
        billBookAppendLower(out, *field);
        out += kBillBookFieldEnd;
    }
    if (bill.items)
        for (const InvoiceItemModel& line : *bill.items) {
            if (line.productName)
                billBookAppendLower(out, *line.productName);
            out += kBillBookFieldEnd;
        }
    out += billBookRoundedTotal(bill.effectiveNetTotal());
    out += kBillBookFieldEnd;
}

} // namespace

QString BillBookFilter::searchQuery(const QString& raw)
{
    QString query;
    // Trimming comes before the "#" test, so " # INV-12 " becomes "inv-12".
    billBookAppendLower(query, raw.trimmed());
    if (query.startsWith(u'#'))
        query = query.mid(1).trimmed();
    return query;
}

QString BillBookFilter::searchTextOf(const InvoiceModel& bill, const QHash<QString, CustomerModel>& customers)
{
    QString text;
    billBookAppendSearchText(text, bill, customers);
    return text;
}

BillSearchText BillBookFilter::searchTextOf(const QList<InvoiceModel>& bills, const QHash<QString, CustomerModel>& customers)
{
    BillSearchText out;
    out.starts.reserve(bills.size() + 1);
    // Only a size hint: longer texts make the buffer grow.
    out.text.reserve(bills.size() * 72);
    for (const InvoiceModel& bill : bills) {
        out.starts.append(out.text.size());
        billBookAppendSearchText(out.text, bill, customers);
    }
    out.starts.append(out.text.size());
    return out;
}

bool BillBookFilter::statusPasses(InvoiceStatus status, BillStatusFilter filter)
{
    switch (filter) {
    case BillStatusFilter::all: return true;
    case BillStatusFilter::paid: return status == InvoiceStatus::paid;
    case BillStatusFilter::unpaid: return status == InvoiceStatus::unpaid;
    }
    return true;
}

BillCashiers BillBookFilter::cashiersOf(const QList<InvoiceModel>& bills)
{
    BillCashiers out;
    out.perBill.reserve(bills.size());
    QSet<QString> seen;
    // A shop has a handful of cashiers over thousands of bills: each name is worked out once.
    QHash<QString, QString> normalised;
    for (const InvoiceModel& bill : bills) {
        // A bill without a cashier name shares the cache key of one with an empty name.
        const QString raw = bill.cashierName.value_or(QString());
        auto known = normalised.constFind(raw);
        if (known == normalised.cend())
            known = normalised.insert(raw, normalizeReportCashierName(bill.cashierName));
        // A copy, so moving it into perBill below leaves the cached name intact.
        QString cashier = *known;
        if (!seen.contains(cashier)) {
            seen.insert(cashier);
            out.distinct.append(cashier);
        }
        out.perBill.append(std::move(cashier));
    }
    return out;
}

void BillBookFilter::setBills(QList<InvoiceModel> bills)
{
    m_bills = std::move(bills);
    m_cashiers = {};
    m_cashiersBuilt = false;
    if (m_bills.size() <= kCashiersWithTheList)
        ensureCashiers();
    m_textBuilt = false;
    m_search = {};
    ++m_generation;
}

void BillBookFilter::ensureCashiers() const
{
    if (m_cashiersBuilt)
        return;
    m_cashiers = cashiersOf(m_bills);
    m_cashiersBuilt = true;
}

void BillBookFilter::adoptCashiers(BillCashiers built, quint64 generation)
{
    // The generation also rises when only the customers change, so that drops cashiers still being
    // built too; ensureCashiers then builds them when they are needed.
    if (generation != m_generation || built.perBill.size() != m_bills.size())
        return;
    m_cashiers = std::move(built);
    m_cashiersBuilt = true;
}

const QString& BillBookFilter::cashierOf(int i) const
{
    ensureCashiers();
    return m_cashiers.perBill[i];
}

void BillBookFilter::setCustomers(const QList<CustomerModel>& customers)
{
    // Customers without an id cannot be looked up and are skipped; for a repeated id the last one
    // wins. The cashiers are kept, since they depend on the bills alone.
    m_customers.clear();
    for (const CustomerModel& c : customers)
        if (c.id)
            m_customers.insert(*c.id, c);
    m_textBuilt = false;
    m_search = {};
    ++m_generation;
}

void BillBookFilter::adoptSearchText(BillSearchText built, quint64 generation)
{
    // One start per bill plus the closing end, hence the extra entry.
    if (generation != m_generation || built.starts.size() != m_bills.size() + 1)
        return;
    m_search = std::move(built);
    m_textBuilt = true;
}

QList<int> BillBookFilter::passing(const BillBookFilters& filters, const BillBookViewer& viewer) const
{
    const qsizetype n = m_bills.size();
    const QString query = searchQuery(filters.search);
    // A query never holds the NUL that ends each field, so a match lies inside one field.
    std::vector<bool> found;
    if (!query.isEmpty()) {
        if (!m_textBuilt) {
            m_search = searchTextOf(m_bills, m_customers);
            m_textBuilt = true;
        }
        const QString& text = m_search.text;
        const QList<qsizetype>& starts = m_search.starts;
        found.assign(n, false);
        // A query holding the terminator could match across fields, so it is not searched and no
        // bill passes.
        if (!query.contains(kBillBookFieldEnd)) {
            qsizetype from = 0;
            while ((from = text.indexOf(query, from)) >= 0) {
                // The first start beyond the match belongs to the next bill, so the entry before
                // it is the bill that matched. With starts 0, 40, 95 a match at 52 finds 95 at
                // index 2 and marks bill 1; the search resumes at 95, skipping further matches in
                // the same bill.
                const auto next = std::upper_bound(starts.cbegin(), starts.cend(), from);
                found[next - starts.cbegin() - 1] = true;
                if (next == starts.cend())
                    break;
                from = *next;
            }
        }
    }
    const bool ownBills = viewer.cashierDevice && !viewer.deviceName.isEmpty();
    // On a cashier device the device name replaces the chosen cashier filter altogether.
    const QString& cashier = viewer.cashierDevice ? viewer.deviceName : filters.cashier;
    const bool anyCashier = viewer.cashierDevice ? !ownBills : filters.cashier == BillBookFilters::kAllCashiers;
    // Skipped when no cashier is compared, so a plain listing of a large book does not pay for
    // working the names out.
    if (!anyCashier)
        ensureCashiers();
    QList<int> out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        // An empty vector means there was no search, not that nothing matched.
        if (!found.empty() && !found[i])
            continue;
        if (!statusPasses(m_bills[i].status, filters.status))
            continue;
        if (!anyCashier && m_cashiers.perBill[i].compare(cashier, Qt::CaseInsensitive) != 0)
            continue;
        out.append(int(i));
    }
    return out;
}

QStringList BillBookFilter::cashierItems(const QStringList& rosterNames) const
{
    ensureCashiers();
    return cashierItemsSoFar(rosterNames);
}

QStringList BillBookFilter::cashierItemsSoFar(const QStringList& rosterNames) const
{
    return cashierItems(rosterNames, m_cashiers.distinct);
}

QStringList BillBookFilter::cashierItems(const QStringList& rosterNames, const QStringList& billCashiers)
{
    // The two fixed items are entered as seen, so a roster or bill name equal to either is not
    // listed twice.
    QStringList items{BillBookFilters::kAllCashiers, kOwnerMainCounter};
    // The filter matches a name in any letter case: one item stands for every spelling of it.
    QSet<QString> seen{items[0].toCaseFolded(), items[1].toCaseFolded()};
    auto add = [&](const QString& text) {
        if (text.isEmpty() || seen.contains(text.toCaseFolded()))
            return;
        seen.insert(text.toCaseFolded());
        items.append(text);
    };
    // The roster goes first, so its spelling wins: roster "Till 2" and a bill's "TILL 2" give one
    // item, "Till 2".
    for (const QString& name : rosterNames)
        add(name.trimmed());
    for (const QString& name : billCashiers)
        add(name);
    return items;
}

QString BillBookFilter::shownCashier(const QString& held, const QStringList& items)
{
    // The comparison is exact, letter case included.
    return items.contains(held) ? held : BillBookFilters::kAllCashiers;
}

} // namespace tv
