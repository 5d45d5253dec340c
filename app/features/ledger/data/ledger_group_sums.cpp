#include "ledger_group_sums.h"

#include "core/offline/sqlite_connection.h"
#include "expense_direction_notes.h"
#include "features/ledger/services/ledger_totals.h"
#include "ledger_groups.h"
#include "ledger_sums.h"
#include "party_text_sql.h"

#include <QtCore/QHash>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace tv::ledger_group_sums {

namespace {

// What one entry adds to its group.
struct Share {
    QString id;
    Part part;
    Key key;
    qint64 paisas;
    qint64 cashIn = 0;
};

QVariant cellOf(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

// A ledger row's share, read by the record's own rules: its party as the combined list fills it
// in, its signed amount and what it adds to the money taken in.
Share ledgerShare(const SqliteCells& cells)
{
    using namespace ledger_groups;
    const auto tagKey = textOrNone(cells, 3);
    // Blank ids name no party, as the record reads them.
    const auto party = ledgerParty(blankIsNone(textOrNone(cells, 1)), blankIsNone(textOrNone(cells, 2)),
                                   tagKey ? party_text_sql::tagOfKey(*tagKey) : std::nullopt, textOrNone(cells, 4), textOrNone(cells, 5));
    const TransactionType type = typeFromText(textOrNone(cells, 7).value_or(QString())).value_or(TransactionType::credit);
    const TransactionSubType sub = subTypeFromText(textOrNone(cells, 6).value_or(QString())).value_or(defaultSubType(type));
    const qint64 paisas = cells.integer(8);
    TransactionModel probe;
    probe.customerId = party.customerId;
    probe.supplierId = party.supplierId;
    probe.subType = sub;
    probe.type = type;
    Share s{QString::fromUtf8(cells.bytes(0)), Part::ledger, {cellOf(party.customerId), cellOf(party.supplierId), cellOf(tagKey)},
            isPositive(sub) ? paisas : -paisas};
    s.cashIn = ledger_totals::isMoneyIn(probe) ? paisas : ledger_totals::isMoneyBack(probe) ? -paisas : 0;
    return s;
}

using ledger_groups::kCashListed;
using ledger_groups::tagOf;

// The rows of the business, or only those noted as changed since the sums were last put right.
enum class Rows { all, changed };

QByteArray onlyChanged(Rows rows, const char* id)
{
    return rows == Rows::all ? QByteArray() : " AND " + QByteArray(id) + " IN (SELECT id FROM _ledger_changed WHERE business_id = ?)";
}

// Each entry's share: its id, the cells that decide its party, its amount. The whole book is
// walked in storage order: through an index every row would be a lookup of its own.
void eachShare(SqliteConnection& c, const QString& businessId, Rows rows, const std::function<void(Share)>& take)
{
    using namespace ledger_sums;
    const QVariantList binds = rows == Rows::all ? QVariantList{businessId} : QVariantList{businessId, businessId};
    const auto visit = [&](Part part, int width) {
        return [&take, part, width](const SqliteCells& cells) {
            Share s{QString::fromUtf8(cells.bytes(0)), part, {}, cells.integer(width + 1)};
            for (int i = 0; i < width; ++i)
                s.key[size_t(i)] = cells.value(i + 1);
            take(std::move(s));
        };
    };
    const QByteArray scan = rows == Rows::all ? " NOT INDEXED" : "";

    // The stored texts of the entry type and type are read by the record's own rule.
    const QByteArray ledgerSql =
        "SELECT t.id, t.customer_id, t.supplier_id, coalesce(" + tagOf("t.notes") + ", " + tagOf("t.description") +
        "), m.party_type, m.party_id, t.sub_type, t.type, " + kPaisas + " FROM transactions t" + scan +
        " LEFT JOIN cash_entries m ON m.id = t.id AND m.business_id = t.business_id AND "
        "coalesce(m._sync_status, '') <> 'pending_delete' AND m.direction IN ('cash_in', 'cash_out') AND " +
        partyColumn("t.customer_id") + " IS NULL AND " + partyColumn("t.supplier_id") + " IS NULL WHERE t.business_id = ? AND " + kListed +
        onlyChanged(rows, "t.id");
    c.eachRow(ledgerSql, binds, [&](const SqliteCells& cells) { take(ledgerShare(cells)); });

    // The names a description or category holds are kept whole: which of them name a party is
    // read with the parties of the moment.
    const QByteArray valid = "(e.party_type IN ('customer', 'supplier') AND coalesce(e.party_id, '') <> '')";
    const QByteArray cashSql =
        "SELECT e.id, CASE WHEN " + valid + " THEN e.party_type END, CASE WHEN " + valid + " THEN e.party_id END, CASE WHEN coalesce(e.description, '') <> '' THEN " +
        tagOf("e.description") + " WHEN coalesce(e.category, '') <> '' THEN " + tagOf("e.category") +
        " END, coalesce(e.description, '') <> '', CASE WHEN NOT " + valid + " THEN tv_name_key(e.description, 1) END, CASE WHEN NOT " +
        valid + " THEN tv_name_key(e.category, 0) END, e.direction = 'cash_in', CAST(ROUND(e.amount * 100) AS INTEGER) FROM cash_entries e" +
        scan + " WHERE e.business_id = ? AND " + kCashListed +
        " AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = e.id AND t.business_id = e.business_id AND " + kListed + ")" +
        onlyChanged(rows, "e.id");
    c.eachRow(cashSql, binds, visit(Part::cash, 7));

    // An expense names no party but by a tag; an untagged one changes no balance. Money given is
    // a payment given (it raises the balance), money the expense book took in one received.
    const QByteArray expenseSql =
        "SELECT id, tag, paisas FROM (SELECT x.id AS id, CASE WHEN coalesce(x.description, '') <> '' THEN " + tagOf("x.description") +
        " WHEN coalesce(x.category, '') <> '' THEN " + tagOf("x.category") + " END AS tag, CASE WHEN " + expense_direction_notes::cashInOf() +
        " = 1 THEN -1 ELSE 1 END * CAST(ROUND(x.amount * 100) AS INTEGER) AS paisas FROM expense_entries x WHERE x.business_id = ? AND "
        "coalesce(x._sync_status, '') <> 'pending_delete' AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = x.id AND "
        "t.business_id = x.business_id AND " +
        QByteArray(kListed) + ") AND NOT EXISTS (SELECT 1 FROM cash_entries e WHERE e.id = x.id AND e.business_id = x.business_id AND " +
        kCashListed + ")" + onlyChanged(rows, "x.id") + ") WHERE tag IS NOT NULL";
    c.eachRow(expenseSql, binds, visit(Part::expense, 1));
}

// One text per group of a part: two keys are one group when every cell is the same value.
QByteArray hashKey(Part part, const Key& key)
{
    QByteArray out = QByteArray::number(int(part));
    for (const QVariant& v : key) {
        if (v.isNull()) {
            out += "|n";
        } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            out += "|i" + QByteArray::number(v.toLongLong());
        } else {
            const QByteArray text = v.toString().toUtf8();
            out += "|s" + QByteArray::number(text.size()) + ':' + text;
        }
    }
    return out;
}

QVariantList keyBinds(const Key& key)
{
    QVariantList out;
    for (const QVariant& v : key)
        out << v;
    return out;
}

// A group's typed cells from its key cells, text(i) and integer(i) reading cell i of the key.
template <typename Text, typename Integer>
Group groupOf(Part part, const Text& text, const Integer& integer, const QSet<QString>& names, qint64 paisas, qint64 cashIn)
{
    Group g{part};
    g.paisas = paisas;
    g.cashIn = cashIn;
    if (part == Part::expense) {
        g.tag = text(0);
        return g;
    }
    g.first = text(0);
    g.second = text(1);
    g.tag = text(2);
    if (part == Part::cash) {
        const auto named = [&](int i) {
            std::optional<QString> name = text(i);
            return name && names.contains(*name) ? std::move(*name) : QString();
        };
        g.described = integer(3) != 0;
        g.descriptionName = named(4);
        g.categoryName = named(5);
        g.in = integer(6) != 0;
    }
    return g;
}

struct KeyGroup {
    Part part;
    Key key;
    qint64 paisas;
    qint64 cashIn;
};

// Every share grouped in memory, nothing written.
QList<Group> groupedInMemory(SqliteConnection& c, const QString& businessId, const QSet<QString>& names)
{
    QHash<QByteArray, qsizetype> at;
    QList<KeyGroup> grouped;
    QList<Group> out;
    eachShare(c, businessId, Rows::all, [&](Share s) {
        const QByteArray k = hashKey(s.part, s.key);
        const auto it = at.constFind(k);
        if (it != at.constEnd()) {
            grouped[*it].paisas += s.paisas;
            grouped[*it].cashIn += s.cashIn;
            return;
        }
        at.insert(k, grouped.size());
        grouped.append({s.part, std::move(s.key), s.paisas, s.cashIn});
    });
    out.reserve(grouped.size());
    for (const KeyGroup& g : grouped) {
        const auto text = [&](int i) { return g.key[size_t(i)].isNull() ? std::nullopt : std::optional(g.key[size_t(i)].toString()); };
        const auto integer = [&](int i) { return g.key[size_t(i)].toLongLong(); };
        out.append(groupOf(g.part, text, integer, names, g.paisas, g.cashIn));
    }
    return out;
}

constexpr char kPartInsert[] = "INSERT INTO _ledger_parts (business_id, id, part, group_id, paisas, cash_in) VALUES (?, ?, ?, ?, ?, ?)";
constexpr char kGroupInsert[] = "INSERT INTO _ledger_groups (group_id, business_id, part, k1, k2, k3, k4, k5, k6, k7, paisas, cash_in, entries) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// How many rows one write of the first fill holds: the other connections' writes wait for one
// chunk at most, never for the whole book.
constexpr qsizetype kFillChunk = 2000;

// The business's sums worked out from its rows, not written yet.
struct Filling {
    struct Sum {
        qint64 id;
        Part part;
        Key key;
        qint64 paisas = 0;
        qint64 cashIn = 0;
        qint64 entries = 0;
    };
    struct Placed {
        QString id;
        Part part;
        qint64 group;
        qint64 paisas;
        qint64 cashIn;
    };
    QList<Sum> sums;
    QList<Placed> placed;
};

static_assert(int(Part::cash) == 1, "the kept groups name the cash book's part by its number");
// A cash-book group of g that names no party by a column or a tag: its texts alone may.
constexpr char kPartyless[] = "g.part = 1 AND g.k1 IS NULL AND g.k2 IS NULL AND g.k3 IS NULL";
// Whether the description or the category of the group g is one of the kept names.
constexpr char kNamed[] = "(EXISTS (SELECT 1 FROM _ledger_names n WHERE n.business_id = g.business_id AND n.key = g.k5) OR "
                          "EXISTS (SELECT 1 FROM _ledger_names n WHERE n.business_id = g.business_id AND n.key = g.k6))";
// The money a group g that names no party adds to the unnamed total.
constexpr char kUnnamedIn[] = "coalesce(sum(CASE WHEN g.k7 <> 0 AND NOT EXISTS (SELECT 1 FROM _ledger_named d WHERE d.group_id = g.group_id) "
                              "THEN g.paisas END), 0)";

// The whole-name keys of the business's parties now, as the figures' resolver reads them.
QByteArray partyNamesSql()
{
    return "SELECT k FROM (SELECT tv_name_key(name, 0) AS k FROM customers WHERE business_id = ?1 AND coalesce(_sync_status, '') <> "
           "'pending_delete' UNION SELECT tv_name_key(name, 0) FROM suppliers WHERE business_id = ?1 AND coalesce(_sync_status, '') <> "
           "'pending_delete') WHERE k IS NOT NULL";
}

// The names, the groups they decide and the unnamed total worked out from the parties and the
// groups: on the first fill, and for a file whose sums were kept before the names were.
void fillNames(SqliteConnection& c, const QString& businessId)
{
    for (const char* table : {"_ledger_names", "_ledger_named", "_ledger_unnamed", "_ledger_names_changed"})
        c.run(QByteArray("DELETE FROM ") + table + " WHERE business_id = ?", {businessId});
    c.run("INSERT INTO _ledger_names (business_id, key) SELECT ?1, k FROM (" + partyNamesSql() + ")", {businessId});
    c.run(QByteArray("INSERT INTO _ledger_named (group_id, business_id) SELECT g.group_id, g.business_id FROM _ledger_groups g WHERE g.business_id = ? AND ") +
              kPartyless + " AND " + kNamed,
          {businessId});
    c.run(QByteArray("INSERT INTO _ledger_unnamed (business_id, paisas) SELECT ?1, ") + kUnnamedIn + " FROM _ledger_groups g WHERE g.business_id = ?1 AND " +
              kPartyless,
          {businessId});
}

// The groups of the business that name no party but by texts, among them those whose texts hold
// the key: taken out of the unnamed total and put back by the names of the moment.
void redecideNamed(SqliteConnection& c, const QString& businessId, const QByteArray& where, const QVariantList& binds)
{
    const QByteArray groups = "FROM _ledger_groups g WHERE g.business_id = ? AND " + QByteArray(kPartyless) + " AND " + where;
    const QVariantList all = QVariantList{businessId} + binds;
    c.run("UPDATE _ledger_unnamed SET paisas = paisas - (SELECT " + QByteArray(kUnnamedIn) + ' ' + groups + ") WHERE business_id = ?",
          all + QVariantList{businessId});
    c.run("DELETE FROM _ledger_named WHERE group_id IN (SELECT g.group_id " + groups + ")", all);
    c.run("INSERT INTO _ledger_named (group_id, business_id) SELECT g.group_id, g.business_id " + groups + " AND " + kNamed, all);
    c.run("UPDATE _ledger_unnamed SET paisas = paisas + (SELECT " + QByteArray(kUnnamedIn) + ' ' + groups + ") WHERE business_id = ?",
          all + QVariantList{businessId});
}

// A party added, renamed or removed since the last read: the names that came or went decide
// again the groups whose texts hold them.
void settleNames(SqliteConnection& c, const QString& businessId)
{
    if (!c.scalar("SELECT EXISTS (SELECT 1 FROM _ledger_unnamed WHERE business_id = ?)", {businessId}).toBool()) {
        fillNames(c, businessId);
        return;
    }
    if (!c.scalar("SELECT EXISTS (SELECT 1 FROM _ledger_names_changed WHERE business_id = ?)", {businessId}).toBool())
        return;
    // Many names moved (a pull of the parties) are worked out afresh in one pass over the groups
    // rather than a lookup of each name's groups.
    constexpr qsizetype kMovedAtMost = 200;
    QSet<QString> now, kept;
    c.eachRow(partyNamesSql(), {businessId}, [&](const SqliteCells& cells) { now.insert(QString::fromUtf8(cells.bytes(0))); });
    c.eachRow("SELECT key FROM _ledger_names WHERE business_id = ?", {businessId},
              [&](const SqliteCells& cells) { kept.insert(QString::fromUtf8(cells.bytes(0))); });
    QList<QString> gone, came;
    for (const QString& key : kept)
        if (!now.contains(key))
            gone.append(key);
    for (const QString& key : now)
        if (!kept.contains(key))
            came.append(key);
    if (gone.size() + came.size() > kMovedAtMost) {
        fillNames(c, businessId);
        return;
    }
    for (const QString& key : gone)
        c.run("DELETE FROM _ledger_names WHERE business_id = ? AND key = ?", {businessId, key});
    for (const QString& key : came)
        c.run("INSERT INTO _ledger_names (business_id, key) VALUES (?, ?)", {businessId, key});
    const QList<QString> moved = gone + came;
    for (const QString& key : moved)
        redecideNamed(c, businessId, "(g.k5 = ? OR g.k6 = ?)", {key, key});
    c.run("DELETE FROM _ledger_names_changed WHERE business_id = ?", {businessId});
}

// Whether a read has anything to put right first.
bool unsettled(SqliteConnection& c, const QString& businessId)
{
    return c.scalar("SELECT EXISTS (SELECT 1 FROM _ledger_changed WHERE business_id = ?1) OR EXISTS (SELECT 1 FROM _ledger_names_changed "
                    "WHERE business_id = ?1) OR NOT EXISTS (SELECT 1 FROM _ledger_unnamed WHERE business_id = ?1)",
                    {businessId})
        .toBool();
}

void clearSums(SqliteConnection& c, const QString& businessId)
{
    for (const char* table : {"_ledger_parts", "_ledger_groups", "_ledger_changed", "_ledger_sums_filled", "_ledger_names", "_ledger_named",
                              "_ledger_unnamed", "_ledger_names_changed"})
        c.run(QByteArray("DELETE FROM ") + table + " WHERE business_id = ?", {businessId});
}

Filling sumsOf(SqliteConnection& c, const QString& businessId)
{
    Filling f;
    QHash<QByteArray, qsizetype> at;
    qint64 next = c.scalar("SELECT coalesce(max(group_id), 0) FROM _ledger_groups").toLongLong() + 1;
    eachShare(c, businessId, Rows::all, [&](Share s) {
        const QByteArray k = hashKey(s.part, s.key);
        auto it = at.constFind(k);
        if (it == at.constEnd()) {
            it = at.insert(k, f.sums.size());
            f.sums.append({next++, s.part, std::move(s.key)});
        }
        Filling::Sum& sum = f.sums[*it];
        sum.paisas += s.paisas;
        sum.cashIn += s.cashIn;
        ++sum.entries;
        f.placed.append({std::move(s.id), s.part, sum.id, s.paisas, s.cashIn});
    });
    return f;
}

void writeParts(SqliteConnection& c, const QString& businessId, const Filling& f, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        const Filling::Placed& p = f.placed[i];
        c.run(kPartInsert, {businessId, p.id, int(p.part), p.group, p.paisas, p.cashIn});
    }
}

