#include "all_entries_rows.h"

#include "core/offline/sqlite_connection.h"
#include "features/ledger/services/movement_entries.h"
#include "ledger_entry_cells.h"
#include "ledger_groups.h"
#include "ledger_sums.h"
#include "movement_cells.h"
#include "party_text_sql.h"

#include "features/ledger/services/cash_party_resolver.h"

#include "core/utils/local_instants.h"

#include <algorithm>
#include <limits>

namespace tv::all_entries_rows {

namespace {

using ledger_groups::tagAt;
using ledger_groups::textOrNone;

QList<QPair<QString, QString>> namesOf(const QList<LedgerParty>& parties)
{
    QList<QPair<QString, QString>> out;
    out.reserve(parties.size());
    for (const LedgerParty& p : parties)
        if (!p.id.isEmpty())
            out.append({p.id, p.name});
    return out;
}

// Where a stretch read ends: entries newer than `after` are all in it.
struct Cut {
    int limit = 0; // 0: every row
    std::optional<qint64> after;
    LocalInstants instants;

    // One row more than the stretch holds says whether the table has more.
    QByteArray sql() const { return limit > 0 ? " LIMIT " + QByteArray::number(limit + 1) : QByteArray(); }
    // One table's rows read: `visited` rows from the SQL, the last readable one `last`.
    void tableRead(qsizetype visited, const TransactionModel* last)
    {
        if (limit <= 0 || visited <= limit)
            return;
        const qint64 end = last ? instants.msecsOf(last->transactionDate) : std::numeric_limits<qint64>::max();
        after = std::max(after.value_or(end), end);
    }
    void apply(QList<TransactionModel>& newestFirst)
    {
        if (!after)
            return;
        qsizetype keep = 0;
        while (keep < newestFirst.size() && instants.msecsOf(newestFirst[keep].transactionDate) > *after)
            ++keep;
        newestFirst.resize(keep);
    }
};

// Each listed row of the three tables, table by table, each read newest first: `limit` closes
// each table's SQL, `only` narrows each to some ids (the id column is named by the table's alias),
// `done` hears how many rows a table's SQL visited.
void eachRow(SqliteConnection& c, const QString& businessId, const ledger_groups::Parties& parties, const QByteArray& limit,
             const QByteArray& only, const QVariantList& onlyBinds, const std::function<void(Entry)>& take,
             const std::function<void(qsizetype)>& done)
{
    using namespace ledger_sums;
    // Narrowed rows are found by their ids, in no order: an order would walk the table's date index.
    const auto narrowed = [&](const char* alias, const char* date) {
        return only.isEmpty() ? " ORDER BY " + QByteArray(alias) + "." + date + " DESC" + limit : " AND " + QByteArray(alias) + ".id IN " + only;
    };
    const QVariantList binds = QVariantList{businessId} + onlyBinds;
    // Narrowed rows are looked up by their keys: the business's own index would walk all its rows.
    const auto business = [&](const char* alias) { return (only.isEmpty() ? QByteArray() : QByteArray("+")) + alias + ".business_id = ?"; };
    // A ledger entry without a party of its own takes its tag's, else its cash mirror's.
    const QByteArray ledgerSql =
        "SELECT " + QByteArray(ledger_entry_cells::kColumns) + ", m.party_type, m.party_id, coalesce(" + ledger_groups::tagOf("t.notes") +
        ", " + ledger_groups::tagOf("t.description") +
        ") FROM transactions t LEFT JOIN cash_entries m ON m.id = t.id AND m.business_id = t.business_id AND "
        "coalesce(m._sync_status, '') <> 'pending_delete' AND m.direction IN ('cash_in', 'cash_out') AND " +
        partyColumn("t.customer_id") + " IS NULL AND " + partyColumn("t.supplier_id") + " IS NULL WHERE " + business("t") + " AND " + kListed +
        narrowed("t", "transaction_date");
    done(c.eachRow(ledgerSql, binds, [&](const SqliteCells& cells) {
        std::optional<TransactionModel> t = ledger_entry_cells::read(cells);
        if (!t)
            return;
        const auto party = ledger_groups::ledgerParty(t->customerId, t->supplierId, tagAt(cells, ledger_entry_cells::kColumnCount + 2),
                                                      textOrNone(cells, ledger_entry_cells::kColumnCount),
                                                      textOrNone(cells, ledger_entry_cells::kColumnCount + 1));
        t->customerId = party.customerId;
        t->supplierId = party.supplierId;
        take({std::move(*t), EntryPart::ledger, {}});
    }));

    const QByteArray cashSql = "SELECT " + QByteArray(movement_cells::kCashColumns) + " FROM cash_entries e WHERE " + business("e") + " AND " +
                               ledger_groups::kCashListed +
                               " AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = e.id AND t.business_id = e.business_id AND " +
                               kListed + ")" + narrowed("e", "entry_date");
    done(c.eachRow(cashSql, binds, [&](const SqliteCells& cells) {
        const std::optional<CashEntryModel> cash = movement_cells::cashOf(cells);
        if (!cash)
            return;
        const movement_entries::CashParty party = parties.resolver.resolve(*cash);
        const CashPartyResolver::Facts facts = CashPartyResolver::factsOf(*cash);
        QStringList names{facts.descriptionName, facts.categoryName};
        if (facts.descriptionTag)
            names << PartyLedger::nameKey(facts.descriptionTag->name);
        take({movement_entries::fromCash(*cash, party, movement_entries::cashSubType(cash->isCashIn(), party)), EntryPart::cash,
              std::move(names)});
    }));

    const QByteArray expenseSql =
        "SELECT " + QByteArray(movement_cells::kExpenseColumns) +
        " FROM expense_entries x WHERE " + business("x") + " AND coalesce(x._sync_status, '') <> 'pending_delete' AND NOT EXISTS (SELECT 1 "
        "FROM transactions t WHERE t.id = x.id AND t.business_id = x.business_id AND " +
        QByteArray(kListed) + ") AND NOT EXISTS (SELECT 1 FROM cash_entries e WHERE e.id = x.id AND e.business_id = x.business_id AND " +
        ledger_groups::kCashListed + ")" + narrowed("x", "expense_date");
    done(c.eachRow(expenseSql, binds, [&](const SqliteCells& cells) {
        const std::optional<ExpenseEntryModel> x = movement_cells::expenseOf(cells);
        if (!x)
            return;
        TransactionModel t = movement_entries::fromExpense(*x);
        t.createdAt = t.createdAt.value_or(t.transactionDate);
        take({std::move(t), EntryPart::expense, {}});
    }));
}

// Newest first by date, then by when they were made, the ledger's before the cash book's before
// the expenses', then by id: one order for every read, which the pages read by the same keys.
void sortNewestFirst(QList<TransactionModel>& entries, const std::vector<EntryPart>& parts)
{
    struct Key {
        qint64 date;
        qint64 created;
        int part;
        qsizetype index;
    };
    LocalInstants instants;
    std::vector<Key> keys;
    keys.reserve(size_t(entries.size()));
    const QList<TransactionModel>& read = entries;
    for (qsizetype i = 0; i < read.size(); ++i) {
        const TransactionModel& t = read[i];
        const qint64 date = instants.msecsOf(t.transactionDate);
        keys.push_back({date, t.createdAt ? instants.msecsOf(*t.createdAt) : date, int(parts[size_t(i)]), i});
    }
    const auto newer = [&](const Key& a, const Key& b) {
        if (a.date != b.date)
            return a.date > b.date;
        if (a.created != b.created)
            return a.created > b.created;
        if (a.part != b.part)
            return a.part < b.part;
        return read[a.index].id < read[b.index].id;
    };
    if (std::is_sorted(keys.begin(), keys.end(), newer))
        return;
    std::sort(keys.begin(), keys.end(), newer);
    QList<TransactionModel> sorted;
    sorted.reserve(entries.size());
    for (const Key& k : keys)
        sorted.append(std::move(entries[k.index]));
    entries = std::move(sorted);
}

Book readBook(SqliteConnection& c, const QString& businessId, int limit)
{
    Cut cut{limit};
    party_text_sql::addTo(c);
    const ledger_groups::Parties parties = ledger_groups::readParties(c, businessId, ledger_groups::PartyDates::left);
    Book book;
    book.customers = namesOf(parties.customers);
    book.suppliers = namesOf(parties.suppliers);
    qsizetype before = 0;
    std::vector<EntryPart> parts;
    eachRow(
        c, businessId, parties, cut.sql(), {}, {},
        [&](Entry e) {
            book.entries.append(std::move(e.entry));
            parts.push_back(e.part);
        },
        [&](qsizetype visited) {
            cut.tableRead(visited, book.entries.size() > before ? &book.entries.constLast() : nullptr);
            before = book.entries.size();
        });
    sortNewestFirst(book.entries, parts);
    bool cutShort = cut.after.has_value();
    cut.apply(book.entries);
    if (limit > 0 && book.entries.size() > limit) {
        book.entries.resize(limit);
        cutShort = true;
    }
    book.whole = !cutShort;
    return book;
}

} // namespace

Book read(SqliteConnection& c, const QString& businessId)
{
    return readBook(c, businessId, 0);
}

Book readNewest(SqliteConnection& c, const QString& businessId, int count)
{
    return readBook(c, businessId, std::max(count, 1));
}

void eachEntry(SqliteConnection& c, const QString& businessId, const ledger_groups::Parties& parties, const QByteArray& only,
               const QVariantList& onlyBinds, const std::function<void(Entry)>& take)
{
    party_text_sql::addTo(c);
    eachRow(c, businessId, parties, {}, only, onlyBinds, take, [](qsizetype) {});
}

} // namespace tv::all_entries_rows
