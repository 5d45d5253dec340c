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
    QSet<QString> ids;
    QSet<QString> names;
};

SamePerson samePersonOf(const ledger_groups::Parties& parties, PartyKind kind, const QString& id)
{
    SamePerson p;
    p.ids.insert(id);
    const QList<LedgerParty>& own = kind == PartyKind::customer ? parties.customers : parties.suppliers;
    QString phone;
    for (const LedgerParty& x : own)
        if (x.id == id) {
            phone = PartyLedger::phoneKey(x.phone);
            break;
        }
    for (PartyKind k : {kind, otherKindOf(kind)})
        for (const LedgerParty& x : k == PartyKind::customer ? parties.customers : parties.suppliers)
            if (x.id == id || (!phone.isEmpty() && PartyLedger::phoneKey(x.phone) == phone)) {
                p.ids.insert(x.id);
                if (const QString name = PartyLedger::nameKey(x.name); !name.isEmpty())
                    p.names.insert(name);
            }
    return p;
}

bool tagConcerns(const std::optional<LinkedPartyInfo>& tag, const SamePerson& person)
{
    if (!tag)
        return false;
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

std::optional<Candidates> candidatesOf(SqliteConnection& c, const QString& businessId, const SamePerson& person)
{
    using Part = ledger_group_sums::Part;
    if (c.scalar("PRAGMA query_only").toInt() != 0)
        return std::nullopt;
    // Puts the sums right for the rows changed since they were last read.
    ledger_group_sums::settle(c, businessId);
    QSet<QString> tags;
    c.eachRow("SELECT DISTINCT k3 FROM _ledger_groups WHERE business_id = ? AND part IN (?, ?) AND k3 IS NOT NULL "
              "UNION SELECT DISTINCT k1 FROM _ledger_groups WHERE business_id = ? AND part = ? AND k1 IS NOT NULL",
              {businessId, int(Part::ledger), int(Part::cash), businessId, int(Part::expense)}, [&](const SqliteCells& cells) {
                  const QString key = QString::fromUtf8(cells.bytes(0));
                  if (tagConcerns(party_text_sql::tagOfKey(key), person))
                      tags.insert(key);
              });
    const QString ids = feedJson(person.ids);
    const QString names = feedJson(person.names);
    const QString tagKeys = feedJson(tags);
    const QByteArray in = " IN (SELECT value FROM json_each(?))";
    const auto idsOf = [&](Part part, const QByteArray& concerns, QVariantList binds) {
        QSet<QString> out;
        c.eachRow("SELECT p.id FROM _ledger_groups g JOIN _ledger_parts p ON p.group_id = g.group_id AND p.business_id = g.business_id "
                  "AND p.part = g.part WHERE g.business_id = ? AND g.part = ? AND (" + concerns + ")",
                  QVariantList{businessId, int(part)} + binds, [&](const SqliteCells& cells) { out.insert(QString::fromUtf8(cells.bytes(0))); });
        return feedJson(out);
    };
    Candidates out;
    out.ledger = idsOf(Part::ledger, "g.k1" + in + " OR g.k2" + in + " OR g.k3" + in, {ids, ids, tagKeys});
    out.cash = idsOf(Part::cash, "g.k2" + in + " OR g.k3" + in + " OR g.k5" + in + " OR g.k6" + in, {ids, tagKeys, names, names});
    out.expense = idsOf(Part::expense, "g.k1" + in, {tagKeys});
    return out;
}

// Rows found by their ids are looked up by them, not by a walk of the business's rows.
QByteArray ofBusiness(bool byIds, const QByteArray& alias)
{
    return (byIds ? "+" : "") + alias + ".business_id = ?";
}

// Newest first. Rows found by their ids are sorted, not walked along the date's index, in the
// order that walk gives them (entries of one instant, the later stored first).
QByteArray orderedBy(bool byIds, const QByteArray& date)
{
    if (!byIds)
        return " ORDER BY " + date + " DESC";
    return " ORDER BY +" + date + " DESC, " + date.left(1) + ".rowid DESC";
}

// The combined list's order: newest first by date, then by creation time.
void feedNewestFirst(QList<TransactionModel>& entries)
{
    movement_entries::sortNewerFirst(entries);
}

} // namespace