// The groups' sums, and the business marked filled.
void writeGroups(SqliteConnection& c, const QString& businessId, const Filling& f)
{
    for (const Filling::Sum& s : f.sums)
        c.run(kGroupInsert, QVariantList{s.id, businessId, int(s.part)} + keyBinds(s.key) + QVariantList{s.paisas, s.cashIn, s.entries});
    c.run("INSERT OR REPLACE INTO _ledger_sums_filled (business_id) VALUES (?)", {businessId});
}

// Inside a caller's transaction: all in it.
void fillAtOnce(SqliteConnection& c, const QString& businessId)
{
    clearSums(c, businessId);
    const Filling f = sumsOf(c, businessId);
    writeParts(c, businessId, f, 0, f.placed.size());
    writeGroups(c, businessId, f);
    fillNames(c, businessId);
}

// In transactions of its own: the book is walked in one read snapshot without the write lock and
// the sums are written a chunk at a time, so another connection's write never waits for the whole
// book. A row changed meanwhile is noted by the triggers and put right by the settling that
// follows; until the last chunk marks the business filled, a read (or a start cut off midway)
// fills again.
void fillInChunks(SqliteConnection& c, const QString& businessId)
{
    {
        SqliteTransaction clearing(c);
        clearSums(c, businessId);
        clearing.commit();
    }
    Filling f;
    {
        SqliteTransaction snapshot(c, "BEGIN");
        f = sumsOf(c, businessId);
        snapshot.commit();
    }
    for (qsizetype from = 0;; from += kFillChunk) {
        const qsizetype to = std::min(f.placed.size(), from + kFillChunk);
        SqliteTransaction chunk(c);
        writeParts(c, businessId, f, from, to);
        if (to == f.placed.size()) {
            writeGroups(c, businessId, f);
            fillNames(c, businessId);
        }
        chunk.commit();
        if (to == f.placed.size())
            break;
    }
}

