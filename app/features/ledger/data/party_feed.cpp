/*
 * Builds a party's statement out of three tables: ledger entries, cash-book entries and expenses.
 * A Reader loads the parties and their lookups once; each read then works out which ids and names
 * are the same person, selects rows that may concern them, checks each row again in code, and
 * gives the sorted result to the PartyLedger engine for running rows and balance. A movement
 * stored under one id in several tables is taken once: the ledger goes before the cash book, and
 * both before the expenses. The free functions build a Reader for a single call.
 */
#include "party_feed.h"

#include "core/ledger/party_link_helper.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/expenses/models/expense_entry_model.h"
#include "features/ledger/services/movement_entries.h"
#include "ledger_entry_cells.h"
#include "ledger_group_sums.h"
#include "ledger_groups.h"
#include "ledger_sums.h"
#include "movement_cells.h"
#include "party_text_sql.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

namespace tv::party_feed {

namespace {

using Kind = SqliteCells::Kind;
using ledger_groups::tagAt;
using ledger_groups::textOrNone;

PartyKind otherKindOf(PartyKind kind)
{
    return kind == PartyKind::customer ? PartyKind::supplier : PartyKind::customer;
}

// Lets a set of any size be bound to one placeholder and opened with json_each. An empty set gives
// [], which matches no row.
QString feedJson(const QSet<QString>& values)
{
    QJsonArray out;
    for (const QString& v : values)
        out.append(v);
    return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

// The ids of both kinds that are the same person as the party, and the whole names that may
// name one of them.
struct SamePerson {
    // Holds at least the id asked for, even when no party in the book has it.
    QSet<QString> ids;
    // Name keys, not names as typed, and never an empty key.
    QSet<QString> names;
};

// The book's parties, looked up by id and by phone, so a person is found without a walk of the
// list (a statement of every party looks up each of them).
struct PartyIndex {
    // Keeps pointers into the two lists, so the parties given must outlive the index and their
    // lists must not change after it is built.
    explicit PartyIndex(const ledger_groups::Parties& parties)
    {
        for (PartyKind k : {PartyKind::customer, PartyKind::supplier})
            for (const LedgerParty& x : k == PartyKind::customer ? parties.customers : parties.suppliers) {
                // With a repeated id the first party stays; the list by id below keeps them all.
                if (QHash<QString, const LedgerParty*>& own = ownById[k == PartyKind::customer ? 0 : 1]; !own.contains(x.id))
                    own.insert(x.id, &x);
                byId[x.id].append(&x);
                // Parties without a usable phone are not indexed, or they would all count as one
                // person.
                if (const QString phone = PartyLedger::phoneKey(x.phone); !phone.isEmpty())
                    byPhone[phone].append(&x);
            }
    }
    // The first party of the kind with the id, as the list holds them.
    QHash<QString, const LedgerParty*> ownById[2];
    // Both kinds together, so a customer and a supplier sharing an id are found by one lookup.
    QHash<QString, QList<const LedgerParty*>> byId;
    QHash<QString, QList<const LedgerParty*>> byPhone;
};

// Joins parties by equal id, then by equal phone key. If customer c1 and supplier s7 have the same
// phone key, asking for c1 gives the ids c1 and s7 and the name keys of both. Only the phone of
// the party asked for is followed, not the phones of those it leads to.
SamePerson samePersonOf(const PartyIndex& index, PartyKind kind, const QString& id)
{
    SamePerson p;
    p.ids.insert(id);
    QString phone;
    // Null when the kind has no party with this id; then no phone is followed.
    if (const LedgerParty* own = index.ownById[kind == PartyKind::customer ? 0 : 1].value(id))
        phone = PartyLedger::phoneKey(own->phone);
    const auto take = [&p](const QList<const LedgerParty*>& found) {
        for (const LedgerParty* x : found) {
            p.ids.insert(x->id);
            if (const QString name = PartyLedger::nameKey(x->name); !name.isEmpty())
                p.names.insert(name);
        }
    };
    take(index.byId.value(id));
    if (!phone.isEmpty())
        take(index.byPhone.value(phone));
    return p;
}

bool tagConcerns(const std::optional<LinkedPartyInfo>& tag, const SamePerson& person)
{
    if (!tag)
        return false;
    // A tag with an id is judged by that id alone. Its name is not tried, so a namesake with
    // another id stays apart.
    if (tag->id)
        return person.ids.contains(*tag->id);
    return person.names.contains(PartyLedger::nameKey(tag->name));
}

// The ids of the entries that may be the person's, each part's as a JSON array, found through the
// book's group sums (a group is keyed by what decides its entries' party): a lookup of the
// person's groups and their entries, never a walk of the book. A file that takes no writes keeps
// no sums: there the feed reads every row that may name a party.
struct Candidates {
    QString ledger;
    QString cash;
    QString expense;
};

// The books' tag keys, each decoded once, by the id or the name they carry.
struct TagIndex {
    QHash<QString, QStringList> byId;
    QHash<QString, QStringList> byName;
};

// The tag sits in k3 for ledger and cash groups and in k1 for expense groups. UNION also drops
// keys that both halves return, so each distinct key is decoded once.
TagIndex tagIndexOf(SqliteConnection& c, const QString& businessId)
{
    using Part = ledger_group_sums::Part;
    TagIndex out;
    c.eachRow("SELECT DISTINCT k3 FROM _ledger_groups WHERE business_id = ? AND part IN (?, ?) AND k3 IS NOT NULL "
              "UNION SELECT DISTINCT k1 FROM _ledger_groups WHERE business_id = ? AND part = ? AND k1 IS NOT NULL",
              {businessId, int(Part::ledger), int(Part::cash), businessId, int(Part::expense)}, [&](const SqliteCells& cells) {
                  const QString key = QString::fromUtf8(cells.bytes(0));
                  const std::optional<LinkedPartyInfo> tag = party_text_sql::tagOfKey(key);
                  // A key that holds no readable tag can concern nobody and is not indexed.
                  if (!tag)
                      return;
                  // The same choice as in tagConcerns, id before name; the two must stay alike, or
                  // candidates would miss rows the check would accept.
                  if (tag->id)
                      out.byId[*tag->id].append(key);
                  else
                      out.byName[PartyLedger::nameKey(tag->name)].append(key);
              });
    return out;
}

// The tag keys that concern the person (tagConcerns over every key of the book).
QSet<QString> tagsOf(const TagIndex& index, const SamePerson& person)
{
    QSet<QString> out;
    for (const QString& id : person.ids)
        for (const QString& key : index.byId.value(id))
            out.insert(key);
    for (const QString& name : person.names)
        for (const QString& key : index.byName.value(name))
            out.insert(key);
    return out;
}

// Narrows each table to the ids of the person's groups. The result may be wider than the person's
// entries, as read() checks each row again, but it must not be narrower: a row missed here never
// reaches the statement.
Candidates candidatesOf(SqliteConnection& c, const QString& businessId, const SamePerson& person, const TagIndex& tagIndex)
{
    using Part = ledger_group_sums::Part;
    const QString ids = feedJson(person.ids);
    const QString names = feedJson(person.names);
    const QString tagKeys = feedJson(tagsOf(tagIndex, person));
    const QByteArray in = " IN (SELECT value FROM json_each(?))";
    // The binds given must stand in the order of the placeholders in the condition, as they follow
    // the business and the part.
    const auto idsOf = [&](Part part, const QByteArray& concerns, QVariantList binds) {
        QSet<QString> out;
        c.eachRow("SELECT p.id FROM _ledger_groups g JOIN _ledger_parts p ON p.group_id = g.group_id AND p.business_id = g.business_id "
                  "AND p.part = g.part WHERE g.business_id = ? AND g.part = ? AND (" + concerns + ")",
                  QVariantList{businessId, int(part)} + binds, [&](const SqliteCells& cells) { out.insert(QString::fromUtf8(cells.bytes(0))); });
        return feedJson(out);
    };
    Candidates out;
    // Two party id columns and the tag: three placeholders, three binds.
    out.ledger = idsOf(Part::ledger, "g.k1" + in + " OR g.k2" + in + " OR g.k3" + in, {ids, ids, tagKeys});
    // Cash groups can also match by name, through k5 and k6, hence the names bound twice.
    out.cash = idsOf(Part::cash, "g.k2" + in + " OR g.k3" + in + " OR g.k5" + in + " OR g.k6" + in, {ids, tagKeys, names, names});
    out.expense = idsOf(Part::expense, "g.k1" + in, {tagKeys});
    return out;
}

// Rows found by their ids are looked up by them, not by a walk of the business's rows.
QByteArray ofBusiness(bool byIds, const QByteArray& alias)
{
    // The unary plus keeps SQLite from using an index for this term while the comparison stays the
    // same: "+t.business_id = ?".
    return (byIds ? "+" : "") + alias + ".business_id = ?";
}

// Newest first. Rows found by their ids are sorted, not walked along the date's index, in the
// order that walk gives them (entries of one instant, the later stored first).
QByteArray orderedBy(bool byIds, const QByteArray& date)
{
    if (!byIds)
        return " ORDER BY " + date + " DESC";
    // The first character of the date column is taken as the table's alias: "t.transaction_date"
    // gives "t.rowid". An alias longer than one letter would break this.
    return " ORDER BY +" + date + " DESC, " + date.left(1) + ".rowid DESC";
}

// The combined list's order: newest first by date, then by creation time.
void feedNewestFirst(QList<TransactionModel>& entries)
{
    movement_entries::sortNewerFirst(entries);
}

} // namespace

struct Reader::Book {
    Book(SqliteConnection& c, QString businessId, QDateTime now)
        : c(c)
        , businessId(std::move(businessId))
        , now(std::move(now))
    {
        party_text_sql::addTo(c);
        // The parameter of the same name has been moved from by now, so the member is meant and
        // needs this->.
        parties = ledger_groups::readParties(c, this->businessId);
        // Only once the parties are in their final place, since the index points into them.
        index.emplace(parties);
        engine.setParties(PartyKind::customer, parties.customers);
        engine.setParties(PartyKind::supplier, parties.suppliers);
        // A file that takes no writes keeps no sums: there the feed reads every row that may
        // name a party.
        if (c.scalar("PRAGMA query_only").toInt() == 0) {
            // Puts the sums right for the rows changed since they were last read.
            ledger_group_sums::settle(c, this->businessId);
            // After the settling, because the tag keys are read from the groups it brings up to
            // date.
            tags = tagIndexOf(c, this->businessId);
        }
    }
    // Not owned: the connection must live as long as the Reader.
    SqliteConnection& c;
    const QString businessId;
    // Fixed when the Reader is made, so statements of several parties share one moment.
    const QDateTime now;
    ledger_groups::Parties parties;
    std::optional<PartyIndex> index;
    // Empty on a connection that takes no writes, which is what makes read() search the tables
    // directly.
    std::optional<TagIndex> tags;
    // The parties are set once; the entries are replaced on each read.
    PartyLedger engine;
};

Reader::Reader(SqliteConnection& c, QString businessId, QDateTime now)
    : m_book(std::make_unique<Book>(c, std::move(businessId), std::move(now)))
{
}

// Defined here, where Book is complete, as the unique_ptr needs that to destroy it.
Reader::~Reader() = default;

Feed Reader::read(PartyKind kind, const QString& partyId)
{
    using namespace ledger_sums;
    SqliteConnection& c = m_book->c;
    const QString& businessId = m_book->businessId;
    const ledger_groups::Parties& parties = m_book->parties;
    const SamePerson person = samePersonOf(*m_book->index, kind, partyId);
    const QString ids = feedJson(person.ids);
    const QString names = feedJson(person.names);
    const QByteArray inIds = " IN (SELECT value FROM json_each(?))";
    // Stays empty without the tag index. The three queries below then use their wider conditions,
    // and each list of binds switches along with its SQL.
    std::optional<Candidates> candidates;
    if (m_book->tags)
        candidates = candidatesOf(c, businessId, person, *m_book->tags);
    QList<TransactionModel> entries;

    // A ledger entry with neither party id borrows the party of the cash-book row with its own id;
    // the join's last two conditions keep that row away from entries that name a party themselves.
    // The three extra columns after the entry's own are that row's party type and id, then the
    // tag, taken from the notes before the description.
    const QByteArray ledgerSql =
        "SELECT " + QByteArray(ledger_entry_cells::kColumns) + ", m.party_type, m.party_id, coalesce(" + ledger_groups::tagOf("t.notes") +
        ", " + ledger_groups::tagOf("t.description") +
        ") FROM transactions t LEFT JOIN cash_entries m ON m.id = t.id AND m.business_id = t.business_id AND "
        "coalesce(m._sync_status, '') <> 'pending_delete' AND m.direction IN ('cash_in', 'cash_out') AND " +
        partyColumn("t.customer_id") + " IS NULL AND " + partyColumn("t.supplier_id") + " IS NULL WHERE " +
        ofBusiness(candidates.has_value(), "t") + " AND " + kListed + " AND " +
        (candidates ? "t.id" + inIds
                    : "(t.customer_id" + inIds + " OR t.supplier_id" + inIds + " OR m.party_id" + inIds +
                          " OR t.notes LIKE '%[party:%' OR t.description LIKE '%[party:%')") +
        orderedBy(candidates.has_value(), "t.transaction_date");
    // One placeholder after the business with candidates, three without: customer, supplier and
    // the joined cash row's party.
    const QVariantList ledgerBinds = candidates ? QVariantList{businessId, candidates->ledger} : QVariantList{businessId, ids, ids, ids};
    c.eachRow(ledgerSql, ledgerBinds, [&](const SqliteCells& cells) {
        const auto tag = tagAt(cells, ledger_entry_cells::kColumnCount + 2);
        std::optional<TransactionModel> t = ledger_entry_cells::read(cells);
        if (!t)
            return;
        // Weighs the entry's own ids, the tag and the cash row's party together, so a row selected
        // for one of them may still turn out to be someone else's.
        const auto party = ledger_groups::ledgerParty(t->customerId, t->supplierId, tag, textOrNone(cells, ledger_entry_cells::kColumnCount),
                                                      textOrNone(cells, ledger_entry_cells::kColumnCount + 1));
        const bool named = (party.customerId && person.ids.contains(*party.customerId))
            || (party.supplierId && person.ids.contains(*party.supplierId));
        if (!named && !tagConcerns(tag, person))
            return;
        // The engine is to see the party decided here, not the ids as stored.
        t->customerId = party.customerId;
        t->supplierId = party.supplierId;
        entries.append(std::move(*t));
    });

    // A cash row with its own party type and id. Only rows without one are searched by the name in
    // their description or category.
    const QByteArray valid = "(e.party_type IN ('customer', 'supplier') AND coalesce(e.party_id, '') <> '')";
    // A cash row is left out while a listed ledger entry of the same business has its id, or the
    // money would count twice. If that ledger entry is waiting for its delete, the cash row shows
    // again.
    const QByteArray cashSql =
        "SELECT " + QByteArray(movement_cells::kCashColumns) + " FROM cash_entries e WHERE " + ofBusiness(candidates.has_value(), "e") + " AND " +
        ledger_groups::kCashListed +
        " AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = e.id AND t.business_id = e.business_id AND " + kListed +
        ") AND " +
        (candidates ? "e.id" + inIds
                    : "((" + valid + " AND e.party_id" + inIds + ") OR e.description LIKE '%[party:%' OR e.category LIKE '%[party:%' OR (NOT " +
                          valid + " AND (tv_name_key(e.description, 1)" + inIds + " OR tv_name_key(e.category, 0)" + inIds + ")))") +
        orderedBy(candidates.has_value(), "e.entry_date");
    // The wide condition takes the ids once and the names twice, for description and category.
    const QVariantList cashBinds = candidates ? QVariantList{businessId, candidates->cash} : QVariantList{businessId, ids, names, names};
    QList<TransactionModel> cashEntries;
    c.eachRow(cashSql, cashBinds, [&](const SqliteCells& cells) {
        const std::optional<CashEntryModel> cash = movement_cells::cashOf(cells);
        if (!cash)
            return;
        // The resolver is given the whole record, and its answer sets both the party and the sub
        // type of the entry made from it.
        const movement_entries::CashParty party = parties.resolver.resolve(*cash);
        TransactionModel t = movement_entries::fromCash(*cash, party, movement_entries::cashSubType(cash->isCashIn(), party));
        const bool named = (party.customerId && person.ids.contains(*party.customerId))
            || (party.supplierId && person.ids.contains(*party.supplierId));
        if (!named && !tagConcerns(PartyLinkHelper::parsePartyFromNotes(t.notes), person))
            return;
        cashEntries.append(std::move(t));
    });

    // Expenses are matched by their tag alone; the party id column is selected but does not decide
    // here. One whose id is already a listed ledger entry or cash row is skipped.
    const QByteArray expenseSql =
        "SELECT " + QByteArray(movement_cells::kExpenseColumns) + " FROM expense_entries x WHERE " + ofBusiness(candidates.has_value(), "x") +
        " AND coalesce(x._sync_status, '') <> 'pending_delete' AND " +
        (candidates ? "x.id" + inIds : QByteArray("(x.description LIKE '%[party:%' OR x.category LIKE '%[party:%')")) +
        " AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = x.id AND t.business_id = x.business_id AND " +
        QByteArray(kListed) + ") AND NOT EXISTS (SELECT 1 FROM cash_entries e WHERE e.id = x.id AND e.business_id = x.business_id AND " +
        ledger_groups::kCashListed + ")" + orderedBy(candidates.has_value(), "x.expense_date");
    QList<TransactionModel> expenses;
    const QVariantList expenseBinds = candidates ? QVariantList{businessId, candidates->expense} : QVariantList{businessId};
    c.eachRow(expenseSql, expenseBinds, [&](const SqliteCells& cells) {
        const std::optional<ExpenseEntryModel> x = movement_cells::expenseOf(cells);
        if (!x)
            return;
        TransactionModel t = movement_entries::fromExpense(*x);
        // The entry's date stands in for a missing creation time, so the sort below has a value to
        // compare by.
        t.createdAt = t.createdAt.value_or(t.transactionDate);
        if (tagConcerns(PartyLinkHelper::parsePartyFromNotes(t.notes), person))
            expenses.append(std::move(t));
    });

    entries += cashEntries;
    entries += expenses;
    // Each query ordered only its own rows, so the joined list needs sorting as a whole.
    feedNewestFirst(entries);
    PartyLedger& engine = m_book->engine;
    // Replaces the entries of the previous read and must come before both calculations, which work
    // on what the engine holds.
    engine.setEntries(std::move(entries));
    return {engine.runningBalanceOf(kind, partyId, m_book->now), engine.balanceOf(kind, partyId)};
}

Feed read(SqliteConnection& c, const QString& businessId, PartyKind kind, const QString& partyId, const QDateTime& now)
{
    // Loads all the book's parties for one statement. A caller going through many parties should
    // keep one Reader and read from it.
    return Reader(c, businessId, now).read(kind, partyId);
}

QList<LedgerRow> rows(SqliteConnection& c, const QString& businessId, PartyKind kind, const QString& partyId, const QDateTime& now)
{
    return read(c, businessId, kind, partyId, now).rows;
}

// Computes the whole statement and cuts the page out of it, so the total and the balance cover
// every row and not just those returned.
Page page(SqliteConnection& c, const QString& businessId, PartyKind kind, const QString& partyId, int offset, int limit, const QDateTime& now)
{
    const Feed feed = read(c, businessId, kind, partyId, now);
    const QList<LedgerRow>& all = feed.rows;
    Page p;
    p.total = int(all.size());
    p.balance = feed.balance;
    // An offset past the end gives an empty page: with 45 rows, offset 60 becomes 45. Offset 40
    // with limit 20 returns the last 5.
    const int from = qBound(0, offset, p.total);
    // A negative limit becomes zero, because mid() would take it as "all the rest".
    p.rows = all.mid(from, qMax(0, limit));
    return p;
}

} // namespace tv::party_feed
