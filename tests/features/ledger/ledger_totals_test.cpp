// Dashboard and report figures: what counts as money in, which day an entry falls on, where each
// period starts, and each movement counted once.
#include "features/cashbook/models/cash_entry_model.h"
#include "features/expenses/models/expense_entry_model.h"
#include "features/ledger/services/combined_entry_list.h"
#include "features/ledger/services/ledger_totals.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv::ledger_totals_test {
namespace {

using test::rs;

// A Sunday afternoon.
const QDateTime kNow(QDate(2026, 3, 15), QTime(15, 0));

TransactionModel entry(const QString& id, qint64 rupees, TransactionSubType sub, QDateTime date, std::optional<QString> notes = {})
{
    TransactionModel t;
    t.id = id;
    t.amount = rs(rupees);
    t.subType = sub;
    t.type = typeOf(sub);
    t.notes = notes;
    t.transactionDate = date;
    t.createdAt = date;
    return t;
}

CashEntryModel cash(const QString& id, qint64 rupees, CashDirection dir, QDateTime date, std::optional<QString> partyType = {},
                    std::optional<QString> partyId = {})
{
    CashEntryModel c;
    c.id = id;
    c.direction = dir;
    c.amount = rs(rupees);
    c.partyType = partyType;
    c.partyId = partyId;
    c.entryDate = date;
    c.createdAt = date;
    return c;
}

TEST(LedgerTotalsTest, DashboardFiguresOfTodayAndOfAllTime)
{
    const QDateTime today = kNow.addSecs(-3600);
    const QDateTime yesterday = kNow.addDays(-1);
    const auto of = [](TransactionModel t, std::optional<QString> customer, std::optional<QString> supplier) {
        t.customerId = std::move(customer);
        t.supplierId = std::move(supplier);
        return t;
    };
    const QList<TransactionModel> ledger{
        entry("got", 200, TransactionSubType::paymentReceived, today),
        // Goods on credit are no money in.
        entry("gave", 300, TransactionSubType::creditEntry, today),
        entry("debit", 40, TransactionSubType::debitEntry, today),
        // Paid out today without a party, or to a supplier: no money given back.
        entry("paid", 70, TransactionSubType::paymentGiven, today),
        of(entry("supplier-paid", 90, TransactionSubType::paymentGiven, today), {}, "s1"),
        // Money handed back to a customer today comes off what came in.
        of(entry("refund", 30, TransactionSubType::paymentGiven, today), "c1", {}),
        entry("old", 1000, TransactionSubType::paymentReceived, yesterday),
        // Words in the notes do not make money come in.
        entry("words", 55, TransactionSubType::creditEntry, yesterday, "Payment Received (Cash In)"),
    };
    // A cash-book entry of a customer shows as a payment received, as the combined list has it;
    // cash paid out to a customer yesterday is money given back, of another day.
    const QList<CashEntryModel> cashBook{cash("till", 25, CashDirection::cashIn, today, "customer", "c1"),
                                         cash("out", 15, CashDirection::cashOut, today),
                                         cash("back", 20, CashDirection::cashOut, yesterday, "customer", "c1")};
    const QList<LedgerParty> customers{{"c1", "biz", "Ali", {}, {}, {}, false}};
    CombinedEntryList list;
    list.rebuild({&ledger, &cashBook, nullptr, &customers, nullptr, {}});

    const DashboardStats s = ledger_totals::dashboard(list.entries(), {}, {rs(1200), rs(300)}, {rs(50), rs(80)}, kNow);
    EXPECT_EQ(s.todayDebit, rs(40 + 15));
    EXPECT_EQ(s.totalCashIn, rs(200 + 1000 + 25 - 30 - 20)) << "payments received and cash that came in, of any date, net of refunds";
    EXPECT_EQ(s.totalToGet, rs(1250));
    EXPECT_EQ(s.totalToGive, rs(380));
}

// The day's collection is what the cash book took in today, till and banks, whoever brought it,
// less the money given back to customers out of it today; the entry types behind the money in do
// not matter.
TEST(LedgerTotalsTest, TodayCollectionIsWhatTheCashBookTookInTodayLessRefunds)
{
    const QDateTime today = kNow.addSecs(-3600);
    const QDateTime yesterday = kNow.addDays(-1);
    const auto ofAli = [](TransactionModel t) {
        t.customerId = "c1";
        return t;
    };
    // The ledger entries behind the cash paid out to Ali: a refund, and credit handed over in cash.
    const QList<TransactionModel> combined{ofAli(entry("refund", 30, TransactionSubType::paymentGiven, today)),
                                           ofAli(entry("lent", 40, TransactionSubType::creditEntry, today)),
                                           ofAli(entry("refund yesterday", 20, TransactionSubType::paymentGiven, yesterday))};
    const QList<CashEntryModel> cashView{
        cash("customer", 200, CashDirection::cashIn, today, "customer", "c1"),
        cash("walk-in", 25, CashDirection::cashIn, today),
        // Money a supplier handed back is money in, though his ledger calls it a credit entry.
        cash("supplier", 90, CashDirection::cashIn, today, "supplier", "s1"),
        cash("into the bank", 50, CashDirection::cashIn, today, "bank", "b1"),
        cash("refund", 30, CashDirection::cashOut, today, "customer", "c1"),
        cash("lent", 40, CashDirection::cashOut, today, "customer", "c1"),
        // Paid out for the shop or to a supplier: no money given back.
        cash("expense", 15, CashDirection::cashOut, today),
        cash("supplier paid", 60, CashDirection::cashOut, today, "supplier", "s1"),
        cash("yesterday", 1000, CashDirection::cashIn, yesterday, "customer", "c1"),
        cash("refund yesterday", 20, CashDirection::cashOut, yesterday, "customer", "c1"),
    };
    EXPECT_EQ(ledger_totals::dashboard(combined, cashView, {}, {}, kNow).todayReceived, rs(200 + 25 + 90 + 50 - 30));
}

TEST(LedgerTotalsTest, PeriodsStartAtTheirFirstDay)
{
    struct Row {
        ReportPeriod period;
        QDate today;
        QDate start;
    };
    const Row rows[] = {
        {ReportPeriod::daily, QDate(2026, 3, 15), QDate(2026, 3, 15)},
        {ReportPeriod::weekly, QDate(2026, 3, 15), QDate(2026, 3, 9)}, // a Sunday: the Monday six days before
        {ReportPeriod::weekly, QDate(2026, 3, 9), QDate(2026, 3, 9)},  // a Monday: itself
        {ReportPeriod::monthly, QDate(2026, 3, 15), QDate(2026, 3, 1)},
        {ReportPeriod::yearly, QDate(2026, 3, 15), QDate(2026, 1, 1)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ledger_totals::periodStart(row.period, row.today), row.start) << int(row.period) << " " << row.today.toString().toStdString();
}

TEST(LedgerTotalsTest, ReportTotalsCountEachMovementOnceByItsEntryType)
{
    const QDateTime tomorrow = kNow.addDays(1);
    const QDateTime monday = QDateTime(QDate(2026, 3, 9), QTime(9, 0));
    const QDateTime lastMonth = QDateTime(QDate(2026, 2, 20), QTime(9, 0));
    // The store holds "twice" twice: both count; its cash mirror does not.
    const QList<TransactionModel> ledger{entry("twice", 100, TransactionSubType::creditEntry, kNow),
                                         entry("twice", 100, TransactionSubType::creditEntry, kNow),
                                         entry("ahead", 7, TransactionSubType::paymentReceived, tomorrow),
                                         entry("monday", 30, TransactionSubType::debitEntry, monday),
                                         entry("feb", 500, TransactionSubType::paymentGiven, lastMonth)};
    const QList<CashEntryModel> cashBook{cash("twice", 100, CashDirection::cashOut, kNow, "customer", "c1"),
                                         // Cash out is a debit whoever the party is.
                                         cash("supplier-out", 60, CashDirection::cashOut, kNow, "supplier", "s1"),
                                         cash("in", 20, CashDirection::cashIn, monday), cash("deleted", 999, CashDirection::cashIn, kNow)};
    ExpenseEntryModel rent;
    rent.id = "rent";
    rent.amount = rs(45);
    rent.category = "Rent";
    rent.expenseDate = kNow;
    const auto deleted = [](const QString& id) { return id == u"deleted"; };

    struct Row {
        ReportPeriod period;
        qint64 received, credit, debit, given;
        int entries;
    };
    const Row rows[] = {
        {ReportPeriod::daily, 7, 200, 60, 45, 5},
        {ReportPeriod::weekly, 7 + 20, 200, 60 + 30, 45, 7},
        {ReportPeriod::monthly, 7 + 20, 200, 60 + 30, 45, 7},
        {ReportPeriod::yearly, 7 + 20, 200, 60 + 30, 45 + 500, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.period));
        const ReportStats s = ledger_totals::report(row.period, ledger, cashBook, {rent}, deleted, kNow);
        EXPECT_EQ(s.totalReceived, rs(row.received));
        EXPECT_EQ(s.totalCredit, rs(row.credit));
        EXPECT_EQ(s.totalDebit, rs(row.debit));
        EXPECT_EQ(s.totalGiven, rs(row.given));
        ASSERT_EQ(s.entries.size(), row.entries);
        EXPECT_EQ(s.entries.first().id, "ahead") << "tomorrow's entry is in every period, newest first";
        for (int i = 1; i < s.entries.size(); ++i)
            EXPECT_GE(s.entries[i - 1].transactionDate, s.entries[i].transactionDate);
    }
    const ReportStats day = ledger_totals::report(ReportPeriod::daily, ledger, cashBook, {rent}, deleted, kNow);
    const auto supplierOut = std::find_if(day.entries.begin(), day.entries.end(), [](const TransactionModel& t) { return t.id == "supplier-out"; });
    ASSERT_NE(supplierOut, day.entries.end());
    EXPECT_EQ(supplierOut->supplierId, "s1");
    EXPECT_EQ(supplierOut->type, TransactionType::expense);
    const auto expense = std::find_if(day.entries.begin(), day.entries.end(), [](const TransactionModel& t) { return t.id == "rent"; });
    EXPECT_EQ(expense->notes, "Rent");
    EXPECT_EQ(expense->createdAt, std::nullopt) << "an expense without a creation time keeps none here";
}

TEST(LedgerTotalsTest, CustomerTotalsCountListedThenReferredCustomers)
{
    const QDateTime d(QDate(2026, 3, 1), QTime(9, 0));
    auto of = [&](const QString& id, qint64 rupees, TransactionSubType sub, const QString& customer) {
        TransactionModel t = entry(id, rupees, sub, d);
        t.customerId = customer;
        return t;
    };
    LedgerParty archivedQuiet{"arch-1", "biz", "Old One", {}, rs(400), {}, true};
    LedgerParty archivedActive{"arch-2", "biz", "Old Two", {}, rs(400), {}, true};
    PartyLedger ledger;
    ledger.setParties(PartyKind::customer, {{"owes", "biz", "A", {}, {}, {}, false}, {"owed", "biz", "B", {}, {}, {}, false},
                                            {"even", "biz", "C", {}, {}, {}, false}, archivedQuiet, archivedActive});
    ledger.setEntries({of("1", 1200, TransactionSubType::creditEntry, "owes"), of("2", 300, TransactionSubType::paymentReceived, "owed"),
                       of("3", 50, TransactionSubType::creditEntry, "even"), of("4", 50, TransactionSubType::debitEntry, "even"),
                       of("5", 10, TransactionSubType::creditEntry, "arch-2"), of("6", 5, TransactionSubType::creditEntry, "gone")});
    // The quiet archived customer's cached 400 is not counted; the active one's entry and the
    // entry of a customer no longer listed are.
    EXPECT_EQ(ledger.netBalance(PartyKind::customer), (NetLedgerBalance{rs(1200 + 10 + 5), rs(300)}));
}

} // namespace
} // namespace tv::ledger_totals_test
