// The voucher a typed entry is booked by, from the entry's rows as the cash book and the ledger
// read them: each shape of entry the ledger, the cash book and the bank entry write, with the
// lines it must book (account, debit, credit) and none for what books nothing.
#include "features/ledger/services/entry_voucher.h"

#include "features/vouchers/services/double_entry_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace tv::entry_voucher_cases {
namespace {

using Line = std::tuple<QString, qint64, qint64>; // account, debit and credit in rupees

// The party ids double as account ids: a case expects its lines on kAli, kMetro or kHbl directly,
// beside kCash and the named accounts.
const QString kAli = QStringLiteral("c-ali"), kMetro = QStringLiteral("s-metro"), kHbl = QStringLiteral("b-hbl");
const QString kCash = VoucherModel::kCashInHand;

// Each ledger row has the same id, amount and date, so cases differ only in sub type, method and
// party. The type is derived from the sub type, so the two cannot disagree. Customer and supplier
// have the same C++ type, so swapping them still compiles: check their order in a new case.
TransactionModel ledger(TransactionSubType sub, LedgerPaymentMethod method, std::optional<QString> customer, std::optional<QString> supplier)
{
    TransactionModel t;
    t.id = QStringLiteral("e1");
    t.businessId = QStringLiteral("b1");
    t.amount = Money::fromPaisas(50000);
    t.subType = sub;
    t.type = typeOf(sub);
    t.paymentMethod = method;
    t.customerId = customer;
    t.supplierId = supplier;
    t.transactionDate = QDateTime(QDate(2026, 12, 18), QTime(10, 0));
    return t;
}

// Shares its id, amount and date with ledger(), which is what lets a row from here stand as the
// cash copy of one from there. Party type and id go together, and the category matters where
// neither names a customer or supplier.
CashEntryModel cash(CashDirection direction, std::optional<QString> partyType, std::optional<QString> partyId, QString category = {})
{
    CashEntryModel c;
    c.id = QStringLiteral("e1");
    c.businessId = QStringLiteral("b1");
    c.amount = Money::fromPaisas(50000);
    c.direction = direction;
    c.partyType = partyType;
    c.partyId = partyId;
    c.category = category;
    c.entryDate = QDateTime(QDate(2026, 12, 18), QTime(10, 0));
    return c;
}

// Reduces a voucher to what the table states. Integer division turns 50000 paisas into 500 and
// drops any remainder, so amounts in the cases must be whole rupees.
QList<Line> linesOf(const VoucherModel& v)
{
    QList<Line> out;
    for (const VoucherEntryModel& e : v.entries)
        out.append({e.accountId, e.debit.paisas() / 100, e.credit.paisas() / 100});
    // Tuples compare by account first, then debit, then credit, which gives both sides of the
    // comparison one order.
    std::sort(out.begin(), out.end());
    return out;
}

// Takes its list by value, so the case's own lines stay as written.
QList<Line> sorted(QList<Line> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The rows hold the ledger row first and the cash row second; the third member stays empty
// throughout. The name is printed when a check fails.
struct Case {
    const char* name;
    entry_voucher::EntryRows rows;
    QList<Line> lines;
};

TEST(EntryVoucherTest, BooksEachShapeOfEntryAsItsBooksShowIt)
{
    namespace acc = voucher_accounts;
    using Sub = TransactionSubType;
    using Method = LedgerPaymentMethod;
    const auto withCopy = [](const TransactionModel& t, CashDirection d, std::optional<QString> type, std::optional<QString> id) {
        CashEntryModel c = cash(d, type, id);
        return entry_voucher::EntryRows{t, c, {}};
    };
    // Without a customer or supplier, the category picks the account facing the money: "Sales"
    // gives sales revenue, "Rent" other income. A bank-method ledger row without a cash row stands
    // for goods, while the same method with a bank copy moves money on kHbl. A cash-method row
    // books through kCash even with no copy.
    const QList<Case> cases{
        {"cash sale typed into the cash book", {{}, cash(CashDirection::cashIn, {}, {}, "Sales"), {}}, {{kCash, 500, 0}, {acc::kSalesRevenue, 0, 500}}},
        {"other money in", {{}, cash(CashDirection::cashIn, {}, {}, "Rent"), {}}, {{kCash, 500, 0}, {acc::kOtherIncome, 0, 500}}},
        {"an expense paid in cash", {{}, cash(CashDirection::cashOut, {}, {}, "Expense"), {}}, {{kCash, 0, 500}, {acc::kGeneralExpense, 500, 0}}},
        {"money into the bank", {{}, cash(CashDirection::cashIn, CashEntryModel::kBank, kHbl, "Sales"), {}}, {{kHbl, 500, 0}, {acc::kSalesRevenue, 0, 500}}},
        {"a customer pays in cash (cash book)", {{}, cash(CashDirection::cashIn, CashEntryModel::kCustomer, kAli), {}}, {{kCash, 500, 0}, {kAli, 0, 500}}},
        {"a supplier is paid in cash (cash book)", {{}, cash(CashDirection::cashOut, CashEntryModel::kSupplier, kMetro), {}}, {{kCash, 0, 500}, {kMetro, 500, 0}}},
        {"a customer pays into the bank", withCopy(ledger(Sub::paymentReceived, Method::bank, kAli, {}), CashDirection::cashIn, CashEntryModel::kBank, kHbl),
         {{kHbl, 500, 0}, {kAli, 0, 500}}},
        {"a customer's payment in the ledger, with its cash copy",
         withCopy(ledger(Sub::paymentReceived, Method::cash, kAli, {}), CashDirection::cashIn, CashEntryModel::kCustomer, kAli), {{kCash, 500, 0}, {kAli, 0, 500}}},
        {"goods on credit to a customer, by bank (no money)", {ledger(Sub::creditEntry, Method::bank, kAli, {}), {}, {}}, {{kAli, 500, 0}, {acc::kSalesRevenue, 0, 500}}},
        {"goods back from a customer (no money)", {ledger(Sub::debitEntry, Method::bank, kAli, {}), {}, {}}, {{kAli, 0, 500}, {acc::kSalesReturns, 500, 0}}},
        {"goods on credit from a supplier (no money)", {ledger(Sub::creditEntry, Method::bank, {}, kMetro), {}, {}}, {{kMetro, 0, 500}, {acc::kPurchases, 500, 0}}},
        {"goods back to a supplier (no money)", {ledger(Sub::debitEntry, Method::bank, {}, kMetro), {}, {}}, {{kMetro, 500, 0}, {acc::kPurchaseReturns, 0, 500}}},
        {"a supplier paid in the ledger, an entry of old without its cash copy", {ledger(Sub::debitEntry, Method::cash, {}, kMetro), {}, {}},
         {{kCash, 0, 500}, {kMetro, 500, 0}}},
    };
    for (const Case& c : cases) {
        // The optional must be asserted before it is dereferenced below; a case without a voucher
        // ends the test there, leaving later cases unrun.
        const std::optional<VoucherModel> v = entry_voucher::of(c.rows);
        ASSERT_TRUE(v.has_value()) << c.name;
        EXPECT_EQ(linesOf(*v), sorted(c.lines)) << c.name;
        EXPECT_EQ(v->entryId, QStringLiteral("e1")) << c.name;
        EXPECT_TRUE(v->isApproved()) << c.name;
        // Compared in paisas, unlike the lines, and equal to one side of the voucher rather than
        // debit and credit added.
        EXPECT_EQ(v->totalAmount, Money::fromPaisas(50000)) << c.name;
        EXPECT_EQ(v->voucherDate, QDateTime(QDate(2026, 12, 18), QTime(10, 0))) << c.name;
    }
}

TEST(EntryVoucherTest, AnOpeningBalanceOrNothingMovedBooksNoVoucher)
{
    // Apart from the flag, this is the row of the credit sale to a customer that books 500 in the
    // table, so the flag alone accounts for the missing voucher.
    TransactionModel opening = ledger(TransactionSubType::creditEntry, LedgerPaymentMethod::bank, kAli, {});
    opening.isOpeningBalance = true;
    EXPECT_FALSE(entry_voucher::of({opening, {}, {}}));
    // A ledger entry of no party that never passed the till moved nothing the books hold.
    EXPECT_FALSE(entry_voucher::of({ledger(TransactionSubType::creditEntry, LedgerPaymentMethod::bank, {}, {}), {}, {}}));
    // No row at all gives an empty result too.
    EXPECT_FALSE(entry_voucher::of({}));
}

TEST(EntryVoucherTest, AVoucherBooksTheSameWhateverItsLinesOrderOrIds)
{
    const entry_voucher::EntryRows rows{{}, cash(CashDirection::cashIn, CashEntryModel::kCustomer, kAli), {}};
    VoucherModel stored = *entry_voucher::of(rows);
    // The two lines, cash debit and customer credit, change places, so a comparison by position
    // would fail.
    std::reverse(stored.entries.begin(), stored.entries.end());
    EXPECT_TRUE(entry_voucher::booksTheSame(stored, *entry_voucher::of(rows)));

    // Each variation starts from a fresh copy of the rows and changes one field, so a difference
    // can come only from that field. Here 600 rupees stand against 500.
    entry_voucher::EntryRows more = rows;
    more.cash->amount = Money::fromPaisas(60000);
    EXPECT_FALSE(entry_voucher::booksTheSame(stored, *entry_voucher::of(more)));
    // Same accounts and amounts, but dated 19 December instead of 18: the date alone must tell
    // them apart.
    entry_voucher::EntryRows later = rows;
    later.cash->entryDate = later.cash->entryDate.addDays(1);
    EXPECT_FALSE(entry_voucher::booksTheSame(stored, *entry_voucher::of(later)));
    // Same total and date, with the credit on another customer's account.
    entry_voucher::EntryRows other = rows;
    other.cash->partyId = QStringLiteral("c-bilal");
    EXPECT_FALSE(entry_voucher::booksTheSame(stored, *entry_voucher::of(other)));
}

} // namespace
} // namespace tv::entry_voucher_cases
