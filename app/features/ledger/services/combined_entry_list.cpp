/*
 * Merges ledger entries, cash-book rows and expenses into one list that shows each key once.
 * rebuild indexes the parties and the cash book, takes the sources in that order so that a ledger
 * entry wins over its cash row, then sorts. addLedgerEntry and cashChanged can instead insert a
 * single entry by binary search, relying on the keys and links gathered so far. cashChanged and
 * partiesChanged fall back to rebuild when one insertion or no change is not enough.
 */
#include "combined_entry_list.h"

#include "core/ledger/party_link_helper.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/expenses/models/expense_entry_model.h"

#include <algorithm>
#include <vector>

namespace tv {

namespace {

bool nonEmpty(const std::optional<QString>& v)
{
    return v && !v->isEmpty();
}

} // namespace

void CombinedEntryList::indexParties(const Sources& s)
{
    static const QList<LedgerParty> none;
    m_parties.setParties(s.customers ? *s.customers : none, s.suppliers ? *s.suppliers : none);
}

TransactionModel CombinedEntryList::withParty(const TransactionModel& entry, bool* ownParty) const
{
    *ownParty = true;
    if (nonEmpty(entry.customerId) || nonEmpty(entry.supplierId))
        return entry;
    TransactionModel t = entry;
    std::optional<LinkedPartyInfo> tag = PartyLinkHelper::parsePartyFromNotes(entry.notes);
    if (!tag)
        tag = PartyLinkHelper::parsePartyFromNotes(entry.description);
    // The description is read only when the notes hold no tag at all. A notes tag with an empty id
    // still counts as found, so the entry goes on to its cash mirror.
    if (tag && tag->id && !tag->id->isEmpty()) {
        if (tag->type == LinkedPartyInfo::kCustomer) {
            t.customerId = tag->id;
            return t;
        }
        if (tag->type == LinkedPartyInfo::kSupplier) {
            t.supplierId = tag->id;
            return t;
        }
    }
    *ownParty = false;
    // ownParty is false even when the mirror supplies the party, because that answer depends on
    // the cash book. Callers note the key in m_partyless so that a mirror arriving later triggers
    // a rebuild.
    const auto mirror = m_cashLinks.constFind(entry.id);
    if (!entry.id.isEmpty() && mirror != m_cashLinks.constEnd() && nonEmpty(mirror->partyId)) {
        if (mirror->partyType == CashEntryModel::kCustomer)
            t.customerId = mirror->partyId;
        else if (mirror->partyType == CashEntryModel::kSupplier)
            t.supplierId = mirror->partyId;
    }
    return t;
}

TransactionModel CombinedEntryList::cashEntry(const CashEntryModel& cash)
{
    const CashParty party = m_parties.resolve(cash);
    m_cashResolved.insert(cash.id, party);
    return movement_entries::fromCash(cash, party, movement_entries::cashSubType(cash.isCashIn(), party));
}

void CombinedEntryList::snapshotCash(const Sources& s)
{
    m_cash = s.cash ? *s.cash : QList<CashEntryModel>();
    m_cashLinks.clear();
    m_cashLinks.reserve(m_cash.size());
    // Among rows with the same id, the first one's party counts.
    for (const CashEntryModel& c : m_cash)
        if (!m_cashLinks.contains(c.id))
            m_cashLinks.insert(c.id, {c.partyType, c.partyId});
}

void CombinedEntryList::rebuild(const Sources& s)
{
    m_isPendingDelete = s.isPendingDelete;
    // Both must run before the loops: cashEntry resolves against m_parties, and withParty looks up
    // m_cashLinks.
    indexParties(s);
    snapshotCash(s);
    m_entries.clear();
    m_seen.clear();
    m_partyless.clear();
    m_cashResolved.clear();
    static const QList<TransactionModel> noLedger;
    const QList<TransactionModel>& ledger = s.ledger ? *s.ledger : noLedger;
    const qsizetype total = ledger.size() + m_cash.size() + (s.expenses ? s.expenses->size() : 0);
    m_seen.reserve(total);
    // While every ledger entry goes in as it is, the list is the store's own, shared rather than
    // copied; the first entry that does not (dropped or given a party) starts a copy of its own.
    qsizetype verbatim = 0;
    bool copying = false;
    const auto startCopy = [&] {
        if (copying)
            return;
        copying = true;
        m_entries.reserve(total + total / 4 + 64);
        // If the third of five ledger entries needs its party filled in, verbatim is 2 here: the
        // first two are copied and the loop appends the third.
        m_entries.append(ledger.cbegin(), ledger.cbegin() + verbatim);
    };
    for (const TransactionModel& e : ledger) {
        const QString key = e.dedupeKey();
        // An insert that leaves the size unchanged reveals a duplicate key without a second
        // lookup.
        const qsizetype before = m_seen.size();
        if (m_isPendingDelete && m_isPendingDelete(e.id)) {
            startCopy();
            continue;
        }
        m_seen.insert(key, true);
        if (m_seen.size() == before) {
            startCopy();
            continue;
        }
        if (nonEmpty(e.customerId) || nonEmpty(e.supplierId)) {
            if (copying)
                m_entries.append(e);
            else
                ++verbatim;
            continue;
        }
        startCopy();
        bool own = true;
        m_entries.append(withParty(e, &own));
        if (!own)
            m_partyless.insert(key);
    }
    for (const CashEntryModel& c : m_cash) {
        if ((m_isPendingDelete && m_isPendingDelete(c.id)) || m_seen.contains(c.id))
            continue;
        // False marks a key that did not come from the ledger; cashChanged uses this to tell a
        // mirror from a repeated id.
        m_seen.insert(c.id, false);
        startCopy();
        m_entries.append(cashEntry(c));
    }
    for (const ExpenseEntryModel& x : s.expenses ? *s.expenses : QList<ExpenseEntryModel>()) {
        if (m_seen.contains(x.id))
            continue;
        m_seen.insert(x.id, false);
        startCopy();
        TransactionModel t = movement_entries::fromExpense(x);
        t.createdAt = t.createdAt.value_or(t.transactionDate);
        m_entries.append(std::move(t));
    }
    if (!copying)
        m_entries = ledger;
    sortNewestFirst();
}

void CombinedEntryList::sortNewestFirst()
{
    // A list already in order (the store's own, newest first) stays as it is, shared.
    movement_entries::sortNewerFirst(m_entries);
}

// The binary search needs m_entries sorted by newerFirst, which rebuild establishes and each
// insertion here keeps.
void CombinedEntryList::place(const TransactionModel& entry)
{
    // Before every entry that is not strictly newer: where a rebuild puts an entry that comes
    // first in its source.
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), entry, movement_entries::newerFirst);
    m_entries.insert(at, entry);
}

