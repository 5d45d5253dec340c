#include "party_ledger.h"

#include "core/ledger/party_link_helper.h"
#include "core/utils/pakistani_mobile.h"
#include "movement_entries.h"

#include <algorithm>

namespace tv {

namespace {

const QString kCustomerPrefix = QStringLiteral("c:");
const QString kSupplierPrefix = QStringLiteral("s:");

std::optional<PartyKind> kindOfTag(const QString& type)
{
    if (type == LinkedPartyInfo::kCustomer)
        return PartyKind::customer;
    if (type == LinkedPartyInfo::kSupplier)
        return PartyKind::supplier;
    return std::nullopt;
}

PartyKind otherKind(PartyKind kind)
{
    return kind == PartyKind::customer ? PartyKind::supplier : PartyKind::customer;
}

const QString& ownColumn(PartyKind kind)
{
    return kind == PartyKind::customer ? kCustomerPrefix : kSupplierPrefix;
}

QString dedupeKey(const TransactionModel& t)
{
    if (!t.id.isEmpty())
        return t.id;
    return QString::number(t.transactionDate.toMSecsSinceEpoch()) + u'_' + QString::number(t.amount.paisas());
}

} // namespace

QString PartyLedger::phoneKey(const QString& phone)
{
    // A mobile number compares by its national digits however it was written (0300…, +92 300…).
    if (const auto national = PakistaniMobile::nationalDigits(phone))
        return *national;
    QString digits;
    for (QChar c : phone)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits.size() >= kMinPhoneDigits ? digits : QString();
}

QString PartyLedger::nameKey(const QString& name)
{
    return name.trimmed().toLower();
}

QString PartyLedger::openingRowId(PartyKind kind, const QString& partyId)
{
    return (kind == PartyKind::customer ? QStringLiteral("opening_") : QStringLiteral("opening_supp_")) + partyId;
}

bool PartyLedger::uniqueName(PartyKind kind, const QString& name) const
{
    int count = 0;
    for (const QString& key : m_nameGroups.value(name))
        if (key.startsWith(ownColumn(kind)))
            ++count;
    return count == 1;
}

TransactionSubType PartyLedger::openingSubType(Money cachedBalance)
{
    return cachedBalance.isPositive() ? TransactionSubType::creditEntry : TransactionSubType::debitEntry;
}

QString PartyLedger::cacheKey(PartyKind kind, const QString& id)
{
    return ownColumn(kind) + id;
}

void PartyLedger::setParties(PartyKind kind, QList<LedgerParty> parties)
{
    Side& s = side(kind);
    s.parties = std::move(parties);
    s.byId.clear();
    s.phoneKeys.clear();
    s.phoneKeys.reserve(s.parties.size());
    for (int i = 0; i < s.parties.size(); ++i) {
        if (!s.parties[i].id.isEmpty() && !s.byId.contains(s.parties[i].id))
            s.byId.insert(s.parties[i].id, i);
        s.phoneKeys.append(phoneKey(s.parties[i].phone));
    }
    m_phoneGroups.clear();
    m_nameGroups.clear();
    for (PartyKind k : {PartyKind::customer, PartyKind::supplier}) {
        const Side& listed = side(k);
        for (int i = 0; i < listed.parties.size(); ++i) {
            const LedgerParty& p = listed.parties[i];
            if (p.id.isEmpty())
                continue;
            if (const QString& phone = listed.phoneKeys[i]; !phone.isEmpty())
                m_phoneGroups[phone].append(cacheKey(k, p.id));
            if (const QString name = nameKey(p.name); !name.isEmpty())
                m_nameGroups[name].append(cacheKey(k, p.id));
        }
    }
    m_balances.clear();
    m_net[0].reset();
    m_net[1].reset();
}

std::optional<LedgerParty> PartyLedger::party(PartyKind kind, const QString& id) const
{
    const Side& s = side(kind);
    const auto it = s.byId.constFind(id);
    if (it == s.byId.constEnd())
        return std::nullopt;
    return s.parties[*it];
}

QString PartyLedger::phoneKeyOf(PartyKind kind, const QString& id) const
{
    const Side& s = side(kind);
    const auto it = s.byId.constFind(id);
    return it == s.byId.constEnd() ? QString() : s.phoneKeys[*it];
}

void PartyLedger::index(int i)
{
    const TransactionModel& t = entryAt(i);
    EntryKeys keys;
    keys.signedAmount = t.signedAmount();
    std::optional<LinkedPartyInfo> tag;
    if (i < m_givenTags.size()) {
        tag = m_givenTags[i];
    } else {
        tag = PartyLinkHelper::parsePartyFromNotes(t.notes);
        if (!tag)
            tag = PartyLinkHelper::parsePartyFromNotes(t.description);
    }
    if (tag) {
        keys.tagKind = kindOfTag(tag->type);
        if (tag->id)
            keys.tagId = *tag->id;
        else
            keys.tagName = nameKey(tag->name);
    }
    if (t.customerId)
        m_byCustomer[*t.customerId].append(i);
    if (t.supplierId)
        m_bySupplier[*t.supplierId].append(i);
    if (!keys.tagId.isEmpty())
        m_byTag[keys.tagId].append(i);
    if (!keys.tagName.isEmpty())
        m_byTagName[keys.tagName].append(i);
    m_keys.append(keys);
}

void PartyLedger::reindex()
{
    m_byCustomer.clear();
    m_bySupplier.clear();
    m_byTag.clear();
    m_byTagName.clear();
    m_keys.clear();
    m_keys.reserve(m_base.size() + m_base.size() / 4 + 64);
    m_taken.clear();
    for (int i = 0; i < entryCount(); ++i)
        index(i);
    m_balances.clear();
    m_net[0].reset();
    m_net[1].reset();
}

void PartyLedger::setEntries(QList<TransactionModel> entries)
{
    m_base = std::move(entries);
    m_givenTags.clear();
    m_added.clear();
    reindex();
}

void PartyLedger::setTaggedEntries(QList<TaggedEntry> entries)
{
    m_base.clear();
    m_givenTags.clear();
    m_base.reserve(entries.size());
    m_givenTags.reserve(entries.size());
    for (TaggedEntry& e : entries) {
        m_base.append(std::move(e.entry));
        m_givenTags.append(std::move(e.tag));
    }
    m_added.clear();
    reindex();
}

// Every party whose balance the entry can change: the parties its ids name and the same people
// under the other kind, and the parties of a tag's name.
void PartyLedger::forget(const QString& id)
{
    for (PartyKind k : {PartyKind::customer, PartyKind::supplier}) {
        m_balances.remove(cacheKey(k, id));
        if (const QString phone = phoneKeyOf(k, id); !phone.isEmpty())
            for (const QString& key : m_phoneGroups.value(phone))
                m_balances.remove(key);
    }
}

void PartyLedger::addEntry(TransactionModel entry)
{
    m_added.append(std::move(entry));
    const int i = entryCount() - 1;
    index(i);
    const TransactionModel& t = entryAt(i);
    if (t.customerId)
        forget(*t.customerId);
    if (t.supplierId)
        forget(*t.supplierId);
    if (!m_keys[i].tagId.isEmpty())
        forget(m_keys[i].tagId);
    if (!m_keys[i].tagName.isEmpty())
        for (const QString& key : m_nameGroups.value(m_keys[i].tagName))
            m_balances.remove(key);
    m_net[0].reset();
    m_net[1].reset();
}

void PartyLedger::gather(PartyKind kind, const QString& id, QSet<QString>& own, QSet<QString>& other) const
{
    own.insert(id);
    const QString phone = phoneKeyOf(kind, id);
    if (phone.isEmpty())
        return;
    for (const QString& key : m_phoneGroups.value(phone)) {
        const bool sameKind = key.startsWith(ownColumn(kind));
        (sameKind ? own : other).insert(key.mid(2));
    }
}

// An entry belongs to a party when it names, by its id columns or its party tag, the party or a
// record of the same person (same id, or the same phone of enough digits), or when a tag without
// an id carries the party's whole name. It counts with the sign of the kind it was written for:
// an entry of the customer side counts the other way round in the same person's supplier ledger.
QList<PartyLedger::Member> PartyLedger::members(PartyKind kind, const QString& id) const
{
    QSet<QString> own, other;
    gather(kind, id, own, other);
    // A fresh stamp marks the entries this call has taken; the first test that holds decides
    // the sign.
    if (m_taken.size() != size_t(entryCount()))
        m_taken.assign(size_t(entryCount()), 0);
    if (++m_stamp == 0) {
        std::fill(m_taken.begin(), m_taken.end(), 0);
        m_stamp = 1;
    }
    QList<Member> out;
    const auto take = [&](const EntryIndex& index, const QString& key, auto flippedOf) {
        const auto it = index.constFind(key);
        if (it == index.constEnd())
            return;
        for (int i : *it)
            if (m_taken[i] != m_stamp) {
                m_taken[i] = m_stamp;
                out.append({i, flippedOf(i)});
            }
    };
    const EntryIndex& ownIndex = byColumn(kind);
    const EntryIndex& otherIndex = byColumn(otherKind(kind));
    for (const QString& x : own)
        take(ownIndex, x, [](int) { return false; });
    for (const QString& x : other)
        take(otherIndex, x, [](int) { return true; });
    const auto byTag = [&](int i) { return m_keys[i].tagKind && *m_keys[i].tagKind != kind; };
    for (const QString& x : own)
        take(m_byTag, x, byTag);
    for (const QString& x : other)
        take(m_byTag, x, byTag);
    // A tag without an id names the party by its whole name only while no other party of the
    // same kind carries that name: two customers called Ali stay two.
    const Side& s = side(kind);
    if (const auto at = s.byId.constFind(id); at != s.byId.constEnd())
        if (const QString name = nameKey(s.parties[*at].name); !name.isEmpty() && uniqueName(kind, name))
            take(m_byTagName, name, byTag);
    return out;
}

QList<PartyLedger::Member> PartyLedger::sorted(QList<Member> found) const
{
    // The combined list's order: newest first, then the place an entry came in.
    std::sort(found.begin(), found.end(), [this](const Member& a, const Member& b) {
        const TransactionModel& x = entryAt(a.index);
        const TransactionModel& y = entryAt(b.index);
        if (movement_entries::newerFirst(x, y))
            return true;
        if (movement_entries::newerFirst(y, x))
            return false;
        return positionOf(a.index) < positionOf(b.index);
    });
    return found;
}

QList<TransactionModel> PartyLedger::entriesOf(PartyKind kind, const QString& id) const
{
    QList<TransactionModel> out;
    for (const Member& m : sorted(members(kind, id)))
        out.append(entryAt(m.index));
    return out;
}

Money PartyLedger::balanceOf(PartyKind kind, const QString& id) const
{
    const QString key = cacheKey(kind, id);
    if (const auto it = m_balances.constFind(key); it != m_balances.constEnd())
        return *it;
    // A sum needs no order.
    const QList<Member> found = members(kind, id);
    Money sum;
    for (const Member& m : found)
        sum += m.flipped ? -m_keys[m.index].signedAmount : m_keys[m.index].signedAmount;
    if (found.isEmpty())
        if (const auto p = party(kind, id))
            sum = p->cachedBalance;
    m_balances.insert(key, sum);
    return sum;
}

QList<LedgerRow> PartyLedger::runningBalanceOf(PartyKind kind, const QString& id, const QDateTime& now) const
{
    struct Counted {
        const TransactionModel* entry;
        Money delta;
        bool merged;
    };
    QList<Counted> list;
    QSet<QString> seen;
    for (const Member& m : sorted(members(kind, id))) {
        const TransactionModel& t = entryAt(m.index);
        if (!seen.contains(dedupeKey(t))) {
            seen.insert(dedupeKey(t));
            list.append({&t, m.flipped ? -m_keys[m.index].signedAmount : m_keys[m.index].signedAmount, m.flipped});
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const Counted& a, const Counted& b) {
        if (a.entry->transactionDate != b.entry->transactionDate)
            return a.entry->transactionDate < b.entry->transactionDate;
        return a.entry->createdAt.value_or(a.entry->transactionDate) < b.entry->createdAt.value_or(b.entry->transactionDate);
    });

    QList<LedgerRow> rows;
    if (list.isEmpty()) {
        const auto p = party(kind, id);
        if (!p || p->cachedBalance.isZero())
            return rows;
        TransactionModel opening;
        opening.id = openingRowId(kind, id);
        opening.businessId = p->businessId;
        (kind == PartyKind::customer ? opening.customerId : opening.supplierId) = id;
        opening.amount = p->cachedBalance.abs();
        opening.subType = openingSubType(p->cachedBalance);
        opening.type = typeOf(opening.subType);
        opening.notes = opening.description = TransactionModel::kOpeningBalance;
        opening.isOpeningBalance = true;
        opening.transactionDate = p->createdAt.value_or(now);
        opening.createdAt = opening.transactionDate;
        rows.append({opening, p->cachedBalance, p->cachedBalance, false});
        return rows;
    }
    Money running;
    rows.reserve(list.size());
    for (const Counted& c : list) {
        running += c.delta;
        rows.append({*c.entry, running, c.delta, c.merged});
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

NetLedgerBalance PartyLedger::netBalance(PartyKind kind) const
{
    auto& cached = m_net[kind == PartyKind::customer ? 0 : 1];
    if (cached)
        return *cached;
    NetLedgerBalance net;
    QSet<QString> seen;
    const auto count = [&](const QString& id) {
        const Money owed = owedToBusiness(kind, balanceOf(kind, id));
        (owed.isPositive() ? net.toGet : net.toGive) += owed.abs();
    };
    for (const LedgerParty& p : side(kind).parties) {
        if (p.id.isEmpty() || (kind == PartyKind::customer && p.archived) || seen.contains(p.id))
            continue;
        seen.insert(p.id);
        count(p.id);
    }
    for (int i = 0; i < entryCount(); ++i) {
        const TransactionModel& t = entryAt(i);
        const std::optional<QString>& id = kind == PartyKind::customer ? t.customerId : t.supplierId;
        if (!id || id->isEmpty() || seen.contains(*id))
            continue;
        seen.insert(*id);
        count(*id);
    }
    cached = net;
    return net;
}

} // namespace tv

namespace tv {

QList<LedgerRow> PartyLedger::queryRows(PartyKind kind, QList<LedgerRow> rows, const QString& search, LedgerDirection direction,
                                        LedgerOrder order)
{
    const QString text = search.trimmed().toLower();
    const auto passes = [&](const LedgerRow& r) {
        const bool gave = columnOf(kind, r) == LedgerColumn::gave;
        if (direction == LedgerDirection::gave && !gave)
            return false;
        if (direction == LedgerDirection::got && gave)
            return false;
        if (text.isEmpty())
            return true;
        const TransactionModel& t = r.transaction;
        return PartyLinkHelper::cleanUserNotes(t.notes).toLower().contains(text)
            || PartyLinkHelper::cleanUserNotes(t.description).toLower().contains(text)
            || QString::number(qint64(t.amount.toDouble())).contains(text);
    };
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const LedgerRow& r) { return !passes(r); }), rows.end());
    switch (order) {
    case LedgerOrder::newest:
        break; // already newest first
    case LedgerOrder::oldest:
        std::reverse(rows.begin(), rows.end());
        break;
    case LedgerOrder::highAmount:
        std::stable_sort(rows.begin(), rows.end(), [](const LedgerRow& a, const LedgerRow& b) { return a.transaction.amount > b.transaction.amount; });
        break;
    case LedgerOrder::lowAmount:
        std::stable_sort(rows.begin(), rows.end(), [](const LedgerRow& a, const LedgerRow& b) { return a.transaction.amount < b.transaction.amount; });
        break;
    }
    return rows;
}

} // namespace tv
