#include "entry_links.h"

#include "expense_direction_notes.h"

#include "all_entries_rows.h"
#include "entry_search.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/local_instants.h"
#include "ledger_groups.h"
#include "party_text_sql.h"

#include <QtCore/QHash>

#include <sqlite3.h>

#include <algorithm>

namespace tv::entry_links {

namespace {

// How many entries one write of the first fill holds: another connection's write waits for one
// chunk at most (a tenth of a second or so), never for the whole book; each commit is a flush.
constexpr qsizetype kFillChunk = 20000;
// The entries noted as due again, as an SQL list over the business's id.
constexpr char kNoted[] = "(SELECT id FROM _entry_links_changed WHERE business_id = ?)";

constexpr char kLinkInsert[] =
    "INSERT OR REPLACE INTO _entry_links (business_id, id, part, at_ms, created_ms, paisas, got, owed, party_key, has_customer, "
    "has_supplier, link_kind, link_type, link_id, link_name, bank_notes, search_text) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr char kNameInsert[] = "INSERT OR IGNORE INTO _entry_link_names (business_id, name_key, id) VALUES (?, ?, ?)";

QVariant cellOf(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

// One entry's decision and the names and ids it looked up, ready to be written.
struct Decided {
    QVariantList cells;
    QString id;
    QStringList keys;
};

// What the list decides, with the parties and banks of the moment.
class Decider {
public:
    Decider(SqliteConnection& c, const QString& businessId, const Rule& rule)
        : m_parties(ledger_groups::readParties(c, businessId, ledger_groups::PartyDates::left)), m_lookedUp(rule.lookedUp)
    {
        Names customers;
        Names suppliers;
        for (const LedgerParty& p : m_parties.customers)
            if (!p.id.isEmpty()) {
                customers.append({p.id, p.name});
                m_names.customers.insert(p.id, p.name);
            }
        for (const LedgerParty& p : m_parties.suppliers)
            if (!p.id.isEmpty()) {
                suppliers.append({p.id, p.name});
                m_names.suppliers.insert(p.id, p.name);
            }
        m_link = rule.link(std::move(customers), std::move(suppliers), readBanks(c, businessId));
    }
    const ledger_groups::Parties& parties() const { return m_parties; }

    Decided decide(const QString& businessId, const all_entries_rows::Entry& e)
    {
        const TransactionModel& t = e.entry;
        const std::optional<LinkedPartyInfo> link = m_link(t);
        const AllEntriesLedger::Decision d = AllEntriesLedger::decide(t, link);
        const qint64 at = m_instants.msecsOf(t.transactionDate);
        std::optional<QString> partyKey;
        if (d.party)
            partyKey = (d.party->first == PartyKind::customer ? QStringLiteral("c:") : QStringLiteral("s:")) + d.party->second;
        Decided out;
        out.id = t.id;
        out.cells = {businessId,
                     out.id,
                     int(e.part),
                     at,
                     t.createdAt ? m_instants.msecsOf(*t.createdAt) : at,
                     t.amount.paisas(),
                     d.got,
                     d.owed.paisas(),
                     cellOf(partyKey),
                     d.hasCustomer,
                     d.hasSupplier,
                     int(d.linkKind),
                     link ? QVariant(link->type) : QVariant(),
                     link ? cellOf(link->id) : QVariant(),
                     link ? QVariant(link->name) : QVariant(),
                     AllEntriesLedger::namesBank(t.notes.value_or(QString()).toLower()),
                     AllEntriesLedger::searchTextOf(t, link, m_names)};
        out.keys = m_lookedUp(t) + e.names;
        if (link && link->id && !link->id->isEmpty())
            out.keys << QStringLiteral("#") + *link->id;
        out.keys.removeAll(QString());
        out.keys.removeDuplicates();
        return out;
    }

private:
    ledger_groups::Parties m_parties;
    std::function<QStringList(const TransactionModel&)> m_lookedUp;
    AllEntriesLedger::LinkOf m_link;
    AllEntriesLedger::Names m_names;
    LocalInstants m_instants;
};

QList<Decided> decideAll(SqliteConnection& c, const QString& businessId, const Rule& rule, const QByteArray& only, const QVariantList& onlyBinds)
{
    Decider decider(c, businessId, rule);
    QList<Decided> out;
    all_entries_rows::eachEntry(c, businessId, decider.parties(), only, onlyBinds,
                                [&](all_entries_rows::Entry e) { out.append(decider.decide(businessId, e)); });
    return out;
}

void write(SqliteConnection& c, const QString& businessId, const QList<Decided>& rows, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        c.run(kLinkInsert, rows[i].cells);
        for (const QString& key : rows[i].keys)
            c.run(kNameInsert, {businessId, key, rows[i].id});
    }
    QStringList ids;
    ids.reserve(to - from);
    for (qsizetype i = from; i < to; ++i)
        ids << rows[i].id;
    entry_search::written(c, businessId, ids);
}

void clear(SqliteConnection& c, const QString& businessId)
{
    entry_search::dropping(c, businessId);
    for (const char* table : {"_entry_links", "_entry_link_names", "_entry_links_changed", "_entry_parties_changed", "_entry_links_filled",
                              "_entry_links_totals", "_entry_links_owed"})
        c.run(QByteArray("DELETE FROM ") + table + " WHERE business_id = ?", {businessId});
}

// The party filter's condition, " AND ..." (none for all).
QByteArray partyCondition(EntryPartyFilter party)
{
    using Kind = AllEntriesLedger::LinkKind;
    switch (party) {
    case EntryPartyFilter::all:
        break;
    case EntryPartyFilter::customer:
        return " AND (has_customer OR link_kind = " + QByteArray::number(int(Kind::customer)) + ")";
    case EntryPartyFilter::supplier:
        return " AND (has_supplier OR link_kind = " + QByteArray::number(int(Kind::supplier)) + ")";
    case EntryPartyFilter::bank:
        return " AND (bank_notes OR link_kind = " + QByteArray::number(int(Kind::bank)) + ")";
    case EntryPartyFilter::cash:
        return " AND NOT has_customer AND NOT has_supplier AND link_kind = " + QByteArray::number(int(Kind::none));
    }
    return {};
}

constexpr EntryPartyFilter kPartyFilters[] = {EntryPartyFilter::all, EntryPartyFilter::customer, EntryPartyFilter::supplier,
                                              EntryPartyFilter::bank, EntryPartyFilter::cash};

constexpr char kNowMs[] = "CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)";

// What the decisions of the business (notedOnly: those of the noted entries) add to the kept
// figures, taken away (-1) before they go or added (+1) once written.
void addToSums(SqliteConnection& c, const QString& businessId, int sign, bool notedOnly)
{
    const QByteArray s = QByteArray::number(sign);
    // The noted entries are found by their keys, not by walking the business's decisions (CROSS
    // JOIN keeps the noted ones the outer loop).
    const QByteArray source = notedOnly ? " FROM _entry_links_changed n CROSS JOIN _entry_links l ON l.business_id = n.business_id AND l.id = n.id "
                                          "WHERE n.business_id = ?"
                                        : " FROM _entry_links l WHERE l.business_id = ?";
    const QVariantList binds{businessId, businessId};
    // Kept for each party filter: a list that shows only one kind of party opens as quickly.
    for (const EntryPartyFilter party : kPartyFilters) {
        const QByteArray kind = QByteArray::number(int(party));
        const QByteArray condition = partyCondition(party);
        // The version tells a page read later whether anything changed since: it only grows,
        // also across a table filled again (the clock's milliseconds).
        c.run("INSERT INTO _entry_links_totals (business_id, kind, entries, got, gave, version) SELECT ?, " + kind + ", " + s + " * count(*), " +
                  s + " * coalesce(sum(CASE WHEN got THEN paisas ELSE 0 END), 0), " + s +
                  " * coalesce(sum(CASE WHEN got THEN 0 ELSE paisas END), 0), " + kNowMs + source + condition +
                  " ON CONFLICT (business_id, kind) DO UPDATE SET entries = entries + excluded.entries, got = got + excluded.got, "
                  "gave = gave + excluded.gave, version = max(version + 1, excluded.version)",
              binds);
        c.run("INSERT INTO _entry_links_owed (business_id, kind, party_key, owed) SELECT ?, " + kind + ", party_key, " + s + " * sum(owed)" +
                  source + " AND party_key IS NOT NULL" + condition +
                  " GROUP BY party_key ON CONFLICT (business_id, kind, party_key) DO UPDATE SET owed = owed + excluded.owed",
              binds);
    }
}

bool sumsKept(SqliteConnection& c, const QString& businessId)
{
    return c.scalar("SELECT EXISTS (SELECT 1 FROM _entry_links_totals WHERE business_id = ?)", {businessId}).toBool();
}

void markFilled(SqliteConnection& c, const QString& businessId)
{
    c.run("INSERT OR REPLACE INTO _entry_links_filled (business_id) VALUES (?)", {businessId});
}

// The parties changed since the last read note the entries that looked up their ids or names.
void noteParties(SqliteConnection& c, const QString& businessId)
{
    QStringList keys;
    c.eachRow("SELECT party_id, name FROM _entry_parties_changed WHERE business_id = ?", {businessId}, [&](const SqliteCells& cells) {
        if (const auto id = cells.text(0); id && !id->isEmpty())
            keys << QStringLiteral("#") + *id;
        if (const auto name = cells.text(1))
            keys << PartyLedger::nameKey(*name);
    });
    if (keys.isEmpty())
        return;
    keys.removeAll(QString());
    keys.removeDuplicates();
    for (const QString& key : keys)
        c.run("INSERT OR IGNORE INTO _entry_links_changed (business_id, id) SELECT business_id, id FROM _entry_link_names "
              "WHERE business_id = ? AND name_key = ?",
              {businessId, key});
    c.run("DELETE FROM _entry_parties_changed WHERE business_id = ?", {businessId});
}

// The noted entries decided again: an entry no longer listed leaves the table.
void settleNoted(SqliteConnection& c, const QString& businessId, const Rule& rule)
{
    noteParties(c, businessId);
    if (!c.scalar("SELECT EXISTS (SELECT 1 FROM _entry_links_changed WHERE business_id = ?)", {businessId}).toBool())
        return;
    const QByteArray noted = QByteArray(" AND id IN ") + kNoted;
    addToSums(c, businessId, -1, true);
    entry_search::dropping(c, businessId, kNoted, {businessId});
    c.run("DELETE FROM _entry_links WHERE business_id = ?" + noted, {businessId, businessId});
    c.run("DELETE FROM _entry_link_names WHERE business_id = ?" + noted, {businessId, businessId});
    const QList<Decided> rows = decideAll(c, businessId, rule, kNoted, {businessId});
    write(c, businessId, rows, 0, rows.size());
    addToSums(c, businessId, +1, true);
    c.run("DELETE FROM _entry_links_changed WHERE business_id = ?", {businessId});
}

// In transactions of its own: the book is decided in one read snapshot without the write lock
// and written a chunk at a time. An entry or party changed meanwhile is noted by the triggers
// and decided again by the settling that follows; until the last chunk marks the business
// filled, a read (or a start cut off midway) fills again.
void fillInChunks(SqliteConnection& c, const QString& businessId, const Rule& rule)
{
    {
        SqliteTransaction clearing(c);
        clear(c, businessId);
        clearing.commit();
    }
    QList<Decided> rows;
    {
        SqliteTransaction snapshot(c, "BEGIN");
        rows = decideAll(c, businessId, rule, {}, {});
        snapshot.commit();
    }
    for (qsizetype from = 0;; from += kFillChunk) {
        const qsizetype to = std::min(rows.size(), from + kFillChunk);
        SqliteTransaction chunk(c);
        write(c, businessId, rows, from, to);
        if (to == rows.size()) {
            addToSums(c, businessId, +1, false);
            markFilled(c, businessId);
        }
        chunk.commit();
        if (to == rows.size())
            break;
    }
}

bool filled(SqliteConnection& c, const QString& businessId)
{
    return c.scalar("SELECT EXISTS (SELECT 1 FROM _entry_links_filled WHERE business_id = ?)", {businessId}).toBool();
}

bool anyNoted(SqliteConnection& c, const QString& businessId)
{
    return c.scalar("SELECT EXISTS (SELECT 1 FROM _entry_links_changed WHERE business_id = ?) OR EXISTS (SELECT 1 FROM "
                    "_entry_parties_changed WHERE business_id = ?)",
                    {businessId, businessId})
        .toBool();
}

// The rows the filter keeps, from " FROM" on, and their binds.
struct Where {
    QByteArray sql;
    QVariantList binds;
    bool none = false;
};

// narrow: whether the few entries a text may be in are looked up by their keys, else the
// decisions are read in their order.
Where whereOf(SqliteConnection& c, const QString& businessId, const AllEntriesFilter& filter, bool narrow = true)
{
    const QString needle = filter.searchText.toLower();
    Where w{" FROM _entry_links WHERE business_id = ?", {businessId}};
    // The few entries whose trigrams hold the text are looked up by their keys; each is still
    // decided by its text, so the rows are those the text itself finds.
    if (const std::optional<entry_search::Among> among = narrow ? entry_search::candidates(c, businessId, needle) : std::nullopt) {
        w.sql = among->from + " WHERE business_id = ?";
        w.binds = among->binds;
        w.binds << businessId;
    }
    // The start day from its midnight; the end day up to 23:59:59 without milliseconds.
    if (filter.startDate) {
        w.sql += " AND at_ms >= ?";
        w.binds << QDateTime(*filter.startDate, QTime(0, 0)).toMSecsSinceEpoch();
    }
    if (filter.endDate) {
        w.sql += " AND at_ms <= ?";
        w.binds << QDateTime(*filter.endDate, QTime(23, 59, 59)).toMSecsSinceEpoch();
    }
    w.sql += partyCondition(filter.party);
    if (needle.contains(AllEntriesLedger::kApart))
        w.none = true;
    else if (!needle.isEmpty()) {
        w.sql += " AND instr(search_text, ?) > 0";
        w.binds << needle;
    }
    return w;
}

} // namespace

Names readBanks(SqliteConnection& c, const QString& businessId)
{
    Names out;
    c.eachRow("SELECT id, bank_name FROM bank_accounts WHERE business_id = ? AND (_sync_status IS NULL OR _sync_status != 'pending_delete') "
              "ORDER BY bank_name DESC",
              {businessId}, [&](const SqliteCells& cells) {
                  const QString id = cells.text(0).value_or(QString());
                  if (!id.isEmpty())
                      out.append({id, cells.text(1).value_or(QString())});
              });
    return out;
}

// In a transaction of its own the write lock is taken before anything is read (a deferred one
// that read first meets SQLITE_BUSY_SNAPSHOT when another connection wrote meanwhile). Inside a
// caller's transaction the snapshot is the caller's.
// Expense entries the expense book took money in by, decided before that counted as money got:
// money in is got unless the entry's tag names a supplier.
void noteExpensesTakenIn(SqliteConnection& c, const QString& businessId)
{
    expense_direction_notes::noteOnce(c, businessId, "entry links",
                                      "INSERT OR IGNORE INTO _entry_links_changed (business_id, id) SELECT l.business_id, l.id FROM _entry_links l "
                                      "JOIN expense_entries x ON x.business_id = l.business_id AND x.id = l.id WHERE l.business_id = ?1 AND l.part = " +
                                          QByteArray::number(int(all_entries_rows::EntryPart::expense)) + " AND " +
                                          expense_direction_notes::cashInOf() + " = 1 AND l.got <> (l.link_kind <> " +
                                          QByteArray::number(int(AllEntriesLedger::LinkKind::supplier)) + ")");
}

bool settle(SqliteConnection& c, const QString& businessId, const Rule& rule)
{
    if (c.scalar("PRAGMA query_only").toInt() != 0)
        return false;
    party_text_sql::addTo(c);
    if (sqlite3_get_autocommit(c.raw()) == 0) {
        SqliteSavepoint settling(c);
        if (filled(c, businessId)) {
            if (!sumsKept(c, businessId))
                addToSums(c, businessId, +1, false);
            noteExpensesTakenIn(c, businessId);
            settleNoted(c, businessId, rule);
        } else {
            clear(c, businessId);
            const QList<Decided> rows = decideAll(c, businessId, rule, {}, {});
            write(c, businessId, rows, 0, rows.size());
            addToSums(c, businessId, +1, false);
            markFilled(c, businessId);
        }
        settling.release();
        return true;
    }
    if (!filled(c, businessId))
        fillInChunks(c, businessId, rule);
    if (!sumsKept(c, businessId)) {
        // Decisions kept before their figures were: added up once.
        SqliteTransaction summing(c);
        addToSums(c, businessId, +1, false);
        summing.commit();
    }
    noteExpensesTakenIn(c, businessId);
    if (!anyNoted(c, businessId))
        return true;
    SqliteTransaction settling(c);
    settleNoted(c, businessId, rule);
    settling.commit();
    return true;
}

bool kept(SqliteConnection& c, const QString& businessId)
{
    return filled(c, businessId);
}

QList<Link> readAll(SqliteConnection& c, const QString& businessId)
{
    QList<Link> out;
    c.eachRow("SELECT id, at_ms, paisas, got, owed, party_key, has_customer, has_supplier, link_kind, link_type, link_id, link_name, "
              "bank_notes, search_text FROM _entry_links WHERE business_id = ? ORDER BY id",
              {businessId}, [&](const SqliteCells& cells) {
                  Link l;
                  l.id = cells.text(0).value_or(QString());
                  l.atMs = cells.integer(1);
                  l.amount = Money::fromPaisas(cells.integer(2));
                  l.got = cells.integer(3) != 0;
                  l.owed = Money::fromPaisas(cells.integer(4));
                  l.partyKey = cells.text(5);
                  l.hasCustomer = cells.integer(6) != 0;
                  l.hasSupplier = cells.integer(7) != 0;
                  l.linkKind = AllEntriesLedger::LinkKind(cells.integer(8));
                  if (const auto type = cells.text(9))
                      l.link = LinkedPartyInfo{*type, cells.text(10), cells.text(11).value_or(QString())};
                  l.bankNotes = cells.integer(12) != 0;
                  l.searchText = cells.text(13).value_or(QString());
                  out.append(std::move(l));
              });
    return out;
}

namespace {

Figures figuresOf(SqliteConnection& c, const QString& businessId, const AllEntriesFilter& filter, const Where& w)
{
    Figures f;
    if (w.none)
        return f;
    // The figures of the whole list under a party filter alone are kept.
    if (figuresKept(filter) && sumsKept(c, businessId)) {
        const QVariantList kept{businessId, int(filter.party)};
        c.eachRow("SELECT entries, got, gave FROM _entry_links_totals WHERE business_id = ? AND kind = ?", kept, [&](const SqliteCells& cells) {
            f.entries = cells.integer(0);
            f.got = Money::fromPaisas(cells.integer(1));
            f.gave = Money::fromPaisas(cells.integer(2));
        });
        c.eachRow("SELECT coalesce(sum(CASE WHEN owed > 0 THEN owed END), 0), coalesce(sum(CASE WHEN owed < 0 THEN -owed END), 0) FROM "
                  "_entry_links_owed WHERE business_id = ? AND kind = ?",
                  kept, [&](const SqliteCells& cells) {
                      f.receivable = Money::fromPaisas(cells.integer(0));
                      f.payable = Money::fromPaisas(cells.integer(1));
                  });
        return f;
    }
    // One pass over the parties' index: each party's entries netted first, one who owes is
    // receivable, one who is owed payable; money without a party is the group without a key. A
    // search reads each entry's text, which that index lacks: the decisions are then read in their
    // own order and grouped apart, not looked up one by one from the index.
    const QByteArray groups = filter.searchText.isEmpty() ? " GROUP BY party_key)" : " GROUP BY +party_key)";
    c.eachRow("SELECT coalesce(sum(n), 0), coalesce(sum(g), 0), coalesce(sum(v), 0), coalesce(sum(CASE WHEN k IS NOT NULL AND o > 0 THEN o END), 0), "
              "coalesce(sum(CASE WHEN k IS NOT NULL AND o < 0 THEN -o END), 0) FROM (SELECT party_key AS k, count(*) AS n, "
              "sum(CASE WHEN got THEN paisas ELSE 0 END) AS g, sum(CASE WHEN got THEN 0 ELSE paisas END) AS v, sum(owed) AS o" +
                  w.sql + groups,
              w.binds, [&](const SqliteCells& cells) {
                  f.entries = cells.integer(0);
                  f.got = Money::fromPaisas(cells.integer(1));
                  f.gave = Money::fromPaisas(cells.integer(2));
                  f.receivable = Money::fromPaisas(cells.integer(3));
                  f.payable = Money::fromPaisas(cells.integer(4));
              });
    return f;
}

} // namespace

Figures figures(SqliteConnection& c, const QString& businessId, const AllEntriesFilter& filter)
{
    return figuresOf(c, businessId, filter, whereOf(c, businessId, filter));
}

namespace {

// The list's order, newest first; entries of one moment by when they were made, oldest first, as
// the list has always walked them (its index serves it).
constexpr char kOrder[] = " ORDER BY at_ms DESC, created_ms, part DESC, id DESC";
constexpr char kOldestFirst[] = " ORDER BY at_ms, created_ms DESC, part, id";

struct Held {
    QString id;
    all_entries_rows::EntryPart part = all_entries_rows::EntryPart::ledger;
    bool got = false;
    Money amount;
    bool hasCustomer = false;
    bool hasSupplier = false;
    std::optional<LinkedPartyInfo> link;
};

// A few hundred ids at a time, well under SQLite's bound on parameters.
constexpr qsizetype kIds = 500;

// `(?, ?, …)` over the ids from..to, and their binds after `before`.
QByteArray idList(const QStringList& ids, qsizetype from, qsizetype to, QVariantList& binds)
{
    QByteArray sql = "(";
    for (qsizetype i = from; i < to; ++i) {
        sql += i == from ? "?" : ", ?";
        binds << ids[i];
    }
    return sql + ")";
}

// The names of the customers or suppliers of these ids, as the parties list them.
void namesOf(SqliteConnection& c, const char* table, const QString& businessId, QStringList ids, QHash<QString, QString>& out)
{
    ids.removeDuplicates();
    for (qsizetype from = 0; from < ids.size(); from += kIds) {
        QVariantList binds{businessId};
        const QByteArray only = idList(ids, from, std::min(ids.size(), from + kIds), binds);
        c.eachRow(QByteArray("SELECT id, coalesce(name, '') FROM ") + table +
                      " WHERE +business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete' AND id IN " + only,
                  binds, [&](const SqliteCells& cells) {
                      if (const auto id = cells.text(0); id && !id->isEmpty())
                          out.insert(*id, cells.text(1).value_or(QString()));
                  });
    }
}

// The held rows made into the list's rows, their entries read by id; `balance` is the first row's.
QList<PageRow> rowsOf(SqliteConnection& c, const QString& businessId, const QList<Held>& held, Money balance)
{
    QList<PageRow> out;
    if (held.isEmpty())
        return out;
    QStringList ids;
    ids.reserve(held.size());
    bool anyCash = false;
    for (const Held& h : held) {
        ids << h.id;
        anyCash = anyCash || h.part == all_entries_rows::EntryPart::cash;
    }
    // The cash book's own entries find their party among all parties; other rows need none.
    const ledger_groups::Parties parties =
        anyCash ? ledger_groups::readParties(c, businessId, ledger_groups::PartyDates::left) : ledger_groups::Parties{};
    QHash<QString, TransactionModel> entries;
    entries.reserve(held.size());
    for (qsizetype from = 0; from < ids.size(); from += kIds) {
        QVariantList binds;
        const QByteArray only = idList(ids, from, std::min(ids.size(), from + kIds), binds);
        all_entries_rows::eachEntry(c, businessId, parties, only, binds, [&](all_entries_rows::Entry e) { entries.insert(e.entry.id, std::move(e.entry)); });
    }
    QStringList customerIds;
    QStringList supplierIds;
    for (const Held& h : held) {
        const auto t = entries.constFind(h.id);
        if (t == entries.constEnd())
            continue;
        if (h.hasCustomer && t->customerId)
            customerIds << *t->customerId;
        else if (h.hasSupplier && t->supplierId)
            supplierIds << *t->supplierId;
    }
    AllEntriesLedger::Names names;
    namesOf(c, "customers", businessId, customerIds, names.customers);
    namesOf(c, "suppliers", businessId, supplierIds, names.suppliers);
    out.reserve(held.size());
    for (const Held& h : held) {
        PageRow r;
        r.row.transaction = entries.value(h.id);
        r.row.transaction.id = h.id;
        const AllEntriesLedger::Shown shown = AllEntriesLedger::shownOf(r.row.transaction, h.link, h.hasCustomer, h.hasSupplier, names);
        r.row.runningBalance = balance;
        r.row.partyName = shown.partyName;
        if (shown.badge)
            r.row.linkedParty = h.link;
        r.row.isYouGot = h.got;
        r.noteLine = shown.noteLine;
        balance -= h.got ? h.amount : -h.amount;
        out.append(std::move(r));
    }
    return out;
}

// The rows the SQL tail picks, from the order's index alone (a deep page skips its rows there),
// then their links by key.
QList<Held> readHeld(SqliteConnection& c, const QString& businessId, const QByteArray& sql, const QVariantList& binds)
{
    QList<Held> held;
    QHash<QString, qsizetype> at;
    c.eachRow("SELECT id, part, got, paisas, has_customer, has_supplier" + sql, binds, [&](const SqliteCells& cells) {
        Held h;
        h.id = cells.text(0).value_or(QString());
        h.part = all_entries_rows::EntryPart(cells.integer(1));
        h.got = cells.integer(2) != 0;
        h.amount = Money::fromPaisas(cells.integer(3));
        h.hasCustomer = cells.integer(4) != 0;
        h.hasSupplier = cells.integer(5) != 0;
        at.insert(h.id, held.size());
        held.append(std::move(h));
    });
    QStringList ids;
    for (const Held& h : held)
        ids << h.id;
    for (qsizetype from = 0; from < ids.size(); from += kIds) {
        QVariantList keyBinds{businessId};
        const QByteArray only = idList(ids, from, std::min(ids.size(), from + kIds), keyBinds);
        c.eachRow("SELECT id, link_type, link_id, link_name FROM _entry_links WHERE business_id = ? AND link_type IS NOT NULL AND id IN " + only,
                  keyBinds, [&](const SqliteCells& cells) {
                      const auto i = at.constFind(cells.text(0).value_or(QString()));
                      if (i != at.constEnd())
                          held[*i].link = LinkedPartyInfo{*cells.text(1), cells.text(2), cells.text(3).value_or(QString())};
                  });
    }
    return held;
}

} // namespace

qint64 version(SqliteConnection& c, const QString& businessId)
{
    const QVariant v = c.scalar("SELECT max(version) FROM _entry_links_totals WHERE business_id = ?", {businessId});
    return v.isValid() && !v.isNull() ? v.toLongLong() : -1;
}

Page page(SqliteConnection& c, const QString& businessId, const AllEntriesFilter& filter, qint64 offset, int count, const Page* before)
{
    Page out;
    out.offset = std::max<qint64>(offset, 0);
    out.version = version(c, businessId);
    // The decisions as they were for the page before: its figures are still theirs.
    const bool same = before && out.version >= 0 && before->version == out.version;
    const Where w = whereOf(c, businessId, filter);
    out.figures = same ? before->figures : figuresOf(c, businessId, filter, w);
    if (w.none || count <= 0 || out.offset >= out.figures.entries)
        return out;
    const qint64 rows = std::min<qint64>(count, out.figures.entries - out.offset);
    const qint64 older = out.figures.entries - out.offset - rows;
    const QByteArray balanceSql = "SELECT coalesce(sum(CASE WHEN got THEN paisas ELSE -paisas END), 0) FROM (SELECT got, paisas" + w.sql;
    QList<Held> held;
    Money balance;
    if (out.offset <= older) {
        // Nearer the newest: the net less what the newer rows add.
        balance = out.figures.net() - Money::fromPaisas(c.scalar(balanceSql + kOrder + " LIMIT ?)", w.binds + QVariantList{out.offset}).toLongLong());
        held = readHeld(c, businessId, w.sql + kOrder + " LIMIT ? OFFSET ?", w.binds + QVariantList{rows, out.offset});
    } else {
        // Nearer the oldest: read from that end, the first row's balance what it and every older row add.
        balance = Money::fromPaisas(c.scalar(balanceSql + kOldestFirst + " LIMIT ?)", w.binds + QVariantList{older + rows}).toLongLong());
        held = readHeld(c, businessId, w.sql + kOldestFirst + " LIMIT ? OFFSET ?", w.binds + QVariantList{rows, older});
        std::reverse(held.begin(), held.end());
    }
    out.rows = rowsOf(c, businessId, held, balance);
    return out;
}

bool figuresKept(const AllEntriesFilter& filter)
{
    return filter.searchText.isEmpty() && !filter.startDate && !filter.endDate;
}

namespace {

// Rows read in the list's order while a search looks for its first screen, when the texts cannot
// narrow it: about 30 ms of reading on the big shop; a text that fills no screen in them waits
// for the page with its figures.
constexpr qint64 kFirstRowsRead = 20000;
// Looking an entry up by its key costs about four times reading one in the list's order.
constexpr qint64 kLookupCost = 4;
// The newest rows read in order before the texts are asked how many entries may hold a search:
// a few milliseconds, in which a text one entry in seventy holds fills a screen (asking the texts
// costs more than that when its trigrams are common).
constexpr qint64 kFirstRowsProbe = 4000;

// The first `count` rows under the filter among the newest `within` rows of the book and those of
// their last moment (all: -1): a stretch from the newest on, so the first `count` found there are
// the filter's first whenever that many are found. The stretch ends at a moment read from the
// order's index alone, and the read stops there.
QList<Held> firstHeld(SqliteConnection& c, const QString& businessId, const Where& w, int count, qint64 within)
{
    QByteArray sql = w.sql;
    QVariantList binds = w.binds;
    if (within >= 0) {
        const QVariant from = c.scalar("SELECT at_ms FROM _entry_links WHERE business_id = ? ORDER BY at_ms DESC LIMIT 1 OFFSET ?",
                                       {businessId, std::max<qint64>(within - 1, 0)});
        if (from.isValid() && !from.isNull()) {
            sql += " AND at_ms >= ?";
            binds << from;
        }
    }
    return readHeld(c, businessId, sql + kOrder + " LIMIT ?", binds + QVariantList{count});
}

qint64 bookEntries(SqliteConnection& c, const QString& businessId)
{
    const QVariant n = c.scalar("SELECT entries FROM _entry_links_totals WHERE business_id = ? AND kind = ?", {businessId, int(EntryPartyFilter::all)});
    return n.isValid() && !n.isNull() ? n.toLongLong() : -1;
}

} // namespace

std::optional<Page> firstRows(SqliteConnection& c, const QString& businessId, const AllEntriesFilter& filter, int count)
{
    Page out;
    out.version = version(c, businessId);
    const Where scan = whereOf(c, businessId, filter, false);
    if (scan.none || count <= 0)
        return out;
    const QString needle = filter.searchText.toLower();
    std::optional<QList<Held>> held;
    if (QList<Held> newest = firstHeld(c, businessId, scan, count, kFirstRowsProbe); newest.size() >= count)
        held = std::move(newest);
    const std::optional<qint64> may = held || needle.isEmpty() ? std::nullopt : entry_search::mayHold(c, needle);
    const qint64 book = bookEntries(c, businessId);
    if (!held && may && *may <= entry_search::kMostCandidates) {
        // Read in order while that costs less than looking each entry up; the rows a screen needs
        // if every entry found holds the text.
        if (*may > 0 && book > 0 && count * book / *may < kLookupCost * *may) {
            QList<Held> newest = firstHeld(c, businessId, scan, count, kLookupCost * *may);
            if (newest.size() >= count)
                held = std::move(newest);
        }
        // Their trigrams met more often than the text itself: the entries found, by their keys.
        if (!held)
            held = firstHeld(c, businessId, whereOf(c, businessId, filter), count, -1);
    } else if (!held) {
        QList<Held> newest = firstHeld(c, businessId, scan, count, kFirstRowsRead);
        if (newest.size() < count && (book < 0 || book > kFirstRowsRead))
            return std::nullopt;
        held = std::move(newest);
    }
    out.rows = rowsOf(c, businessId, *held, Money());
    // Counted from a net not read: no balance rather than a wrong one.
    for (PageRow& r : out.rows)
        r.row.runningBalance = Money();
    return out;
}

QList<PageRow> allRows(SqliteConnection& c, const QString& businessId, const AllEntriesFilter& filter)
{
    const Where w = whereOf(c, businessId, filter);
    const Figures f = figuresOf(c, businessId, filter, w);
    if (w.none)
        return {};
    return rowsOf(c, businessId, readHeld(c, businessId, w.sql + kOrder, w.binds), f.net());
}

} // namespace tv::entry_links
