#include "ledger_figures.h"

#include "core/offline/local_days.h"
#include "core/offline/sqlite_connection.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "ledger_entry_cells.h"
#include "ledger_groups.h"
#include "ledger_sums.h"
#include "party_text_sql.h"

#include <algorithm>

namespace tv::ledger_figures {

namespace {

using namespace ledger_sums;
using ledger_groups::customerOnly;
using ledger_groups::kCashListed;
using ledger_groups::tagAt;
using ledger_groups::tagOf;
using ledger_groups::textOrNone;

// A cash-book entry without a ledger copy, as far as the rule of its party reads it.
CashEntryModel unmirroredCash(const SqliteCells& cells, int from)
{
    CashEntryModel e;
    e.partyType = textOrNone(cells, from);
    e.partyId = textOrNone(cells, from + 1);
    e.description = textOrNone(cells, from + 2);
    e.category = textOrNone(cells, from + 3);
    return e;
}

QByteArray givesMoneyBack()
{
    return QByteArray("(") + kSubType + " = 'payment_given' OR " + kType + " = 'expense')";
}

} // namespace

PartyTotals partyTotals(SqliteConnection& c, const QString& businessId)
{
    const ledger_groups::Net net = ledger_groups::readNet(c, businessId, ledger_groups::readParties(c, businessId, ledger_groups::PartyDates::left));
    return {net.customers, net.suppliers};
}

QHash<QString, Money> balancesOf(SqliteConnection& c, const QString& businessId, PartyKind kind, const QStringList& ids)
{
    const ledger_groups::Parties parties = ledger_groups::readParties(c, businessId);
    const ledger_groups::Book book = ledger_groups::read(c, businessId, parties);
    QHash<QString, Money> out;
    out.reserve(ids.size());
    for (const QString& id : ids)
        out.insert(id, book.ledger.balanceOf(kind, id));
    return out;
}

Money cashInAll(SqliteConnection& c, const QString& businessId)
{
    const ledger_groups::Parties parties = ledger_groups::readParties(c, businessId);
    return ledger_groups::read(c, businessId, parties).totalCashIn;
}

namespace {

Money debitsOn(SqliteConnection& c, const QString& businessId, const QDate& day, const ledger_groups::Parties& parties)
{
    const QByteArray ledgerSql = "SELECT coalesce(sum(" + QByteArray(kPaisas) + "), 0) FROM transactions t WHERE t.business_id = ? AND " +
                                 kListed + " AND " + kSubType + " = 'debit_entry' AND " + local_days::within("t.transaction_date");
    qint64 paisas = c.scalar(ledgerSql, QVariantList{businessId} + local_days::binds(day, day.addDays(1))).toLongLong();
    // Cash paid out shows as a debit entry unless it went to a customer (credit given).
    const QByteArray cashSql =
        QByteArray("SELECT CAST(ROUND(e.amount * 100) AS INTEGER), e.party_type, e.party_id, e.description, e.category FROM cash_entries e "
                   "WHERE e.business_id = ? AND ") +
        kCashListed + " AND e.direction = 'cash_out' AND " + local_days::within("e.entry_date") +
        " AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = e.id AND t.business_id = e.business_id AND " + kListed + ")";
    c.eachRow(cashSql, QVariantList{businessId} + local_days::binds(day, day.addDays(1)), [&](const SqliteCells& cells) {
        const auto party = parties.resolver.resolve(unmirroredCash(cells, 1));
        if (movement_entries::cashSubType(false, party) == TransactionSubType::debitEntry)
            paisas += cells.integer(0);
    });
    return Money::fromPaisas(paisas);
}

Money cashReceivedOn(SqliteConnection& c, const QString& businessId, const QDate& day, const ledger_groups::Parties& parties)
{
    party_text_sql::addTo(c);
    qint64 paisas = 0;
    // The cash book's own entries of the day; a money-back one counts minus when the entry the
    // combined list shows for it (its ledger copy, or itself) gave money back to a customer that day.
    const QByteArray cashSql =
        "SELECT e.direction = 'cash_in', CAST(ROUND(e.amount * 100) AS INTEGER), e.party_type, e.party_id, e.description, e.category, "
        "t.id IS NOT NULL, " +
        partyColumn("t.customer_id") + ", " + partyColumn("t.supplier_id") + ", coalesce(" + tagOf("t.notes") + ", " +
        tagOf("t.description") + "), coalesce(" + givesMoneyBack() + " AND " + local_days::within("t.transaction_date") +
        ", 0) FROM cash_entries e LEFT JOIN transactions t ON t.id = e.id AND t.business_id = e.business_id AND " + kListed +
        " WHERE e.business_id = ? AND " + kCashListed + " AND " + local_days::within("e.entry_date") +
        " AND NOT (e.party_type = 'bank' AND instr(coalesce(e.description, ''), 'From Cash Book') > 0)";
    c.eachRow(cashSql, local_days::binds(day, day.addDays(1)) + QVariantList{businessId} + local_days::binds(day, day.addDays(1)), [&](const SqliteCells& cells) {
        const qint64 amount = cells.integer(1);
        if (cells.integer(0) != 0) {
            paisas += amount;
            return;
        }
        const CashEntryModel cash = unmirroredCash(cells, 2);
        const bool givenBack = cells.integer(6) != 0
            ? cells.integer(10) != 0
                  && customerOnly(ledger_groups::ledgerParty(textOrNone(cells, 7), textOrNone(cells, 8), tagAt(cells, 9), cash.partyType, cash.partyId))
            : customerOnly(parties.resolver.resolve(cash));
        if (givenBack)
            paisas -= amount;
    });
    // The ledger's entries of the day that passed the till and have no cash-book copy.
    const QByteArray opening = "(typeof(t.is_opening_balance) IN ('integer', 'real') AND t.is_opening_balance <> 0)";
    const QByteArray fromCashBook = "(instr(lower(coalesce(t.notes, '')), 'from cash book') > 0 OR instr(lower(coalesce(t.notes, '')), "
                                    "'[party:cashbook:') > 0 OR instr(lower(coalesce(t.description, '')), 'from cash book') > 0 OR "
                                    "instr(lower(coalesce(t.description, '')), '[party:cashbook:') > 0)";
    const QByteArray byCash = QByteArray("lower(trim(coalesce(t.payment_method, ''), ") + kBlanks + ")) NOT IN ('bank', 'cheque', 'online', 'other')";
    const QByteArray ledgerSql = "SELECT " + partyColumn("t.customer_id") + ", " + partyColumn("t.supplier_id") + ", coalesce(" +
                                 tagOf("t.notes") + ", " + tagOf("t.description") + "), " + kSubType + ", " + kType + ", " + kPaisas +
                                 " FROM transactions t WHERE t.business_id = ? AND " + kListed + " AND " + local_days::within("t.transaction_date") +
                                 " AND NOT " + opening + " AND NOT " + fromCashBook + " AND " + byCash +
                                 " AND NOT EXISTS (SELECT 1 FROM cash_entries e WHERE e.id = t.id AND e.business_id = t.business_id AND " +
                                 kCashListed + ")";
    c.eachRow(ledgerSql, QVariantList{businessId} + local_days::binds(day, day.addDays(1)), [&](const SqliteCells& cells) {
        const auto customer = textOrNone(cells, 0);
        const auto supplier = textOrNone(cells, 1);
        const QString sub = textOrNone(cells, 3).value_or(QString());
        const QString type = textOrNone(cells, 4).value_or(QString());
        const qint64 amount = cells.integer(5);
        // The way the cash book reads an entry's money (cash_mirror::directionOf).
        const bool in = customer ? sub == u"payment_received"
                      : supplier ? sub == u"credit_entry" || sub == u"payment_received"
                                 : sub == u"payment_received" || sub == u"debit_entry";
        if (in) {
            paisas += amount;
            return;
        }
        const bool back = sub == u"payment_given" || type == u"expense";
        if (back && customerOnly(ledger_groups::ledgerParty(customer, supplier, tagAt(cells, 2), std::nullopt, std::nullopt)))
            paisas -= amount;
    });
    return Money::fromPaisas(paisas);
}

} // namespace

Money cashReceivedOn(SqliteConnection& c, const QString& businessId, const QDate& day)
{
    return cashReceivedOn(c, businessId, day, ledger_groups::readParties(c, businessId, ledger_groups::PartyDates::left));
}

Money debitsOn(SqliteConnection& c, const QString& businessId, const QDate& day)
{
    return debitsOn(c, businessId, day, ledger_groups::readParties(c, businessId, ledger_groups::PartyDates::left));
}

QList<TransactionModel> newestEntries(SqliteConnection& c, const QString& businessId, int count)
{
    QList<TransactionModel> out;
    if (count <= 0)
        return out;
    // A date's text and its instant differ by less than a day, so the count newest by instant
    // are among the entries from two days before the count-th newest by text: the date's index
    // finds them.
    const QByteArray sql = "SELECT " + QByteArray(ledger_entry_cells::kColumns) +
                           " FROM transactions t WHERE t.business_id = ? AND " + kListed +
                           " AND t.transaction_date >= coalesce((SELECT date(substr(t.transaction_date, 1, 10), '-2 day') FROM "
                           "transactions t WHERE t.business_id = ? AND " +
                           kListed + " ORDER BY t.transaction_date DESC LIMIT 1 OFFSET ?), '') ORDER BY t.transaction_date DESC";
    c.eachRow(sql, {businessId, businessId, count - 1}, [&](const SqliteCells& cells) {
        if (auto t = ledger_entry_cells::read(cells))
            out.append(std::move(*t));
    });
    // Newest instant first, entries of one instant in the statement's order. Each instant is
    // worked out once (every read date is valid): compared as dates, each comparison converts
    // both again.
    QList<std::pair<qint64, qsizetype>> order;
    order.reserve(out.size());
    for (qsizetype i = 0; i < out.size(); ++i)
        order.append({out[i].transactionDate.toMSecsSinceEpoch(), i});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<TransactionModel> newest;
    newest.reserve(std::min<qsizetype>(count, order.size()));
    for (qsizetype i = 0; i < order.size() && i < count; ++i)
        newest.append(std::move(out[order[i].second]));
    return newest;
}

DashboardStats dashboard(SqliteConnection& c, const QString& businessId, const QDateTime& now)
{
    const QDate today = now.toLocalTime().date();
    const ledger_groups::Parties parties = ledger_groups::readParties(c, businessId, ledger_groups::PartyDates::left);
    const ledger_groups::Net net = ledger_groups::readNet(c, businessId, parties);
    DashboardStats s;
    s.todayReceived = cashReceivedOn(c, businessId, today, parties);
    s.todayDebit = debitsOn(c, businessId, today, parties);
    s.totalToGet = net.customers.toGet + net.suppliers.toGet;
    s.totalToGive = net.customers.toGive + net.suppliers.toGive;
    s.totalCashIn = net.totalCashIn;
    return s;
}

} // namespace tv::ledger_figures
