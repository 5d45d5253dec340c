// Entries typed into the cash book and the ledger are booked by a voucher of their own, which
// follows the entry through its edit, its delete and its restore from the recycle bin, so the
// books check agrees after each; a row a voucher posted cannot be deleted by hand, nor the voucher
// of a typed entry cancelled apart from it.
#include "support/books_check.h"
#include "support/shop_bills.h"

#include "core/utils/text_values.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/data/ledger_rows.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/vouchers/data/voucher_repository.h"
#include "support/money_printer.h"

namespace tv {
namespace {

class TypedEntriesBooksTest : public test::ShopBillsTest {
protected:
    void SetUp() override
    {
        ShopBillsTest::SetUp();
        ASSERT_TRUE(test::waitUntil([] { return recycleBinProvider().state().loaded(); }));
    }
    std::string disagreements() { return test::booksDisagreements(context(), business).join('\n').toStdString(); }
    qint64 bookedVouchersOf(const QString& entry)
    {
        return count("SELECT count(*) FROM vouchers WHERE entry_id = ? AND status = 'approved' AND coalesce(is_reversed, 0) = 0", {entry});
    }
    QString bookedAmountOf(const QString& entry)
    {
        return db().scalar("SELECT total_amount FROM vouchers WHERE entry_id = ? AND status = 'approved'", {entry}).toString();
    }
    bool restoreLastDeleted()
    {
        const QList<RecycleBinItem> items = recycleBinProvider().state().items;
        return !items.isEmpty() && test::run(recycleBinProvider().restoreItem(items.first().id)).restored;
    }
};

TEST_F(TypedEntriesBooksTest, ACashBookEntryIsBookedAndItsVoucherFollowsItsEditDeleteAndRestore)
{
    const QString id = newUuid();
    const QDateTime when = Clock::instance().now();
    ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry(
        {.direction = CashDirection::cashIn, .entryDate = when, .partyId = ali, .amount = test::rs(500), .partyType = QStringLiteral("customer"), .id = id})));
    EXPECT_EQ(disagreements(), "");
    EXPECT_EQ(bookedVouchersOf(id), 1);

    ASSERT_TRUE(test::run(cashEntryProvider().updateCashEntry({.id = id, .amount = test::rs(650), .entryDate = when})));
    EXPECT_EQ(disagreements(), "") << "after the edit";
    EXPECT_EQ(bookedVouchersOf(id), 1);
    EXPECT_EQ(bookedAmountOf(id).toDouble(), 650.0);
    EXPECT_EQ(count("SELECT count(*) FROM vouchers WHERE entry_id = ? AND status = 'cancelled'", {id}), 1) << "the first voucher is reversed";

    // An edit that books the same leaves the voucher as it is.
    ASSERT_TRUE(test::run(cashEntryProvider().updateCashEntry({.id = id, .amount = test::rs(650), .description = QStringLiteral("Paid at the shop"), .entryDate = when})));
    EXPECT_EQ(count("SELECT count(*) FROM vouchers WHERE entry_id = ?", {id}), 2);

    ASSERT_TRUE(test::run(cashEntryProvider().deleteEntry(id)));
    EXPECT_EQ(disagreements(), "") << "after the delete";
    EXPECT_EQ(bookedVouchersOf(id), 0);

    ASSERT_TRUE(restoreLastDeleted());
    EXPECT_EQ(disagreements(), "") << "after the restore";
    EXPECT_EQ(count("SELECT count(*) FROM vouchers v JOIN cash_entries e ON e.id = v.entry_id WHERE v.status = 'approved' AND e.amount = 650 "
                    "AND coalesce(e._sync_status, '') <> 'pending_delete'"),
              1);
}

TEST_F(TypedEntriesBooksTest, LedgerEntriesOfEveryKindAreBookedAndLeaveTheBooksWithTheirDelete)
{
    using Sub = TransactionSubType;
    const QList<std::tuple<Sub, LedgerPaymentMethod, bool>> entries{
        {Sub::creditEntry, LedgerPaymentMethod::bank, true},  {Sub::paymentReceived, LedgerPaymentMethod::cash, true},
        {Sub::debitEntry, LedgerPaymentMethod::cash, true},   {Sub::creditEntry, LedgerPaymentMethod::cash, false},
        {Sub::paymentGiven, LedgerPaymentMethod::bank, false}, {Sub::debitEntry, LedgerPaymentMethod::bank, false},
    };
    QStringList ids;
    for (const auto& [sub, method, customer] : entries) {
        const QString id = newUuid();
        TransactionNotifier::NewEntry e{.amount = test::rs(120), .customId = id, .subType = sub, .paymentMethod = method};
        (customer ? e.customerId : e.supplierId) = customer ? ali : metro;
        ASSERT_TRUE(test::run(transactionsProvider().addTransaction(e)));
        EXPECT_EQ(disagreements(), "") << toStoredText(sub).toStdString() << (customer ? " of Ali" : " of Metro");
        ids << id;
    }
    for (const QString& id : ids) {
        ASSERT_TRUE(test::run(transactionsProvider().deleteTransaction(id)));
        EXPECT_EQ(disagreements(), "") << "after deleting " << id.toStdString();
        EXPECT_EQ(bookedVouchersOf(id), 0);
    }
}

TEST_F(TypedEntriesBooksTest, NeitherARowAVoucherPostedNorATypedEntrysVoucherIsTakenOutOfTheBooksAlone)
{
    // A credit sale to Ali paid in part: its voucher posted his ledger entry and the cash.
    const QString bill = sell({line(chai, 2, 50)}, ali);
    ASSERT_FALSE(bill.isEmpty());
    const QString posted = db().scalar("SELECT id FROM transactions WHERE voucher_id IS NOT NULL LIMIT 1").toString();
    ASSERT_FALSE(posted.isEmpty());
    EXPECT_FALSE(test::run(transactionsProvider().deleteTransaction(posted)));
    EXPECT_EQ(transactionsProvider().lastError(), ledger_rows::kPostedByVoucher);
    EXPECT_FALSE(test::run(cashEntryProvider().deleteEntry(posted)));
    EXPECT_EQ(cashEntryProvider().errorMessage(), ledger_rows::kPostedByVoucher);
    EXPECT_EQ(count("SELECT count(*) FROM transactions WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {posted}), 1);

    const QString typed = newUuid();
    ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry({.direction = CashDirection::cashOut, .amount = test::rs(90), .id = typed})));
    const QString voucher = db().scalar("SELECT id FROM vouchers WHERE entry_id = ?", {typed}).toString();
    const VoucherCancelOutcome cancel = test::run(context().service<VoucherRepository>().cancelOrReverseVoucher(voucher, business, "Entered twice"));
    EXPECT_EQ(cancel.error, QStringLiteral("This voucher books a cash book or ledger entry: edit or delete the entry instead."));
    EXPECT_EQ(bookedVouchersOf(typed), 1);
    EXPECT_EQ(disagreements(), "");
}

} // namespace
} // namespace tv