// The shares of the rows changed since the last read moved to their groups now.
void settleChanged(SqliteConnection& c, const QString& businessId)
{
    if (!c.scalar("SELECT EXISTS (SELECT 1 FROM _ledger_changed WHERE business_id = ?)", {businessId}).toBool())
        return;
    struct Delta {
        qint64 paisas = 0;
        qint64 cashIn = 0;
        qint64 entries = 0;
    };
    QHash<qint64, Delta> deltas;
    c.eachRow("SELECT group_id, paisas, cash_in FROM _ledger_parts WHERE business_id = ? AND id IN (SELECT id FROM _ledger_changed WHERE business_id = ?)",
              {businessId, businessId}, [&](const SqliteCells& cells) {
                  Delta& d = deltas[cells.integer(0)];
                  d.paisas -= cells.integer(1);
                  d.cashIn -= cells.integer(2);
                  --d.entries;
              });
    c.run("DELETE FROM _ledger_parts WHERE business_id = ? AND id IN (SELECT id FROM _ledger_changed WHERE business_id = ?)",
          {businessId, businessId});
    QList<Share> shares;
    eachShare(c, businessId, Rows::changed, [&](Share s) { shares.append(std::move(s)); });
    for (const Share& s : shares) {
        const QVariantList where = QVariantList{businessId, int(s.part)} + keyBinds(s.key);
        QVariant group = c.scalar("SELECT group_id FROM _ledger_groups WHERE business_id = ? AND part = ? AND k1 IS ? AND k2 IS ? AND k3 IS ? "
                                  "AND k4 IS ? AND k5 IS ? AND k6 IS ? AND k7 IS ?",
                                  where);
        if (group.isNull()) {
            const qint64 id = c.scalar("SELECT coalesce(max(group_id), 0) + 1 FROM _ledger_groups").toLongLong();
            c.run(kGroupInsert, QVariantList{id, businessId, int(s.part)} + keyBinds(s.key) + QVariantList{0, 0, 0});
            c.run(QByteArray("INSERT INTO _ledger_named (group_id, business_id) SELECT g.group_id, g.business_id FROM _ledger_groups g "
                             "WHERE g.group_id = ? AND ") +
                      kPartyless + " AND " + kNamed,
                  {id});
            group = id;
        }
        Delta& d = deltas[group.toLongLong()];
        d.paisas += s.paisas;
        d.cashIn += s.cashIn;
        ++d.entries;
        c.run(kPartInsert, {businessId, s.id, int(s.part), group, s.paisas, s.cashIn});
    }
    for (auto it = deltas.constBegin(); it != deltas.constEnd(); ++it) {
        c.run("UPDATE _ledger_groups SET paisas = paisas + ?, cash_in = cash_in + ?, entries = entries + ? WHERE group_id = ?",
              {it->paisas, it->cashIn, it->entries, it.key()});
        c.run(QByteArray("UPDATE _ledger_unnamed SET paisas = paisas + ?1 WHERE business_id = ?2 AND EXISTS (SELECT 1 FROM _ledger_groups g "
                         "WHERE g.group_id = ?3 AND ") +
                  kPartyless + " AND g.k7 <> 0 AND NOT EXISTS (SELECT 1 FROM _ledger_named d WHERE d.group_id = g.group_id))",
              {it->paisas, businessId, it.key()});
        c.run("DELETE FROM _ledger_groups WHERE group_id = ? AND entries <= 0", {it.key()});
        c.run("DELETE FROM _ledger_named WHERE group_id = ?1 AND NOT EXISTS (SELECT 1 FROM _ledger_groups WHERE group_id = ?1)", {it.key()});
    }
    c.run("DELETE FROM _ledger_changed WHERE business_id = ?", {businessId});
}

