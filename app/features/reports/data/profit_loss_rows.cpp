#include "profit_loss_rows.h"

#include "core/offline/local_days.h"
#include "core/offline/sqlite_connection.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/expenses/data/expense_book_rows.h"
#include "features/ledger/data/ledger_groups.h"
#include "features/ledger/data/ledger_sums.h"
#include "features/ledger/data/party_text_sql.h"
#include "features/reports/data/byte_arena.h"
#include "features/reports/data/profit_loss_tally.h"

#include <QtCore/QSet>

#include <sqlite3.h>

#include <cmath>
#include <string>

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

// The stored kinds by the record's reading rule; the exact texts the application writes are
// taken without making a text of them.
TransactionType plTypeOf(const SqliteCells& cells, int i)
{
    const QByteArrayView text = cells.kind(i) == SqliteCells::Kind::null ? QByteArrayView() : cells.bytes(i);
    if (text == "credit")
        return TransactionType::credit;
    if (text == "debit")
        return TransactionType::debit;
    if (text == "income")
        return TransactionType::income;
    if (text == "expense")
        return TransactionType::expense;
    return typeFromText(QString::fromUtf8(text)).value_or(TransactionType::credit);
}

TransactionSubType plSubTypeOf(const SqliteCells& cells, int i, TransactionType type)
{
    const QByteArrayView text = cells.kind(i) == SqliteCells::Kind::null ? QByteArrayView() : cells.bytes(i);
    if (text == "credit_entry")
        return TransactionSubType::creditEntry;
    if (text == "payment_received")
        return TransactionSubType::paymentReceived;
    if (text == "debit_entry")
        return TransactionSubType::debitEntry;
    if (text == "payment_given")
        return TransactionSubType::paymentGiven;
    return subTypeFromText(QString::fromUtf8(text)).value_or(defaultSubType(type));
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
    QDate first, end;
    QVariantList binds;
    QByteArray on(const QByteArray& column) const { return local_days::spanning(column); }
};

// Up to this many bills, their lines are looked up bill by bill; past it, every line is read in
// the order it is stored and kept when its bill was counted, which costs one pass over the lines
// instead of two index searches per line.
constexpr qsizetype kPlLinesByBill = 4'000;

// Whether a party column names a party, in SQL: a blank id names none. GLOB looks for one
// character that is no blank without making a trimmed copy of every id.
QByteArray plHasParty(const QByteArray& column)
{
    return "(coalesce(" + column + ", '') GLOB '*[^ \t\n\v\f\r]*')";
}

// The same rule the other way round, as the ledger's index of the rows without a party states it
// (idx_transactions_partyless), so that the index finds them.
QByteArray plNoParty(const QByteArray& column)
{
    return "trim(coalesce(" + column + ", ''), " + QByteArray(ledger_sums::kBlanks) + ") = ''";
}

// Goods given or taken on credit, by the entry's own kind as the record reads it (a row without
// one takes its type's): a payment given to a party is stored with the type "credit" too, and is
// no sale or purchase. The exact text the application writes is taken first.
QByteArray plOnCredit()
{
    using namespace ledger_sums;
    return "(t.sub_type = 'credit_entry' OR (NOT coalesce(t.sub_type, '') IN ('credit_entry', 'payment_received', 'debit_entry', 'payment_given') AND " +
           QByteArray(kSubType) + " = 'credit_entry'))";
}

// What a read under way on this thread lends its SQL functions: the counted bills' numbers and
// ids, and the products' purchase prices in paisas.
struct PlReadState {
    const BillNumberMentions* numbers = nullptr;
    QSet<QByteArrayView> bills;
    QHash<QByteArrayView, qint64> prices;
    // A bill's lines are stored together: the bill of the line before and whether it was
    // counted, so its next lines skip the search.
    mutable std::string lastBill;
    mutable bool lastBillCounted = false;
    mutable bool lastBillKnown = false;
};
thread_local const PlReadState* plReadOfThread = nullptr;

QByteArrayView plTextArg(sqlite3_value* v)
{
    const unsigned char* text = sqlite3_value_text(v);
    return text ? QByteArrayView(reinterpret_cast<const char*>(text), sqlite3_value_bytes(v)) : QByteArrayView();
}

