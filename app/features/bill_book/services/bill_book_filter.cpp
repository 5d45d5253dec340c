#include "bill_book_filter.h"

#include "features/pos/services/report_cashier_name.h"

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
    const qint64 paisas = amount.paisas();
    const qint64 whole = paisas >= 0 ? (paisas + 50) / 100 : (paisas - 50) / 100;
    return QString::number(whole);
}

} // namespace

QString BillBookFilter::searchQuery(const QString& raw)
{
    QString query = raw.trimmed().toLower();
    if (query.startsWith(u'#'))
        query = query.mid(1).trimmed();
    return query;
}

QString BillBookFilter::searchTextOf(const InvoiceModel& bill, const QHash<QString, CustomerModel>& customers)
{
    QString name = bill.partyName.value_or(QString());
    QString phone = bill.partyPhone.value_or(QString());
    if (bill.customerId && (name.isEmpty() || phone.isEmpty())) {
        const CustomerModel customer = customers.value(*bill.customerId);
        if (name.isEmpty())
            name = customer.name;
        if (phone.isEmpty())
            phone = customer.phoneNumber;
    }
    QString text;
    text.reserve(bill.invoiceNumber.size() + name.size() + phone.size() + 64);
    for (const QString* field : std::initializer_list<const QString*>{&bill.invoiceNumber, &name, &phone}) {
        text += *field;
        text += kBillBookFieldEnd;
    }
    if (bill.items)
        for (const InvoiceItemModel& line : *bill.items) {
            text += line.productName.value_or(QString());
            text += kBillBookFieldEnd;
        }
    text += billBookRoundedTotal(bill.effectiveNetTotal());
    text += kBillBookFieldEnd;
    return std::move(text).toLower();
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

void BillBookFilter::setBills(QList<InvoiceModel> bills)
{
    m_bills = std::move(bills);
    m_cashiers.clear();
    m_cashiers.reserve(m_bills.size());
    m_billCashiers.clear();
    QSet<QString> seen;
    for (const InvoiceModel& bill : std::as_const(m_bills)) {
        QString cashier = normalizeReportCashierName(bill.cashierName);
        if (!seen.contains(cashier)) {
            seen.insert(cashier);
            m_billCashiers.append(cashier);
        }
        m_cashiers.append(std::move(cashier));
    }
    m_textBuilt = false;
    m_text.clear();
    m_starts.clear();
}

void BillBookFilter::setCustomers(const QList<CustomerModel>& customers)
{
    m_customers.clear();
    for (const CustomerModel& c : customers)
        if (c.id)
            m_customers.insert(*c.id, c);
    m_textBuilt = false;
}

void BillBookFilter::buildSearchText() const
{
    m_text.clear();
    m_starts.clear();
    m_starts.reserve(m_bills.size() + 1);
    for (const InvoiceModel& bill : m_bills) {
        m_starts.append(m_text.size());
        m_text += searchTextOf(bill, m_customers);
    }
    m_starts.append(m_text.size());
    m_textBuilt = true;
}

QList<int> BillBookFilter::passing(const BillBookFilters& filters, const BillBookViewer& viewer) const
{
    const qsizetype n = m_bills.size();
    const QString query = searchQuery(filters.search);
    // A query never holds the NUL that ends each field, so a match lies inside one field.
    std::vector<bool> found;
    if (!query.isEmpty()) {
        if (!m_textBuilt)
            buildSearchText();
        found.assign(n, false);
        if (!query.contains(kBillBookFieldEnd)) {
            qsizetype from = 0;
            while ((from = m_text.indexOf(query, from)) >= 0) {
                const auto next = std::upper_bound(m_starts.cbegin(), m_starts.cend(), from);
                found[next - m_starts.cbegin() - 1] = true;
                if (next == m_starts.cend())
                    break;
                from = *next;
            }
        }
    }
    const bool ownBills = viewer.cashierDevice && !viewer.deviceName.isEmpty();
    const QString& cashier = viewer.cashierDevice ? viewer.deviceName : filters.cashier;
    const bool anyCashier = viewer.cashierDevice ? !ownBills : filters.cashier == BillBookFilters::kAllCashiers;
    QList<int> out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        if (!found.empty() && !found[i])
            continue;
        if (!statusPasses(m_bills[i].status, filters.status))
            continue;
        if (!anyCashier && m_cashiers[i].compare(cashier, Qt::CaseInsensitive) != 0)
            continue;
        out.append(int(i));
    }
    return out;
}

QStringList BillBookFilter::cashierItems(const QStringList& rosterNames) const
{
    QStringList items{BillBookFilters::kAllCashiers, kOwnerMainCounter};
    QSet<QString> seen(items.cbegin(), items.cend());
    auto add = [&](const QString& text) {
        if (text.isEmpty() || seen.contains(text))
            return;
        seen.insert(text);
        items.append(text);
    };
    for (const QString& name : rosterNames)
        add(name.trimmed());
    for (const QString& name : m_billCashiers)
        add(name);
    return items;
}

QString BillBookFilter::shownCashier(const QString& held, const QStringList& items)
{
    return items.contains(held) ? held : BillBookFilters::kAllCashiers;
}

} // namespace tv