// One fill of a file's sums at a time in this process. Two connections that both found a business
// unfilled would each clear and write every entry's share, the later one meeting the rows of the
// other (or leaving sums read from an older snapshot beside its own).
std::mutex& fillLockOf(const QString& path)
{
    static std::mutex guard;
    static std::map<QString, std::unique_ptr<std::mutex>> locks;
    const std::lock_guard held(guard);
    std::unique_ptr<std::mutex>& lock = locks[path];
    if (!lock)
        lock = std::make_unique<std::mutex>();
    return *lock;
}

// In a transaction of its own the write lock is taken before anything is read: a deferred
// transaction that read first meets SQLITE_BUSY_SNAPSHOT when another connection wrote meanwhile,
// and no wait helps it. Inside a caller's transaction the snapshot is the caller's; there the fill
// is never waited for (the filler may be waiting for this transaction's write lock): false when
// another connection is filling the business, the sums left to it.
// Expense shares summed before money in was signed as received.
void noteExpensesTakenIn(SqliteConnection& c, const QString& businessId)
{
    expense_direction_notes::noteOnce(c, businessId, "ledger groups",
                                      "INSERT OR IGNORE INTO _ledger_changed (business_id, id) SELECT p.business_id, p.id FROM _ledger_parts p "
                                      "JOIN expense_entries x ON x.business_id = p.business_id AND x.id = p.id WHERE p.business_id = ?1 AND p.part = " +
                                          QByteArray::number(int(Part::expense)) + " AND p.paisas > 0 AND " + expense_direction_notes::cashInOf() + " = 1");
}