Feed read(SqliteConnection& c, const QString& businessId, PartyKind kind, const QString& partyId, const QDateTime& now)
{
    using namespace ledger_sums;
    party_text_sql::addTo(c);
    const ledger_groups::Parties parties = ledger_groups::readParties(c, businessId);
    const SamePerson person = samePersonOf(parties, kind, partyId);
    const QString ids = feedJson(person.ids);
    const QString names = feedJson(person.names);
    const QByteArray inIds = " IN (SELECT value FROM json_each(?))";
    const std::optional<Candidates> candidates = candidatesOf(c, businessId, person);
    QList<TransactionModel> entries;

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
    const QVariantList ledgerBinds = candidates ? QVariantList{businessId, candidates->ledger} : QVariantList{businessId, ids, ids, ids};
    c.eachRow(ledgerSql, ledgerBinds, [&](const SqliteCells& cells) {
        const auto tag = tagAt(cells, ledger_entry_cells::kColumnCount + 2);
        std::optional<TransactionModel> t = ledger_entry_cells::read(cells);
        if (!t)
            return;
        const auto party = ledger_groups::ledgerParty(t->customerId, t->supplierId, tag, textOrNone(cells, ledger_entry_cells::kColumnCount),
                                                      textOrNone(cells, ledger_entry_cells::kColumnCount + 1));
        const bool named = (party.customerId && person.ids.contains(*party.customerId))
            || (party.supplierId && person.ids.contains(*party.supplierId));
        if (!named && !tagConcerns(tag, person))
            return;
        t->customerId = party.customerId;
        t->supplierId = party.supplierId;
        entries.append(std::move(*t));
    });

    const QByteArray valid = "(e.party_type IN ('customer', 'supplier') AND coalesce(e.party_id, '') <> '')";
    const QByteArray cashSql =
        "SELECT " + QByteArray(movement_cells::kCashColumns) + " FROM cash_entries e WHERE " + ofBusiness(candidates.has_value(), "e") + " AND " +
        ledger_groups::kCashListed +
        " AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = e.id AND t.business_id = e.business_id AND " + kListed +
        ") AND " +
        (candidates ? "e.id" + inIds
                    : "((" + valid + " AND e.party_id" + inIds + ") OR e.description LIKE '%[party:%' OR e.category LIKE '%[party:%' OR (NOT " +
                          valid + " AND (tv_name_key(e.description, 1)" + inIds + " OR tv_name_key(e.category, 0)" + inIds + ")))") +
        orderedBy(candidates.has_value(), "e.entry_date");
    const QVariantList cashBinds = candidates ? QVariantList{businessId, candidates->cash} : QVariantList{businessId, ids, names, names};
    QList<TransactionModel> cashEntries;
    c.eachRow(cashSql, cashBinds, [&](const SqliteCells& cells) {
        const std::optional<CashEntryModel> cash = movement_cells::cashOf(cells);
        if (!cash)
            return;
        const movement_entries::CashParty party = parties.resolver.resolve(*cash);
        TransactionModel t = movement_entries::fromCash(*cash, party, movement_entries::cashSubType(cash->isCashIn(), party));
        const bool named = (party.customerId && person.ids.contains(*party.customerId))
            || (party.supplierId && person.ids.contains(*party.supplierId));
        if (!named && !tagConcerns(PartyLinkHelper::parsePartyFromNotes(t.notes), person))
            return;
        cashEntries.append(std::move(t));
    });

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
        t.createdAt = t.createdAt.value_or(t.transactionDate);
        if (tagConcerns(PartyLinkHelper::parsePartyFromNotes(t.notes), person))
            expenses.append(std::move(t));
    });

    entries += cashEntries;
    entries += expenses;
    feedNewestFirst(entries);
    PartyLedger engine;
    engine.setParties(PartyKind::customer, parties.customers);
    engine.setParties(PartyKind::supplier, parties.suppliers);
    engine.setEntries(std::move(entries));
    return {engine.runningBalanceOf(kind, partyId, now), engine.balanceOf(kind, partyId)};
}

QList<LedgerRow> rows(SqliteConnection& c, const QString& businessId, PartyKind kind, const QString& partyId, const QDateTime& now)
{
    return read(c, businessId, kind, partyId, now).rows;
}

Page page(SqliteConnection& c, const QString& businessId, PartyKind kind, const QString& partyId, int offset, int limit, const QDateTime& now)
{
    const Feed feed = read(c, businessId, kind, partyId, now);
    const QList<LedgerRow>& all = feed.rows;
    Page p;
    p.total = int(all.size());
    p.balance = feed.balance;
    const int from = qBound(0, offset, p.total);
    p.rows = all.mid(from, qMax(0, limit));
    return p;
}

} // namespace tv::party_feed
