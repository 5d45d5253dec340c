// The one column rule of the ledger: every kind of party, every entry type, own or merged from the
// same person's other book; and the columns of a listed ledger add up to its running balance.
#include "features/ledger/models/ledger_column.h"
#include "features/ledger/services/party_ledger.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::rs;

// Checks the rule that puts a ledger entry under YOU GAVE or YOU GOT, first as a plain table and
// then through a built ledger. The table crosses two party kinds, four entry types and the merged
// flag, sixteen rows in all, and asks the column, the signed amount and the direction of the debt
// for each, so the functions cannot drift apart. The second test gives PartyLedger one person's
// customer and supplier books and adds up the listed columns of both ledgers. Each sum must equal
// the newest running balance, turned to what the person owes the business.
TEST(LedgerColumnTest, EveryKindTypeAndBookHasOneColumn)
{
    using S = TransactionSubType;
    // Short names keep each row of the table on one line.
    constexpr auto gave = LedgerColumn::gave;
    constexpr auto got = LedgerColumn::got;
    struct Row {
        const char* what;
        PartyKind kind;
        S subType;
        bool merged;
        LedgerColumn column;
        // A customer's balance grows with what they owe the shop, a supplier's with what the shop
        // owes them. So a supplier's credit counts +100 and still stands under got.
        qint64 counted; // of Rs 100, in the party's own balance
    };
    const Row rows[] = {
        {"customer: credit given", PartyKind::customer, S::creditEntry, false, gave, 100},
        {"customer: payment given", PartyKind::customer, S::paymentGiven, false, gave, 100},
        {"customer: payment received", PartyKind::customer, S::paymentReceived, false, got, -100},
        {"customer: debit entry", PartyKind::customer, S::debitEntry, false, got, -100},
        {"supplier: credit got", PartyKind::supplier, S::creditEntry, false, got, 100},
        {"supplier: payment given raises what the shop owes", PartyKind::supplier, S::paymentGiven, false, got, 100},
        {"supplier: payment received lowers what the shop owes", PartyKind::supplier, S::paymentReceived, false, gave, -100},
        {"supplier: debit entry", PartyKind::supplier, S::debitEntry, false, gave, -100},
        {"customer, merged supplier credit", PartyKind::customer, S::creditEntry, true, got, -100},
        {"customer, merged supplier payment given", PartyKind::customer, S::paymentGiven, true, got, -100},
        {"customer, merged supplier payment received", PartyKind::customer, S::paymentReceived, true, gave, 100},
        {"customer, merged supplier debit", PartyKind::customer, S::debitEntry, true, gave, 100},
        {"supplier, merged customer credit", PartyKind::supplier, S::creditEntry, true, gave, -100},
        {"supplier, merged customer payment given", PartyKind::supplier, S::paymentGiven, true, gave, -100},
        {"supplier, merged customer payment received", PartyKind::supplier, S::paymentReceived, true, got, 100},
        {"supplier, merged customer debit", PartyKind::supplier, S::debitEntry, true, got, 100},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(ledgerColumn(r.kind, r.subType, r.merged), r.column);
        // countedIn is not told the party kind: an unmerged credit of 100 counts +100 for both
        // kinds, and merging turns it to -100.
        EXPECT_EQ(countedIn(r.subType, rs(100), r.merged), rs(r.counted));
        // The column is where the balance moves: gave raises what the party owes the business.
        EXPECT_EQ(owedToBusiness(r.kind, rs(r.counted)).isPositive(), r.column == gave);
        // The same case once more through a whole row: columnOf has to give what ledgerColumn
        // gives for the loose values.
        LedgerRow row;
        row.transaction.subType = r.subType;
        row.transaction.amount = rs(100);
        row.merged = r.merged;
        EXPECT_EQ(columnOf(r.kind, row), r.column);
    }
    EXPECT_EQ(ledgerColumnText(gave), "YOU GAVE");
    EXPECT_EQ(ledgerColumnText(got), "YOU GOT");
}

TEST(LedgerColumnTest, ListedColumnsAddUpToTheRunningBalanceForMergedEntries)
{
    // Ali is a customer and, by the same phone, a supplier: each ledger shows the other's entries.
    const QString customer = QStringLiteral("c-ali");
    const QString supplier = QStringLiteral("s-ali");
    PartyLedger ledger;
    ledger.setParties(PartyKind::customer, {{customer, "biz", "Ali", "03001234567", {}, {}, false}});
    ledger.setParties(PartyKind::supplier, {{supplier, "biz", "Ali", "03001234567", {}, {}, false}});
    // The entries below set either c or s, never both. The day alone tells their moments apart, as
    // the hour is fixed.
    const auto entry = [](const char* id, qint64 rupees, TransactionSubType sub, std::optional<QString> c, std::optional<QString> s, int day) {
        TransactionModel t;
        t.id = QString::fromLatin1(id);
        t.amount = Money::fromRupees(rupees);
        t.subType = sub;
        t.type = typeOf(sub);
        t.customerId = c;
        t.supplierId = s;
        t.transactionDate = QDateTime(QDate(2026, 3, day), QTime(10, 0));
        return t;
    };
    // In the customer's ledger e1 is gave 1000, while e2, e3 and e4 are got 400, 700 and 300: 1000
    // - 1400 = -400. The supplier's ledger puts each entry in the same column, and its own balance
    // of +400 turns to the same -400.
    ledger.setEntries({entry("e4", 300, TransactionSubType::paymentGiven, {}, supplier, 4),
                       entry("e3", 700, TransactionSubType::creditEntry, {}, supplier, 3),
                       entry("e2", 400, TransactionSubType::paymentReceived, customer, {}, 2),
                       entry("e1", 1000, TransactionSubType::creditEntry, customer, {}, 1)});
    for (const PartyKind kind : {PartyKind::customer, PartyKind::supplier}) {
        SCOPED_TRACE(kind == PartyKind::customer ? "customer ledger" : "supplier ledger");
        const QString id = kind == PartyKind::customer ? customer : supplier;
        const QList<LedgerRow> rows = ledger.runningBalanceOf(kind, id);
        // Stops before first() below could be called on an empty list.
        ASSERT_EQ(rows.size(), 4);
        Money gave, got;
        for (const LedgerRow& row : rows) {
            (columnOf(kind, row) == LedgerColumn::gave ? gave : got) += row.transaction.amount;
            // An entry is merged when it lacks the id of the kind being viewed: e3 has no
            // customer, so it is merged for the customer and own for the supplier.
            EXPECT_EQ(row.merged, (kind == PartyKind::customer) != row.transaction.customerId.has_value()) << row.transaction.id.toStdString();
        }
        // The first row is the newest, so its running balance already holds all four entries.
        EXPECT_EQ(owedToBusiness(kind, rows.first().runningBalance), gave - got);
    }
}

} // namespace
} // namespace tv