bool settleIfFree(SqliteConnection& c, const QString& businessId)
{
    party_text_sql::addTo(c);
    const auto filled = [&] { return c.scalar("SELECT EXISTS (SELECT 1 FROM _ledger_sums_filled WHERE business_id = ?)", {businessId}).toBool(); };
    if (sqlite3_get_autocommit(c.raw()) == 0) {
        // A filled business is filled by no one: only an unfilled one is.
        std::unique_lock<std::mutex> filling;
        if (!filled()) {
            filling = std::unique_lock(fillLockOf(c.path()), std::try_to_lock);
            if (!filling.owns_lock())
                return false;
        }
        SqliteSavepoint settling(c);
        if (filled()) {
            noteExpensesTakenIn(c, businessId);
            settleNames(c, businessId);
            settleChanged(c, businessId);
        }
        else
            fillAtOnce(c, businessId);
        settling.release();
        return true;
    }
    if (!filled()) {
        const std::lock_guard filling(fillLockOf(c.path()));
        // Another connection may have filled it while this one waited.
        if (!filled())
            fillInChunks(c, businessId);
    }
    noteExpensesTakenIn(c, businessId);
    if (!unsettled(c, businessId))
        return true;
    SqliteTransaction settling(c);
    settleNames(c, businessId);
    settleChanged(c, businessId);
    settling.commit();
    return true;
}

} // namespace

