#include "ledger_groups.h"

#include "core/offline/sqlite_connection.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/ledger/services/ledger_totals.h"
#include "ledger_group_sums.h"
#include "ledger_sums.h"
#include "party_text_sql.h"

#include <QtCore/QSet>

namespace tv::ledger_groups {

namespace {

using Kind = SqliteCells::Kind;

bool hasPartyText(const std::optional<QString>& v)
{
    return v && !v->isEmpty();
}

// One summed entry standing for a group: its sum is its signed amount.
TransactionModel groupEntry(const movement_entries::CashParty& party, qint64 signedPaisas)
{
    TransactionModel t;
    t.customerId = party.customerId;
    t.supplierId = party.supplierId;
    t.amount = Money::fromPaisas(signedPaisas < 0 ? -signedPaisas : signedPaisas);
    t.subType = signedPaisas < 0 ? TransactionSubType::debitEntry : TransactionSubType::creditEntry;
    t.type = typeOf(t.subType);
    return t;
}

// The parties of a table, and each one's whole-name key in list order.
QList<LedgerParty> partyRowsOf(SqliteConnection& c, const QByteArray& table, const QString& businessId, bool archivable, bool dated,
                               QList<QString>& names)
{
    QList<LedgerParty> out;
    // Only the cells the engine reads; every row is of the business asked for, which all of
    // them share as one text. The creation date only when asked (its parse is most of a big
    // list's read). The table is walked in storage order: through the business's index every
    // row would be a lookup of its own.
    const QByteArray sql = "SELECT id, name, phone_number, cached_balance" + QByteArray(archivable ? ", is_archived" : ", 0") +
                           QByteArray(dated ? ", created_at" : "") + " FROM " + table +
                           " NOT INDEXED WHERE business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'";
    c.eachRow(sql, {businessId}, [&](const SqliteCells& cells) {
        LedgerParty p;
        p.id = textOrNone(cells, 0).value_or(QString());
        p.businessId = businessId;
        p.name = textOrNone(cells, 1).value_or(QString());
        p.phone = textOrNone(cells, 2).value_or(QString());
        if (cells.kind(3) == Kind::real || cells.kind(3) == Kind::integer)
            p.cachedBalance = Money::fromDouble(cells.real(3)).value_or(Money());
        p.archived = cells.kind(4) != Kind::null && cells.real(4) != 0;
        if (const auto created = dated ? textOrNone(cells, 5) : std::nullopt) {
            QDateTime when = QDateTime::fromString(*created, Qt::ISODateWithMs);
            if (when.isValid())
                p.createdAt = when;
        }
        names.append(PartyLedger::nameKey(p.name));
        out.append(std::move(p));
    });
    return out;
}

QSet<QString> partyNameKeys(const Parties& parties)
{
    QSet<QString> keys;
    keys.reserve(parties.customerNames.size() + parties.supplierNames.size());
    for (const auto* list : {&parties.customerNames, &parties.supplierNames})
        for (const QString& key : *list)
            if (!key.isEmpty())
                keys.insert(key);
    return keys;
}

} // namespace

std::optional<QString> blankIsNone(std::optional<QString> id)
{
    if (id && id->trimmed().isEmpty())
        return std::nullopt;
    return id;
}

std::optional<QString> textOrNone(const SqliteCells& cells, int i)
{
    if (cells.kind(i) == Kind::null)
        return std::nullopt;
    return QString::fromUtf8(cells.bytes(i));
}

std::optional<LinkedPartyInfo> tagAt(const SqliteCells& cells, int i)
{
    const auto key = textOrNone(cells, i);
    return key ? party_text_sql::tagOfKey(*key) : std::nullopt;
}

QByteArray tagOf(const QByteArray& column)
{
    return "(CASE WHEN " + column + " LIKE '%[party:%' THEN tv_party_tag(" + column + ") END)";
}

bool customerOnly(const movement_entries::CashParty& p)
{
    return hasPartyText(p.customerId) && !hasPartyText(p.supplierId);
}

Parties readParties(SqliteConnection& c, const QString& businessId, PartyDates dates)
{
    Parties p;
    const bool dated = dates == PartyDates::read;
    p.customers = partyRowsOf(c, "customers", businessId, true, dated, p.customerNames);
    p.suppliers = partyRowsOf(c, "suppliers", businessId, false, dated, p.supplierNames);
    p.resolver.setParties(p.customers, p.suppliers, p.customerNames, p.supplierNames);
    return p;
}

movement_entries::CashParty ledgerParty(const std::optional<QString>& customerId, const std::optional<QString>& supplierId,
                                        const std::optional<LinkedPartyInfo>& tag, const std::optional<QString>& mirrorType,
                                        const std::optional<QString>& mirrorId)
{
    movement_entries::CashParty p{customerId, supplierId};
    if (hasPartyText(customerId) || hasPartyText(supplierId))
        return p;
    if (tag && tag->id && !tag->id->isEmpty()) {
        if (tag->type == LinkedPartyInfo::kCustomer) {
            p.customerId = tag->id;
            return p;
        }
        if (tag->type == LinkedPartyInfo::kSupplier) {
            p.supplierId = tag->id;
            return p;
        }
    }
    if (hasPartyText(mirrorId)) {
        if (mirrorType == CashEntryModel::kCustomer)
            p.customerId = mirrorId;
        else if (mirrorType == CashEntryModel::kSupplier)
            p.supplierId = mirrorId;
    }
    return p;
}

namespace {

// The groups as entries of the engine, and the money they took in.
struct Entries {
    QList<PartyLedger::TaggedEntry> entries;
    qint64 cashIn = 0;
};

Entries entriesOf(SqliteConnection& c, const QString& businessId, const Parties& parties)
{
    using ledger_group_sums::Part;
    const QSet<QString> names = partyNameKeys(parties);
    const ledger_group_sums::Groups read = ledger_group_sums::read(c, businessId, names);
    const QList<ledger_group_sums::Group>& groups = read.groups;
    qint64 cashIn = read.unnamedCashIn;
    // Groups that name the same parties with the same tag count as one entry: the engine matches
    // and signs them alike. The ledger's groups are one per party and tag already.
    QHash<QString, qsizetype> merged;
    QList<PartyLedger::TaggedEntry> entries;
    entries.reserve(groups.size());
    const auto add = [&](const movement_entries::CashParty& party, const std::optional<QString>& tagKey, qint64 signedPaisas) {
        // An entry that names no party by an id or a tag is in no party's ledger.
        if (!party.customerId && !party.supplierId && !tagKey)
            return;
        const QString key = party.customerId.value_or(QString()).prepend(party.customerId ? u'c' : u'-') + u'\n' +
                            party.supplierId.value_or(QString()).prepend(party.supplierId ? u's' : u'-') + u'\n' +
                            tagKey.value_or(QString()).prepend(tagKey ? u't' : u'-');
        if (const auto it = merged.constFind(key); it != merged.constEnd()) {
            TransactionModel& t = entries[*it].entry;
            t = groupEntry(party, (t.subType == TransactionSubType::debitEntry ? -t.amount.paisas() : t.amount.paisas()) + signedPaisas);
            return;
        }
        merged.insert(key, entries.size());
        entries.append({groupEntry(party, signedPaisas), tagKey ? party_text_sql::tagOfKey(*tagKey) : std::nullopt});
    };
    for (const ledger_group_sums::Group& g : groups) {
        const auto tag = [&] { return g.tag ? party_text_sql::tagOfKey(*g.tag) : std::nullopt; };
        switch (g.part) {
        case Part::ledger:
            // Keyed by the party already and signed: the record's rules read each entry when it
            // was summed.
            cashIn += g.cashIn;
            if (g.first || g.second || g.tag)
                entries.append({groupEntry({g.first, g.second}, g.paisas), tag()});
            break;
        case Part::cash: {
            CashPartyResolver::Facts facts{g.first, g.second, g.described ? tag() : std::nullopt, g.descriptionName, g.categoryName};
            const auto party = parties.resolver.resolve(facts);
            if (g.in)
                cashIn += g.paisas;
            else if (customerOnly(party))
                cashIn -= g.paisas;
            const qint64 sign = isPositive(movement_entries::cashSubType(g.in, party)) ? 1 : -1;
            add(party, g.tag, sign * g.paisas);
            break;
        }
        case Part::expense:
            add({}, g.tag, g.paisas);
            break;
        }
    }

    return {std::move(entries), cashIn};
}

} // namespace

Book read(SqliteConnection& c, const QString& businessId, const Parties& parties)
{
    Entries read = entriesOf(c, businessId, parties);
    Book book;
    book.ledger.setParties(PartyKind::customer, parties.customers);
    book.ledger.setParties(PartyKind::supplier, parties.suppliers);
    book.ledger.setTaggedEntries(std::move(read.entries));
    book.totalCashIn = Money::fromPaisas(read.cashIn);
    return book;
}

namespace {

// What decides which parties an entry of the engine can belong to beyond its own id columns.
struct Reach {
    QSet<QString> tagIds;   // ids named by a tag
    QSet<QString> tagNames; // whole-name keys named by a tag without an id
    QHash<QString, int> phones; // phone key to the listed parties (both kinds) that carry it
    QList<QString> phoneKeys[2]; // each listed party's phone key, customers then suppliers, in list order
};

// The last ten digits of a phone and how many there are (at most ten), as one number; 0 for a
// phone too short to have a key. Equal keys (PartyLedger::phoneKey: a mobile's national digits, else
// every digit) have equal tails.
quint64 phoneTailOf(const QString& phone)
{
    quint64 value = 0, scale = 1;
    int digits = 0;
    for (qsizetype i = phone.size() - 1; i >= 0 && digits < 10; --i) {
        const char16_t ch = phone[i].unicode();
        if (ch < u'0' || ch > u'9')
            continue;
        value += scale * quint64(ch - u'0');
        scale *= 10;
        ++digits;
    }
    if (digits < PartyLedger::kMinPhoneDigits)
        return 0;
    return (quint64(digits) << 40) | value;
}

Reach reachOf(const Parties& parties, const QList<PartyLedger::TaggedEntry>& entries)
{
    Reach r;
    for (const PartyLedger::TaggedEntry& e : entries) {
        if (!e.tag)
            continue;
        if (e.tag->id) {
            if (!e.tag->id->isEmpty())
                r.tagIds.insert(*e.tag->id);
        } else if (const QString name = PartyLedger::nameKey(e.tag->name); !name.isEmpty()) {
            r.tagNames.insert(name);
        }
    }
    // Two phones share a key only when their last ten digits are the same: only the parties whose
    // digits another party repeats have their key worked out, the others' phones are their own.
    const QList<LedgerParty>* lists[2] = {&parties.customers, &parties.suppliers};
    QHash<quint64, int> tails;
    tails.reserve(lists[0]->size() + lists[1]->size());
    for (const QList<LedgerParty>* list : lists)
        for (const LedgerParty& p : *list)
            if (const quint64 tail = phoneTailOf(p.phone); tail != 0 && !p.id.isEmpty())
                ++tails[tail];
    for (int side = 0; side < 2; ++side) {
        QList<QString>& keys = r.phoneKeys[side];
        keys.reserve(lists[side]->size());
        for (const LedgerParty& p : *lists[side]) {
            const quint64 tail = p.id.isEmpty() ? 0 : phoneTailOf(p.phone);
            keys.append(tail != 0 && tails.value(tail) > 1 ? PartyLedger::phoneKey(p.phone) : QString());
            if (!keys.last().isEmpty())
                ++r.phones[keys.last()];
        }
    }
    return r;
}

} // namespace

Net readNet(SqliteConnection& c, const QString& businessId, const Parties& parties)
{
    Entries read = entriesOf(c, businessId, parties);
    const Reach reach = reachOf(parties, read.entries);
    // A party reached by its id columns alone has for balance the sum of the entries that name it
    // there (its cached opening balance when none does): the engine's own rule for it. The
    // engine is asked only about the others (a phone shared with another party, an id or a name a
    // tag names), over them and every entry that can reach them; a phone or name group is
    // either wholly among them or not at all, so the engine sees all it needs.
    struct Side {
        PartyKind kind;
        const QList<LedgerParty>* listed;
        QHash<QString, qsizetype> at;  // listed id to its first place
        QSet<QString> general;         // ids the engine is asked about
        QList<LedgerParty> generalParties;
        QHash<QString, Money> sums; // id to the sum of the entries that name it in its column
        QSet<QString> generalNamed; // ids the engine is asked about that an entry names in its column
    };
    Side sides[2] = {{PartyKind::customer, &parties.customers}, {PartyKind::supplier, &parties.suppliers}};
    for (Side& s : sides) {
        // Ids are the tables' keys: each is listed once.
        for (qsizetype i = 0; i < s.listed->size(); ++i)
            if (!(*s.listed)[i].id.isEmpty())
                s.at.insert((*s.listed)[i].id, i);
        const QList<QString>& phones = reach.phoneKeys[&s == &sides[0] ? 0 : 1];
        const QList<QString>* names = &s == &sides[0] ? &parties.customerNames : &parties.supplierNames;
        for (qsizetype i = 0; i < s.listed->size(); ++i) {
            const LedgerParty& p = (*s.listed)[i];
            if (p.id.isEmpty())
                continue;
            const QString& phone = phones[i];
            if (reach.tagIds.contains(p.id) || (!reach.tagNames.isEmpty() && reach.tagNames.contains(names->value(i)))
                || (!phone.isEmpty() && reach.phones.value(phone) > 1))
                s.general.insert(p.id);
        }
        for (const LedgerParty& p : *s.listed)
            if (s.general.contains(p.id))
                s.generalParties.append(p);
        // An id no party of the kind carries is reached by a tag too.
        for (const QString& id : reach.tagIds)
            if (!s.at.contains(id))
                s.general.insert(id);
    }
    QList<PartyLedger::TaggedEntry> general;
    for (PartyLedger::TaggedEntry& e : read.entries) {
        const TransactionModel& t = e.entry;
        const bool reachesGeneral = e.tag || (t.customerId && sides[0].general.contains(*t.customerId))
                                    || (t.supplierId && sides[1].general.contains(*t.supplierId));
        for (Side& s : sides) {
            const std::optional<QString>& id = s.kind == PartyKind::customer ? t.customerId : t.supplierId;
            if (!id || id->isEmpty())
                continue;
            if (s.general.contains(*id)) {
                s.generalNamed.insert(*id);
                continue;
            }
            s.sums[*id] += t.signedAmount();
        }
        if (reachesGeneral)
            general.append(std::move(e));
    }
    PartyLedger engine;
    engine.setParties(PartyKind::customer, sides[0].generalParties);
    engine.setParties(PartyKind::supplier, sides[1].generalParties);
    engine.setTaggedEntries(std::move(general));

    Net net;
    net.totalCashIn = Money::fromPaisas(read.cashIn);
    for (Side& s : sides) {
        NetLedgerBalance& out = s.kind == PartyKind::customer ? net.customers : net.suppliers;
        const auto count = [&](Money balance) {
            const Money owed = owedToBusiness(s.kind, balance);
            (owed.isPositive() ? out.toGet : out.toGive) += owed.abs();
        };
        const auto balanceOf = [&](const QString& id) {
            if (s.general.contains(id))
                return engine.balanceOf(s.kind, id);
            const auto it = s.sums.constFind(id);
            if (it != s.sums.constEnd())
                return *it;
            const auto at = s.at.constFind(id);
            return at == s.at.constEnd() ? Money() : (*s.listed)[*at].cachedBalance;
        };
        // The listed parties (customers not archived), then every other id the entries name.
        QSet<QString> seen;
        for (const LedgerParty& p : *s.listed) {
            if (p.id.isEmpty() || (s.kind == PartyKind::customer && p.archived) || seen.contains(p.id))
                continue;
            seen.insert(p.id);
            count(balanceOf(p.id));
        }
        for (auto it = s.sums.constBegin(); it != s.sums.constEnd(); ++it)
            if (!seen.contains(it.key())) {
                seen.insert(it.key());
                count(balanceOf(it.key()));
            }
        for (const QString& id : s.generalNamed)
            if (!seen.contains(id)) {
                seen.insert(id);
                count(balanceOf(id));
            }
    }
    return net;
}

} // namespace tv::ledger_groups