std::optional<TransactionModel> CombinedEntryList::addLedgerEntry(const TransactionModel& entry)
{
    const QString key = entry.dedupeKey();
    // The key may belong to a cash row shown before its ledger entry arrived. Nothing changes
    // here; only a rebuild lets the ledger entry take its place.
    if (m_seen.contains(key))
        return std::nullopt;
    m_seen.insert(key, true);
    bool own = true;
    TransactionModel t = withParty(entry, &own);
    if (!own)
        m_partyless.insert(key);
    place(t);
    return t;
}

CombinedEntryList::Change CombinedEntryList::cashChanged(const Sources& s, TransactionModel* added)
{
    const QList<CashEntryModel>& now = s.cash ? *s.cash : QList<CashEntryModel>();
    // The size test comes first, so an empty new list never reaches cbegin() + 1. Going from B, C
    // to A, B, C passes; going to B, A, C does not and rebuilds.
    const bool onePutInFront = now.size() == m_cash.size() + 1 && std::equal(now.cbegin() + 1, now.cend(), m_cash.cbegin());
    if (!onePutInFront) {
        if (now == m_cash)
            return Change::none;
        rebuild(s);
        return Change::rebuilt;
    }
    const CashEntryModel& c = now.first();
    // Must be asked before snapshotCash, which adds this id to m_cashLinks and would make the
    // answer true every time.
    const bool knownId = m_cashLinks.contains(c.id);
    snapshotCash(s);
    if (m_isPendingDelete && m_isPendingDelete(c.id))
        return Change::none;
    if (m_seen.value(c.id, false)) {
        // The mirror of a ledger entry: it only matters to an entry that has no party of its own.
        if (!m_partyless.contains(c.id))
            return Change::none;
        rebuild(s);
        return Change::rebuilt;
    }
    // The id already belongs to another cash row or an expense, so rebuild decides which one is
    // shown.
    if (knownId || m_seen.contains(c.id)) {
        rebuild(s);
        return Change::rebuilt;
    }
    m_seen.insert(c.id, false);
    const TransactionModel t = cashEntry(c);
    place(t);
    if (added)
        *added = t;
    return Change::added;
}

CombinedEntryList::Change CombinedEntryList::partiesChanged(const Sources& s)
{
    indexParties(s);
    // Only cash rows shown as their own entries are in m_cashResolved. Ledger entries need no
    // check, since withParty does not consult m_parties.
    for (const CashEntryModel& c : m_cash) {
        const auto it = m_cashResolved.constFind(c.id);
        if (it != m_cashResolved.constEnd() && m_parties.resolve(c) != *it) {
            rebuild(s);
            return Change::rebuilt;
        }
    }
    return Change::none;
}

} // namespace tv
