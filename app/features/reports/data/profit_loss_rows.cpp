#include "profit_loss_rows.h"

#include "core/offline/local_days.h"
#include "core/offline/sqlite_connection.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/expenses/data/expense_book_rows.h"
#include "features/ledger/data/ledger_groups.h"
#include "features/ledger/data/ledger_sums.h"
#include "features/ledger/data/party_text_sql.h"
#include "features/reports/data/profit_loss_tally.h"

namespace tv::profit_loss_rows {

namespace {

// A bill not waiting for its delete, under the alias i.
constexpr char kPlLiveBill[] = "coalesce(i._sync_status, '') <> 'pending_delete'";

using Party = ProfitLossTally::Party;
using ledger_groups::textOrNone;

const QString kPlCashBookEntry = QStringLiteral("Cash Book Entry");
const QString kPlExpenseNotes = QStringLiteral("Expense");

// A stored date as milliseconds: since the epoch for a text with its zone, else its wall-clock
// fields read as if UTC (the statement turns those into local instants once per category).
QByteArray plDateMsecs(const QByteArray& column)
{
    return "CAST(ROUND((julianday(" + column + ") - 2440587.5) * 86400000) AS INTEGER)";
}

ProfitLossTally::Moment plMomentAt(const SqliteCells& cells, int msecs, int zoned)
{
    return {cells.kind(msecs) == SqliteCells::Kind::null ? 0 : cells.integer(msecs), cells.integer(zoned) == 0};
}

std::optional<QByteArrayView> plBytesOrNone(const SqliteCells& cells, int i)
{
    if (cells.kind(i) == SqliteCells::Kind::null)
        return std::nullopt;
    return cells.bytes(i);
}

// The notes a cash-book entry or an expense shows with in the combined book: its description,
// else its category, else the book's own word.
QString plFirstText(const std::optional<QString>& a, const std::optional<QString>& b, const QString& fallback)
{
    if (a && !a->isEmpty())
        return *a;
    if (b && !b->isEmpty())
        return *b;
    return fallback;
}

// The stored kinds by the record's reading rule (ledger_sums spells it in SQL).
TransactionType plTypeOf(QByteArrayView text)
{
    if (text == "debit")
        return TransactionType::debit;
    if (text == "income")
        return TransactionType::income;
    if (text == "expense")
        return TransactionType::expense;
    return TransactionType::credit;
}

TransactionSubType plSubTypeOf(QByteArrayView text)
{
    if (text == "payment_received")
        return TransactionSubType::paymentReceived;
    if (text == "debit_entry")
        return TransactionSubType::debitEntry;
    if (text == "payment_given")
        return TransactionSubType::paymentGiven;
    return TransactionSubType::creditEntry;
}

Party plPartyOf(const movement_entries::CashParty& party)
{
    if (party.customerId && !party.customerId->isEmpty())
        return Party::customer;
    if (party.supplierId && !party.supplierId->isEmpty())
        return Party::supplier;
    return Party::none;
}

// The whole local days of the range as a condition on a date column, with its binds.
struct PlDays {
    QVariantList binds;
    QByteArray on(const QByteArray& column) const { return local_days::within(column); }
};

void plCountBills(SqliteConnection& c, const QString& businessId, const PlDays& days, ProfitLossTally& tally)
{
    // Sold means paid, exactly as the bill says it; returns and credit bills are other states.
    const QByteArray counted = "i.business_id = ? AND " + QByteArray(kPlLiveBill) + " AND i.status = 'paid' AND " + days.on("i.created_at");
    const QVariantList binds = QVariantList{businessId} + days.binds;
    c.eachRow("SELECT i.invoice_number, CAST(ROUND(i.total_amount * 100) AS INTEGER) FROM invoices i WHERE " + counted, binds,
              [&](const SqliteCells& cells) { tally.countBill(cells.bytes(0), Money::fromPaisas(cells.integer(1))); });
    // A line costs its product's purchase price times its quantity; a line whose product is gone
    // costs nothing.
    const QVariant cost = c.scalar("SELECT coalesce(sum(CAST(ROUND(CAST(ROUND(p.purchase_price * 100) AS INTEGER) * l.quantity) AS INTEGER)), 0) "
                                   "FROM invoices i JOIN invoice_items l ON l.invoice_id = i.id AND coalesce(l._sync_status, '') <> 'pending_delete' "
                                   "JOIN products p ON p.id = l.product_id AND p.business_id = i.business_id AND "
                                   "coalesce(p._sync_status, '') <> 'pending_delete' WHERE " + counted,
                                   binds);
    tally.addCost(Money::fromPaisas(cost.toLongLong()));
}

// The party ledger's rows, each with the party the combined book gives it: its own columns, else
// its tag's, else its cash-book mirror's.
void plLedgerRows(SqliteConnection& c, const QString& businessId, const PlDays& days, ProfitLossTally& tally)
{
    using namespace ledger_sums;
    const QByteArray customer = partyColumn("t.customer_id");
    const QByteArray supplier = partyColumn("t.supplier_id");
    const QByteArray partyless = customer + " IS NULL AND " + supplier + " IS NULL";
    const QByteArray sql = "SELECT CASE WHEN " + customer + " IS NOT NULL THEN 1 WHEN " + supplier + " IS NOT NULL THEN 2 ELSE 0 END, CASE WHEN " +
                           partyless + " THEN coalesce(" + ledger_groups::tagOf("t.notes") + ", " + ledger_groups::tagOf("t.description") +
                           ") END, m.party_type, m.party_id, " + kType + ", " + kSubType + ", " + kPaisas + ", t.notes, CASE WHEN " + partyless +
                           " THEN " + plDateMsecs("t.transaction_date") + " END, " + local_days::isZoned("t.transaction_date") +
                           " FROM transactions t LEFT JOIN cash_entries m ON m.id = t.id AND m.business_id = t.business_id AND "
                           "coalesce(m._sync_status, '') <> 'pending_delete' AND m.direction IN ('cash_in', 'cash_out') AND " + partyless +
                           " WHERE t.business_id = ? AND " + kListed + " AND " + days.on("t.transaction_date");
    c.eachRow(sql, QVariantList{businessId} + days.binds, [&](const SqliteCells& cells) {
        ProfitLossTally::BookRow row;
        const qint64 own = cells.integer(0);
        if (own == 1)
            row.party = Party::customer;
        else if (own == 2)
            row.party = Party::supplier;
        else
            row.party = plPartyOf(ledger_groups::ledgerParty(std::nullopt, std::nullopt, ledger_groups::tagAt(cells, 1), textOrNone(cells, 2),
                                                             textOrNone(cells, 3)));
        row.type = plTypeOf(cells.bytes(4));
        row.subType = plSubTypeOf(cells.bytes(5));
        if (!ProfitLossTally::mayCount(row.party, row.type, row.subType))
            return;
        row.amount = Money::fromPaisas(cells.integer(6));
        row.notes = plBytesOrNone(cells, 7);
        row.at = plMomentAt(cells, 8, 9);
        tally.addBookRow(row);
    });
}

// The cash book's own entries (those no ledger row mirrors), with the party the cash book
// resolves for them: money in from a customer is a payment, money out to one a credit, and so on.
void plCashRows(SqliteConnection& c, const QString& businessId, const PlDays& days, ProfitLossTally& tally)
{
    const QByteArray sql = "SELECT e.party_type, e.party_id, e.description, e.category, e.direction = 'cash_in', CAST(ROUND(e.amount * 100) AS INTEGER), " +
                           plDateMsecs("e.entry_date") + ", " + local_days::isZoned("e.entry_date") + " FROM cash_entries e WHERE e.business_id = ? AND " +
                           ledger_groups::kCashListed + " AND " + days.on("e.entry_date") +
                           " AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = e.id AND t.business_id = e.business_id AND " +
                           ledger_sums::kListed + ")";
    std::optional<ledger_groups::Parties> parties;
    QList<std::pair<CashEntryModel, ProfitLossTally::Moment>> read;
    c.eachRow(sql, QVariantList{businessId} + days.binds, [&](const SqliteCells& cells) {
        CashEntryModel cash;
        cash.partyType = textOrNone(cells, 0);
        cash.partyId = textOrNone(cells, 1);
        cash.description = textOrNone(cells, 2);
        cash.category = textOrNone(cells, 3);
        cash.direction = cells.integer(4) != 0 ? CashDirection::cashIn : CashDirection::cashOut;
        cash.amount = Money::fromPaisas(cells.integer(5));
        read.append({std::move(cash), plMomentAt(cells, 6, 7)});
    });
    if (read.isEmpty())
        return;
    // The parties decide whom an entry's party columns, tag or words name.
    parties = ledger_groups::readParties(c, businessId, ledger_groups::PartyDates::left);
    for (const auto& [cash, at] : read) {
        const movement_entries::CashParty party = parties->resolver.resolve(cash);
        const bool in = cash.isCashIn();
        ProfitLossTally::BookRow row;
        row.party = plPartyOf(party);
        row.type = in ? TransactionType::income : TransactionType::expense;
        row.subType = movement_entries::cashSubType(in, party);
        if (!ProfitLossTally::mayCount(row.party, row.type, row.subType))
            continue;
        row.amount = cash.amount;
        const QByteArray notes = plFirstText(cash.description, cash.category, kPlCashBookEntry).toUtf8();
        row.notes = QByteArrayView(notes);
        row.at = at;
        tally.addBookRow(row);
    }
}

// The expenses no ledger row or cash-book entry stands for, as rows of the book without a party:
// money the expense book took in is a payment received, the rest a payment given.
void plExpenseRows(SqliteConnection& c, const QString& businessId, const PlDays& days, ProfitLossTally& tally)
{
    const QByteArray sql = "SELECT " + expense_book_rows::cashIn("x.description", "x.category") + ", CAST(ROUND(x.amount * 100) AS INTEGER), x.description, "
                           "x.category, " + plDateMsecs("x.expense_date") + ", " + local_days::isZoned("x.expense_date") +
                           " FROM expense_entries x WHERE x.business_id = ? AND coalesce(x._sync_status, '') <> 'pending_delete' AND " +
                           days.on("x.expense_date") +
                           " AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = x.id AND t.business_id = x.business_id AND " +
                           ledger_sums::kListed +
                           ") AND NOT EXISTS (SELECT 1 FROM cash_entries e WHERE e.id = x.id AND e.business_id = x.business_id AND " +
                           ledger_groups::kCashListed + ")";
    c.eachRow(sql, QVariantList{businessId} + days.binds, [&](const SqliteCells& cells) {
        const bool in = cells.integer(0) != 0;
        ProfitLossTally::BookRow row;
        row.type = in ? TransactionType::income : TransactionType::expense;
        row.subType = in ? TransactionSubType::paymentReceived : TransactionSubType::paymentGiven;
        row.amount = Money::fromPaisas(cells.integer(1));
        const QByteArray notes = plFirstText(textOrNone(cells, 2), textOrNone(cells, 3), kPlExpenseNotes).toUtf8();
        row.notes = QByteArrayView(notes);
        row.at = plMomentAt(cells, 4, 5);
        tally.addBookRow(row);
    });
}

// The expense entries of the range that no row of the book in the range stands for: those whose
// ledger row or cash-book entry of the same id is dated outside it.
void plExpenseEntries(SqliteConnection& c, const QString& businessId, const PlDays& days, ProfitLossTally& tally)
{
    const QByteArray sql =
        "SELECT CAST(ROUND(x.amount * 100) AS INTEGER), x.category, " + plDateMsecs("x.expense_date") + ", " + local_days::isZoned("x.expense_date") +
        " FROM expense_entries x WHERE x.business_id = ? AND coalesce(x._sync_status, '') <> 'pending_delete' AND " + days.on("x.expense_date") +
        " AND (EXISTS (SELECT 1 FROM transactions t WHERE t.id = x.id AND t.business_id = x.business_id AND " + ledger_sums::kListed + " AND NOT " +
        days.on("t.transaction_date") + ") OR (NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = x.id AND t.business_id = x.business_id AND " +
        ledger_sums::kListed + ") AND EXISTS (SELECT 1 FROM cash_entries e WHERE e.id = x.id AND e.business_id = x.business_id AND " +
        ledger_groups::kCashListed + " AND NOT " + days.on("e.entry_date") + ")))";
    c.eachRow(sql, QVariantList{businessId} + days.binds + days.binds + days.binds, [&](const SqliteCells& cells) {
        tally.addExpenseEntry(Money::fromPaisas(cells.integer(0)), textOrNone(cells, 1), plMomentAt(cells, 2, 3));
    });
}

} // namespace

ProfitLossStatement statement(SqliteConnection& c, const QString& businessId, const ReportDateRange& range)
{
    party_text_sql::addTo(c);
    const QDate first = range.start.toLocalTime().date();
    const QDate last = range.end.toLocalTime().date();
    const PlDays days{local_days::binds(first, last.addDays(1))};
    ProfitLossTally tally;
    // One snapshot: a bill saved between two of the reads is in all of them or in none.
    SqliteSavepoint snapshot(c);
    plCountBills(c, businessId, days, tally);
    plLedgerRows(c, businessId, days, tally);
    plCashRows(c, businessId, days, tally);
    plExpenseRows(c, businessId, days, tally);
    plExpenseEntries(c, businessId, days, tally);
    snapshot.release();
    return tally.statement(range);
}

} // namespace tv::profit_loss_rows