void settle(SqliteConnection& c, const QString& businessId)
{
    settleIfFree(c, businessId);
}

Groups read(SqliteConnection& c, const QString& businessId, const QSet<QString>& names)
{
    party_text_sql::addTo(c);
    Groups out;
    // A file that takes no writes, or a fill another connection has under way, is grouped here.
    if (c.scalar("PRAGMA query_only").toInt() != 0 || !settleIfFree(c, businessId)) {
        out.groups = groupedInMemory(c, businessId, names);
        return out;
    }
    using Kind = SqliteCells::Kind;
    // The names as the cells hold them, so a cell is looked up without a text made of it; made
    // when the first group asks, since a book of ledger entries alone never does.
    std::optional<QSet<QByteArray>> utf8Names;
    const auto named = [&](const SqliteCells& cells, int i) {
        if (cells.kind(i) == Kind::null)
            return false;
        if (!utf8Names) {
            utf8Names.emplace();
            utf8Names->reserve(names.size());
            for (const QString& name : names)
                utf8Names->insert(name.toUtf8());
        }
        const QByteArrayView text = cells.bytes(i);
        return utf8Names->contains(QByteArray::fromRawData(text.data(), text.size()));
    };
    // The cash-book groups without party columns or a tag whose texts name none of the parties
    // are only the money they took in: most of a big cash book, kept as one total and never read
    // one by one. The others are read through the index that leaves those out, and the few whose
    // texts the kept names decide through their list. A group's texts are looked up in the names
    // the parties were read with: a party written since the names were kept counts as it did then.
    out.unnamedCashIn = c.scalar("SELECT paisas FROM _ledger_unnamed WHERE business_id = ?", {businessId}).toLongLong();
    const QByteArray columns = "g.part, g.k1, g.k2, g.k3, g.k4, g.k5, g.k6, g.k7, g.paisas, g.cash_in";
    const QByteArray sql = "SELECT " + columns + " FROM _ledger_groups g INDEXED BY idx_ledger_groups_named WHERE g.business_id = ?1 AND NOT (" +
                           kPartyless + ") UNION ALL SELECT " + columns +
                           " FROM _ledger_named d JOIN _ledger_groups g ON g.group_id = d.group_id WHERE d.business_id = ?1";
    c.eachRow(sql, {businessId}, [&](const SqliteCells& cells) {
        const Part part = Part(cells.integer(0));
        if (part == Part::cash && cells.kind(1) == Kind::null && cells.kind(2) == Kind::null && cells.kind(3) == Kind::null && !named(cells, 5)
            && !named(cells, 6)) {
            if (cells.integer(7) != 0)
                out.unnamedCashIn += cells.integer(8);
            return;
        }
        const auto text = [&](int i) { return ledger_groups::textOrNone(cells, i + 1); };
        const auto integer = [&](int i) { return cells.kind(i + 1) == Kind::null ? 0 : cells.integer(i + 1); };
        out.groups.append(groupOf(part, text, integer, names, cells.integer(8), cells.integer(9)));
    });
    return out;
}

} // namespace tv::ledger_group_sums