// tv_pl_names_bill(notes): 1 when the notes name a counted bill.
void plNamesBill(sqlite3_context* ctx, int, sqlite3_value** args)
{
    const PlReadState* read = plReadOfThread;
    const QByteArrayView notes = plTextArg(args[0]);
    sqlite3_result_int(ctx, read && read->numbers && !notes.isEmpty() && read->numbers->mentionedIn(notes) ? 1 : 0);
}

// tv_pl_counted_bill(bill): 1 when the statement counted the bill of that id.
void plCountedBill(sqlite3_context* ctx, int, sqlite3_value** args)
{
    const PlReadState* read = plReadOfThread;
    sqlite3_result_int(ctx, read && sqlite3_value_type(args[0]) != SQLITE_NULL && read->bills.contains(plTextArg(args[0])) ? 1 : 0);
}

// tv_pl_line_cost(bill, product, quantity): the line's cost in paisas when its bill was counted
// and its product is known, else NULL.
void plLineCost(sqlite3_context* ctx, int, sqlite3_value** args)
{
    const PlReadState* read = plReadOfThread;
    if (!read) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArrayView bill = plTextArg(args[0]);
    if (!read->lastBillKnown || QByteArrayView(read->lastBill.data(), qsizetype(read->lastBill.size())) != bill) {
        read->lastBill.assign(bill.data(), size_t(bill.size()));
        read->lastBillCounted = read->bills.contains(bill);
        read->lastBillKnown = true;
    }
    if (!read->lastBillCounted) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto known = read->prices.constFind(plTextArg(args[1]));
    if (known == read->prices.constEnd()) {
        sqlite3_result_null(ctx);
        return;
    }
    // Most quantities are whole: those are an exact product, without reading the double as the
    // decimal it prints as.
    const double quantity = sqlite3_value_double(args[2]);
    const bool whole = quantity == std::trunc(quantity) && std::fabs(quantity) < 1e15;
    const Money price = Money::fromPaisas(*known);
    sqlite3_result_int64(ctx, (whole ? price * qint64(quantity) : price.times(quantity)).paisas());
}

// The functions stay on the connection; the state they read is the read's under way on this
// thread while this lives, none outside one.
class PlFunctionsLent {
public:
    PlFunctionsLent(SqliteConnection& c, const PlReadState& state)
    {
        if (c.scalar("SELECT count(*) FROM pragma_function_list WHERE name = 'tv_pl_counted_bill'").toInt() == 0
            && (sqlite3_create_function_v2(c.raw(), "tv_pl_names_bill", 1, SQLITE_UTF8, nullptr, plNamesBill, nullptr, nullptr, nullptr) != SQLITE_OK
                || sqlite3_create_function_v2(c.raw(), "tv_pl_line_cost", 3, SQLITE_UTF8, nullptr, plLineCost, nullptr, nullptr, nullptr) != SQLITE_OK
                || sqlite3_create_function_v2(c.raw(), "tv_pl_counted_bill", 1, SQLITE_UTF8, nullptr, plCountedBill, nullptr, nullptr, nullptr) != SQLITE_OK))
            throw SqliteError(std::string("profit and loss functions: ") + sqlite3_errmsg(c.raw()));
        plReadOfThread = &state;
    }
    ~PlFunctionsLent() { plReadOfThread = nullptr; }
    PlFunctionsLent(const PlFunctionsLent&) = delete;
    PlFunctionsLent& operator=(const PlFunctionsLent&) = delete;
};

// " NOT INDEXED" when the range holds every dated row of the business's table (its dates in the
// column, which an index on business and date finds): then the rows are read in storage order,
// where through the date index each would be a lookup of its own.
QByteArray plWholeBookScan(SqliteConnection& c, const QByteArray& table, const QByteArray& column, const QString& businessId, const PlDays& days)
{
    QByteArray scan;
    // Each bound on its own, so each is one step down the date index rather than a walk along it.
    const QByteArray bounds = "SELECT (SELECT min(" + column + ") FROM " + table + " WHERE business_id = ?1), (SELECT max(" + column + ") FROM " + table +
                              " WHERE business_id = ?1)";
    c.eachRow(bounds, {businessId}, [&](const SqliteCells& cells) {
        const std::optional<QString> oldest = cells.text(0);
        const std::optional<QString> newest = cells.text(1);
        if (oldest && newest && *oldest >= days.first.addDays(-1).toString(Qt::ISODate) && *newest < days.end.addDays(1).toString(Qt::ISODate))
            scan = " NOT INDEXED";
    });
    return scan;
}

