#include "party_feed.h"

#include "core/ledger/party_link_helper.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/expenses/models/expense_entry_model.h"
#include "features/ledger/services/movement_entries.h"
#include "ledger_entry_cells.h"
#include "ledger_groups.h"
#include "ledger_sums.h"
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

std::optional<Money> feedMoney(const SqliteCells& cells, int i)
{
    if (cells.kind(i) != Kind::integer && cells.kind(i) != Kind::real)
        return std::nullopt;
    return Money::fromDouble(cells.real(i));
}

// The cash book's date rule: ISO-8601 with or without the time; a date alone is local midnight;
// none is now.
std::optional<QDateTime> feedCashDate(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return Clock::instance().now();
    QDateTime t = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!t.isValid()) {
        const QDate d = QDate::fromString(text->left(10), Qt::ISODate);
        if (text->size() == 10 && d.isValid())
            t = d.startOfDay();
    }
    return t.isValid() ? std::optional(t) : std::nullopt;
}

// The expenses' date rule: an ISO-8601 text, a blank for the "T" allowed.
std::optional<QDateTime> feedExpenseDate(const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    QString text = value->trimmed();
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(text, Qt::ISODate);
    return when.isValid() ? std::optional(when) : std::nullopt;
}

constexpr char kFeedCashColumns[] = "e.id, e.business_id, e.direction, e.amount, e.category, e.party_type, e.party_id, e.description, "
                                "e.attachment_url, e.entry_date, e.created_at";

std::optional<CashEntryModel> feedCashOf(const SqliteCells& cells)
{
    for (int i : {0, 1, 2})
        if (cells.kind(i) != Kind::text)
            return std::nullopt;
    CashEntryModel e;
    e.id = *textOrNone(cells, 0);
    e.businessId = *textOrNone(cells, 1);
    const auto direction = cashDirectionFromText(*textOrNone(cells, 2));
    const auto amount = feedMoney(cells, 3);
    const auto entry = feedCashDate(textOrNone(cells, 9));
    const auto created = feedCashDate(textOrNone(cells, 10));
    if (!direction || !amount || !entry || !created)
        return std::nullopt;
    e.direction = *direction;
    e.amount = *amount;
    e.category = textOrNone(cells, 4);
    e.partyType = textOrNone(cells, 5);
    e.partyId = textOrNone(cells, 6);
    e.description = textOrNone(cells, 7);
    e.attachmentUrl = textOrNone(cells, 8);
    e.entryDate = *entry;
    e.createdAt = *created;
    return e;
}

constexpr char kFeedExpenseColumns[] = "x.id, x.business_id, x.expense_account_id, x.amount, x.description, x.category, x.attachment_url, "
                                   "x.expense_date, x.created_at, x.party_id";

std::optional<ExpenseEntryModel> feedExpenseOf(const SqliteCells& cells)
{
    for (int i : {0, 1, 2})
        if (cells.kind(i) != Kind::text)
            return std::nullopt;
    ExpenseEntryModel x;
    x.id = *textOrNone(cells, 0);
    x.businessId = *textOrNone(cells, 1);
    x.expenseAccountId = *textOrNone(cells, 2);
    const auto amount = feedMoney(cells, 3);
    const auto date = feedExpenseDate(textOrNone(cells, 7));
    x.createdAt = feedExpenseDate(textOrNone(cells, 8));
    if (!amount || !date || !x.createdAt)
        return std::nullopt;
    x.amount = *amount;
    x.description = textOrNone(cells, 4);
    x.category = textOrNone(cells, 5);
    x.attachmentUrl = textOrNone(cells, 6);
    x.expenseDate = *date;
    x.partyId = textOrNone(cells, 9);
    return x;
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

// The combined list's order: newest first by date, then by creation time.
void feedNewestFirst(QList<TransactionModel>& entries)
{
    std::stable_sort(entries.begin(), entries.end(), movement_entries::newerFirst);
}

} // namespace

