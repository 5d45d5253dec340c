#include "party_book_notifier.h"

#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/party_ledger_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"

namespace tv {

namespace {

template <typename Record>
PartyBookNotifier::Status statusOf(const ListState<Record>& s)
{
    switch (s.status) {
    case ListState<Record>::Status::loading: return PartyBookNotifier::Status::loading;
    case ListState<Record>::Status::error: return PartyBookNotifier::Status::error;
    case ListState<Record>::Status::data: return PartyBookNotifier::Status::data;
    }
    return PartyBookNotifier::Status::data;
}

PartyBookRow bookRow(const LedgerParty& p, const PartyLedger& ledger, PartyKind kind)
{
    PartyBookRow row;
    row.id = p.id;
    row.name = p.name;
    row.phone = p.phone;
    row.archived = p.archived;
    row.balance = ledger.balanceOf(kind, p.id);
    row.owed = owedToBusiness(kind, row.balance);
    row.nameKey = p.name.toLower();
    return row;
}

template <typename Record>
QList<PartyBookRow> bookRows(const QList<Record>& records, const PartyLedger& ledger, PartyKind kind)
{
    QList<PartyBookRow> rows;
    rows.reserve(records.size());
    for (const Record& r : records) {
        PartyBookRow row = bookRow(r.toLedgerParty(), ledger, kind);
        row.photoUrl = r.photoUrl;
        if constexpr (requires { r.cnic; })
            row.cnic = r.cnic.value_or(QString()).trimmed();
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace

PartyBookNotifier::PartyBookNotifier(ProviderScope& scope, PartyKind kind, QObject* parent)
    : Notifier(parent), m_scope(scope), m_kind(kind), m_ledger(&partyLedgerProvider(scope))
{
    // The stores hand every change of their list to the ledger, so its announcement covers both.
    connect(m_ledger, &Notifier::changed, this, &PartyBookNotifier::rebuild);
    if (kind == PartyKind::customer)
        connect(&customersProvider(scope), &Notifier::changed, this, [this] {
            if (statusOf(customersProvider(m_scope).state()) != m_status)
                rebuild();
        });
    else
        connect(&suppliersProvider(scope), &Notifier::changed, this, [this] {
            if (statusOf(suppliersProvider(m_scope).state()) != m_status)
                rebuild();
        });
    rebuild();
}

void PartyBookNotifier::rebuild()
{
    if (!m_ledger)
        return;
    const PartyLedger& ledger = m_ledger->ledger();
    if (m_kind == PartyKind::customer) {
        const auto& s = customersProvider(m_scope).state();
        m_status = statusOf(s);
        m_rows = bookRows(s.listOrEmpty(), ledger, m_kind);
    } else {
        const auto& s = suppliersProvider(m_scope).state();
        m_status = statusOf(s);
        m_rows = bookRows(s.listOrEmpty(), ledger, m_kind);
    }
    m_net = ledger.netBalance(m_kind);
    m_shown = party_book::shown(m_rows, m_query);
    emit changed();
}

void PartyBookNotifier::setQuery(PartyBookQuery query)
{
    m_query = std::move(query);
    m_shown = party_book::shown(m_rows, m_query);
    emit changed();
}

} // namespace tv