void plCountBills(SqliteConnection& c, const QString& businessId, const PlDays& days, ProfitLossTally& tally, PlReadState& state,
                  ByteArena& keys)
{
    // Sold means paid, exactly as the bill says it; returns and credit bills are other states.
    const QByteArray counted = "i.business_id = ? AND " + QByteArray(kPlLiveBill) + " AND i.status = 'paid' AND " + days.on("i.created_at");
    const QVariantList binds = QVariantList{businessId} + days.binds;
    // Room for the bills the index holds for those days, so a year's bills fill the sets without
    // growing them: an upper bound read from the index alone.
    const qsizetype room = c.scalar("SELECT count(*) FROM invoices WHERE business_id = ? AND status = 'paid' AND created_at >= ? AND created_at < ?",
                                    {businessId, days.binds.value(0), days.binds.value(1)})
                               .toLongLong();
    state.bills.reserve(room);
    tally.reserveBills(room);
    const QByteArray scan = plWholeBookScan(c, "invoices", "created_at", businessId, days);
    c.eachRow("SELECT i.id, i.invoice_number, CAST(ROUND(i.total_amount * 100) AS INTEGER) FROM invoices i" + scan + " WHERE " + counted, binds,
              [&](const SqliteCells& cells) {
                  state.bills.insert(keys.keep(cells.bytes(0)));
                  tally.countBill(cells.bytes(1), Money::fromPaisas(cells.integer(2)));
              });
    // A line costs its product's purchase price times its quantity; a line whose product is gone
    // costs nothing.
    constexpr char live[] = "coalesce(l._sync_status, '') <> 'pending_delete' AND l.product_id IS NOT NULL";
    QVariant cost;
    if (state.bills.size() <= kPlLinesByBill) {
        cost = c.scalar("SELECT coalesce(sum(CAST(ROUND(CAST(ROUND(p.purchase_price * 100) AS INTEGER) * l.quantity) AS INTEGER)), 0) FROM invoices i "
                        "JOIN invoice_items l ON l.invoice_id = i.id AND " + QByteArray(live) + " JOIN products p ON p.id = l.product_id AND "
                        "p.business_id = i.business_id AND coalesce(p._sync_status, '') <> 'pending_delete' WHERE " + counted,
                        binds);
    } else {
        c.eachRow("SELECT id, CAST(ROUND(coalesce(purchase_price, 0) * 100) AS INTEGER) FROM products WHERE business_id = ? AND "
                  "coalesce(_sync_status, '') <> 'pending_delete'",
                  {businessId}, [&](const SqliteCells& cells) { state.prices.insert(keys.keep(cells.bytes(0)), cells.integer(1)); });
        cost = c.scalar(QByteArray("SELECT coalesce(sum(tv_pl_line_cost(l.invoice_id, l.product_id, l.quantity)), 0) FROM invoice_items l WHERE ") + live);
    }
    tally.addCost(Money::fromPaisas(cost.toLongLong()));
}

// The bill whose sale posted the row under the alias, through the voucher the row was booked by:
// a counted bill's cash receipt is that sale again, whatever its notes say.
QByteArray plPostedBy(const char* alias)
{
    const QByteArray a(alias);
    return "(CASE WHEN " + a + ".voucher_id IS NOT NULL THEN (SELECT v.invoice_id FROM vouchers v WHERE v.id = " + a + ".voucher_id AND v.business_id = " +
           a + ".business_id) END)";
}

// Whether the row under the alias was not posted by a counted bill's sale; a row booked by no
// voucher never was, and needs no look-up.
QByteArray plNotPostedByCounted(const char* alias)
{
    return "(" + QByteArray(alias) + ".voucher_id IS NULL OR NOT tv_pl_counted_bill(" + plPostedBy(alias) + "))";
}