QList<LedgerRow> rows(SqliteConnection& c, const QString& businessId, PartyKind kind, const QString& partyId, const QDateTime& now)
{
    using namespace ledger_sums;
    party_text_sql::addTo(c);
    const ledger_groups::Parties parties = ledger_groups::readParties(c, businessId);
    const SamePerson person = samePersonOf(parties, kind, partyId);
    const QString ids = feedJson(person.ids);
    const QString names = feedJson(person.names);
    const QByteArray inIds = " IN (SELECT value FROM json_each(?))";
    QList<TransactionModel> entries;

    const QByteArray ledgerSql =
        "SELECT " + QByteArray(ledger_entry_cells::kColumns) + ", m.party_type, m.party_id, coalesce(" + ledger_groups::tagOf("t.notes") +
        ", " + ledger_groups::tagOf("t.description") +
        ") FROM transactions t LEFT JOIN cash_entries m ON m.id = t.id AND m.business_id = t.business_id AND "
        "coalesce(m._sync_status, '') <> 'pending_delete' AND m.direction IN ('cash_in', 'cash_out') AND " +
        partyColumn("t.customer_id") + " IS NULL AND " + partyColumn("t.supplier_id") + " IS NULL WHERE t.business_id = ? AND " + kListed +
        " AND (t.customer_id" + inIds + " OR t.supplier_id" + inIds + " OR m.party_id" + inIds +
        " OR t.notes LIKE '%[party:%' OR t.description LIKE '%[party:%') ORDER BY t.transaction_date DESC";
    c.eachRow(ledgerSql, {businessId, ids, ids, ids}, [&](const SqliteCells& cells) {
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
        "SELECT " + QByteArray(kFeedCashColumns) + " FROM cash_entries e WHERE e.business_id = ? AND " + ledger_groups::kCashListed +
        " AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = e.id AND t.business_id = e.business_id AND " + kListed +
        ") AND ((" + valid + " AND e.party_id" + inIds + ") OR e.description LIKE '%[party:%' OR e.category LIKE '%[party:%' OR (NOT " + valid +
        " AND (tv_name_key(e.description, 1)" + inIds + " OR tv_name_key(e.category, 0)" + inIds + "))) ORDER BY e.entry_date DESC";
    QList<TransactionModel> cashEntries;
    c.eachRow(cashSql, {businessId, ids, names, names}, [&](const SqliteCells& cells) {
        const std::optional<CashEntryModel> cash = feedCashOf(cells);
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
        "SELECT " + QByteArray(kFeedExpenseColumns) + " FROM expense_entries x WHERE x.business_id = ? AND coalesce(x._sync_status, '') <> "
        "'pending_delete' AND (x.description LIKE '%[party:%' OR x.category LIKE '%[party:%') AND NOT EXISTS (SELECT 1 FROM transactions t "
        "WHERE t.id = x.id AND t.business_id = x.business_id AND " +
        QByteArray(kListed) + ") AND NOT EXISTS (SELECT 1 FROM cash_entries e WHERE e.id = x.id AND e.business_id = x.business_id AND " +
        ledger_groups::kCashListed + ") ORDER BY x.expense_date DESC";
    QList<TransactionModel> expenses;
    c.eachRow(expenseSql, {businessId}, [&](const SqliteCells& cells) {
        const std::optional<ExpenseEntryModel> x = feedExpenseOf(cells);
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
    return engine.runningBalanceOf(kind, partyId, now);
}

Page page(SqliteConnection& c, const QString& businessId, PartyKind kind, const QString& partyId, int offset, int limit, const QDateTime& now)
{
    const QList<LedgerRow> all = rows(c, businessId, kind, partyId, now);
    Page p;
    p.total = int(all.size());
    p.balance = all.isEmpty() ? Money() : all.first().runningBalance;
    const int from = qBound(0, offset, p.total);
    p.rows = all.mid(from, qMax(0, limit));
    return p;
}

} // namespace tv::party_feed