// The party ledger's rows, each with the party the combined book gives it: its own columns, else
// its tag's, else its cash-book mirror's.
void plLedgerRows(SqliteConnection& c, const QString& businessId, const PlDays& days, ProfitLossTally& tally)
{
    using namespace ledger_sums;
    const QByteArray scan = plWholeBookScan(c, "transactions", "transaction_date", businessId, days);
    // Goods on credit are half a usual book: that test comes first, the dates only for those rows.
    const QByteArray rows = " FROM transactions t" + scan + " WHERE t.business_id = ? AND " + plOnCredit() + " AND " + QByteArray(kListed) + " AND " +
                            days.on("t.transaction_date");
    const QVariantList binds = QVariantList{businessId} + days.binds;
    // The rows of a named party, most of a big book, summed where they lie: goods on credit to a
    // customer are sales, from a supplier purchases, unless the notes name a bill counted already.
    // A row without a party is in neither sum.
    const QByteArray customer = plHasParty("t.customer_id");
    c.eachRow("SELECT coalesce(sum(CASE WHEN " + customer + " THEN " + kPaisas + " END), 0), coalesce(sum(CASE WHEN " + customer + " THEN NULL WHEN " +
                  plHasParty("t.supplier_id") + " THEN " + kPaisas + " END), 0)" + rows + " AND NOT tv_pl_names_bill(t.notes) AND " + plNotPostedByCounted("t"),
              binds, [&](const SqliteCells& cells) { tally.addPartySums(Money::fromPaisas(cells.integer(0)), Money::fromPaisas(cells.integer(1))); });

    // The others, row by row, found by their own index (few in any book): their party comes from
    // a tag or a cash-book mirror, and what they are from their kind and notes.
    const QByteArray sql = "SELECT t.type, t.sub_type, " + QByteArray(kPaisas) + ", t.notes, coalesce(" + ledger_groups::tagOf("t.notes") + ", " +
                           ledger_groups::tagOf("t.description") + "), m.party_type, m.party_id, " + plDateMsecs("t.transaction_date") + ", " +
                           local_days::isZoned("t.transaction_date") + ", tv_pl_counted_bill(" + plPostedBy("t") + ")" +
                           " FROM transactions t LEFT JOIN cash_entries m ON m.id = t.id AND m.business_id = t.business_id AND "
                           "coalesce(m._sync_status, '') <> 'pending_delete' AND m.direction IN ('cash_in', 'cash_out') WHERE t.business_id = ? AND " +
                           kListed + " AND " + days.on("t.transaction_date") + " AND " + plNoParty("t.customer_id") + " AND " +
                           plNoParty("t.supplier_id");
    c.eachRow(sql, binds, [&](const SqliteCells& cells) {
        if (cells.integer(9) != 0)
            return;
        ProfitLossTally::BookRow row;
        row.party = plPartyOf(ledger_groups::ledgerParty(std::nullopt, std::nullopt, ledger_groups::tagAt(cells, 4), textOrNone(cells, 5),
                                                         textOrNone(cells, 6)));
        row.type = plTypeOf(cells, 0);
        row.subType = plSubTypeOf(cells, 1, row.type);
        if (!ProfitLossTally::mayCount(row.party, row.type, row.subType))
            return;
        row.amount = Money::fromPaisas(cells.integer(2));
        row.notes = plBytesOrNone(cells, 3);
        row.at = plMomentAt(cells, 7, 8);
        tally.addBookRow(row);
    });
}

// The cash book's own entries (those no ledger row mirrors), with the party the cash book
// resolves for them: money in from a customer is a payment, money out to one a credit, and so on.
void plCashRows(SqliteConnection& c, const QString& businessId, const PlDays& days, ProfitLossTally& tally)
{
    const QByteArray sql = "SELECT e.party_type, e.party_id, e.description, e.category, e.direction = 'cash_in', CAST(ROUND(e.amount * 100) AS INTEGER), " +
                           plDateMsecs("e.entry_date") + ", " + local_days::isZoned("e.entry_date") + " FROM cash_entries e WHERE e.business_id = ? AND " +
                           plNotPostedByCounted("e") + " AND " +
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
        if (const std::optional<QString> category = textOrNone(cells, 3); category && !category->trimmed().isEmpty())
            row.category = category->trimmed();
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
    const PlDays days{first, last.addDays(1), local_days::spanningBinds(first, last.addDays(1))};
    ProfitLossTally tally;
    PlReadState state;
    state.numbers = &tally.countedNumbers();
    ByteArena keys;
    const PlFunctionsLent lent(c, state);
    // One snapshot: a bill saved between two of the reads is in all of them or in none.
    SqliteSavepoint snapshot(c);
    plCountBills(c, businessId, days, tally, state, keys);
    plLedgerRows(c, businessId, days, tally);
    plCashRows(c, businessId, days, tally);
    plExpenseRows(c, businessId, days, tally);
    plExpenseEntries(c, businessId, days, tally);
    snapshot.release();
    return tally.statement(range);
}

} // namespace tv::profit_loss_rows
