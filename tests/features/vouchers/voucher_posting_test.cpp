// An approved voucher posted into the other books and cancelled again, on a real local database
// with a customer, a supplier, a bank account and two products made through their own stores:
// every balance moves by what the voucher says, once; its rows wait in the sync queue like any
// other write; a cancel puts every figure back; and a failed posting stores nothing of the save.
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/services/voucher_actor.h"
#include "support/shop_books.h"
#include "support/money_printer.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tv {
namespace {

using test::Books;

class VoucherPostingTest : public test::ShopBooksTest {
protected:
    VoucherRepository& repository() { return context().service<VoucherRepository>(); }

    VoucherSaveOutcome save(VoucherModel v) { return test::run(repository().saveVoucher(std::move(v), true)); }
    VoucherCancelOutcome cancel(const QString& id, const QString& reason = "Entered twice")
    {
        return test::run(repository().cancelOrReverseVoucher(id, business, reason));
    }

    VoucherItemModel line(const QString& product, double quantity, qint64 rate, std::optional<QString> adjustment = std::nullopt)
    {
        VoucherItemModel item;
        item.productId = product;
        item.productName = product == chai ? "Chai" : "Sugar";
        item.quantity = quantity;
        item.rate = test::rs(rate);
        item.totalAmount = test::rs(qint64(quantity * double(rate)));
        item.adjustmentType = std::move(adjustment);
        return item;
    }

};

TEST_F(VoucherPostingTest, EachVoucherMovesEveryBookOnceAndItsCancelPutsThemBack)
{
    enum class Account { none, cash, bank };
    enum class Party { none, customer, supplier, bankAsDestination, cashAsDestination };
    enum class Goods { none, fourChaiIn, fourChaiOut, twoChaiBack, twoSugarOut, adjustment };
    struct Case {
        const char* what;
        VoucherType type;
        qint64 total;
        qint64 paid;
        const char* method;
        Account account;
        Party party;
        Goods goods;
        bool pos;
        // What each figure moves by.
        qint64 customer, supplier;
        double chai, sugar;
        qint64 cash, bank;
    };
    using T = VoucherType;
    const Case cases[] = {
        {"cash receipt from a customer", T::receipt, 500, 0, "cash", Account::cash, Party::customer, Goods::none, false, -500, 0, 0, 0, 500, 0},
        {"receipt from a customer into the bank", T::receipt, 500, 0, "bank", Account::bank, Party::customer, Goods::none, false, -500, 0, 0, 0, 0, 500},
        {"receipt from a supplier is the supplier's", T::receipt, 300, 0, "cash", Account::cash, Party::supplier, Goods::none, false, 0, 300, 0, 0, 300, 0},
        {"payment to a supplier from the bank", T::payment, 800, 0, "bank", Account::bank, Party::supplier, Goods::none, false, 0, -800, 0, 0, 0, -800},
        {"payment to a customer in cash", T::payment, 200, 0, "cash", Account::cash, Party::customer, Goods::none, false, 200, 0, 0, 0, -200, 0},
        {"credit sale, part paid in cash", T::sales, 1000, 400, "cash", Account::cash, Party::customer, Goods::fourChaiOut, false, 600, 0, -4, 0, 400, 0},
        {"fully paid cash sale", T::sales, 1000, 1000, "cash", Account::none, Party::customer, Goods::fourChaiOut, false, 0, 0, -4, 0, 1000, 0},
        {"overpaid cash sale books the total", T::sales, 1000, 1500, "cash", Account::cash, Party::customer, Goods::fourChaiOut, false, 0, 0, -4, 0, 1000, 0},
        {"sale part paid into the bank", T::sales, 1000, 400, "bank", Account::bank, Party::customer, Goods::fourChaiOut, false, 600, 0, -4, 0, 0, 400},
        {"cash sale taken into the bank counts once", T::sales, 1000, 1000, "cash", Account::bank, Party::customer, Goods::none, false, 0, 0, 0, 0, 0, 1000},
        {"overpaid sale into the bank books the total", T::sales, 1000, 1200, "bank", Account::bank, Party::none, Goods::none, false, 0, 0, 0, 0, 0, 1000},
        {"credit sale to a supplier", T::sales, 700, 0, "credit", Account::none, Party::supplier, Goods::none, false, 0, -700, 0, 0, 0, 0},
        {"POS sale books money only", T::sales, 500, 500, "cash", Account::cash, Party::customer, Goods::fourChaiOut, true, 0, 0, 0, 0, 500, 0},
        {"credit purchase part paid from the bank", T::purchase, 1000, 300, "bank", Account::bank, Party::supplier, Goods::fourChaiIn, false, 0, 700, 4, 0, 0, -300},
        {"purchase fully paid from the bank", T::purchase, 1000, 1000, "bank", Account::bank, Party::supplier, Goods::none, false, 0, 0, 0, 0, 0, -1000},
        {"sales return as credit", T::salesReturn, 300, 0, "credit", Account::none, Party::customer, Goods::twoChaiBack, false, -300, 0, 2, 0, 0, 0},
        {"purchase return", T::purchaseReturn, 400, 0, "credit", Account::none, Party::supplier, Goods::twoSugarOut, false, 0, -400, 0, -2, 0, 0},
        {"stock adjustment: excess and damage", T::stockAdjustment, 0, 0, "cash", Account::none, Party::none, Goods::adjustment, false, 0, 0, 5, -2, 0, 0},
        {"expense from the bank", T::expense, 250, 0, "bank", Account::bank, Party::none, Goods::none, false, 0, 0, 0, 0, 0, -250},
        {"income into the bank", T::income, 150, 0, "bank", Account::bank, Party::none, Goods::none, false, 0, 0, 0, 0, 0, 150},
        {"contra from cash into the bank", T::contra, 2000, 0, "cash", Account::cash, Party::bankAsDestination, Goods::none, false, 0, 0, 0, 0, -2000, 2000},
        {"contra from the bank to cash", T::contra, 2000, 0, "bank", Account::bank, Party::cashAsDestination, Goods::none, false, 0, 0, 0, 0, 2000, -2000},
        {"journal debiting a customer against cash", T::journal, 100, 0, "cash", Account::cash, Party::customer, Goods::none, false, 100, 0, 0, 0, -100, 0},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoucherModel v;
        v.businessId = business;
        v.voucherType = c.type;
        v.voucherDate = QDateTime(QDate(2025, 12, 9), QTime(16, 45));
        v.totalAmount = test::rs(c.total);
        v.paidAmount = test::rs(c.paid);
        v.paymentMethod = c.method;
        v.narration = "Counter 1";
        v.isPos = c.pos;
        switch (c.account) {
        case Account::none: break;
        case Account::cash: v.accountId = VoucherModel::kCashInHand, v.accountName = "Cash in Hand"; break;
        case Account::bank: v.accountId = hbl, v.accountName = "HBL"; break;
        }
        switch (c.party) {
        case Party::none: break;
        case Party::customer: v.partyType = "customer", v.partyId = ali, v.partyName = "Ali"; break;
        case Party::supplier: v.partyType = "supplier", v.partyId = metro, v.partyName = "Metro Wholesale"; break;
        case Party::bankAsDestination: v.partyType = "bank", v.partyId = hbl, v.partyName = "HBL"; break;
        case Party::cashAsDestination: v.partyId = VoucherModel::kCashInHand, v.partyName = "Cash in Hand"; break;
        }
        switch (c.goods) {
        case Goods::none: break;
        case Goods::fourChaiIn:
        case Goods::fourChaiOut: v.items = {line(chai, 4, 250)}; break;
        case Goods::twoChaiBack: v.items = {line(chai, 2, 150)}; break;
        case Goods::twoSugarOut: v.items = {line(sugar, 2, 200)}; break;
        case Goods::adjustment:
            v.items = {line(chai, 5, 100, VoucherItemModel::kExcess), line(sugar, 2, 100, QStringLiteral("damaged"))};
            v.totalAmount = v.bookedTotal();
            break;
        }

        const Books before = books();
        const VoucherSaveOutcome saved = save(v);
        ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
        const Books after = books();
        EXPECT_EQ(after.customer - before.customer, test::rs(c.customer)) << "customer";
        EXPECT_EQ(after.supplier - before.supplier, test::rs(c.supplier)) << "supplier";
        EXPECT_EQ(after.chai - before.chai, c.chai) << "chai";
        EXPECT_EQ(after.sugar - before.sugar, c.sugar) << "sugar";
        EXPECT_EQ(after.cash - before.cash, test::rs(c.cash)) << "cash";
        EXPECT_EQ(after.bank - before.bank, test::rs(c.bank)) << "bank";
        expectEveryRowQueued();

        const VoucherCancelOutcome cancelled = cancel(saved.voucher->id);
        EXPECT_TRUE(cancelled.ok()) << cancelled.error.toStdString();
        EXPECT_EQ(books(), before) << "the cancel left the voucher's effect";
        expectEveryRowQueued();

        const VoucherCancelOutcome again = cancel(saved.voucher->id);
        EXPECT_EQ(again.error, "Voucher is already cancelled");
        EXPECT_EQ(books(), before);
    }
}

TEST_F(VoucherPostingTest, ACancelOfAVoucherWhosePostingHasNotArrivedStillTakesItBack)
{
    // A counter that took another counter's voucher over from the document before its rows came
    // in: every row the posting wrote elsewhere gets its queued delete, every line's stock its
    // counter-movement, so the books come right wherever both meet.
    struct Case {
        const char* name;
        VoucherType type;
        std::optional<QString> account;
        QString paymentMethod;
        bool goods;
    };
    const Case cases[] = {
        {"credit sale of two products", VoucherType::sales, std::nullopt, "credit", true},
        {"cash receipt", VoucherType::receipt, VoucherModel::kCashInHand, "cash", false},
        {"bank payment", VoucherType::payment, QString("bank"), "bank", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoucherModel v;
        v.businessId = business;
        v.voucherType = c.type;
        const bool supplier = c.type == VoucherType::payment;
        v.partyType = supplier ? "supplier" : "customer";
        v.partyId = supplier ? metro : ali;
        v.partyName = supplier ? "Metro Wholesale" : "Ali";
        v.accountId = c.account && *c.account == "bank" ? std::optional<QString>(hbl) : c.account;
        v.paymentMethod = c.paymentMethod;
        v.totalAmount = test::rs(650);
        v.paidAmount = c.type == VoucherType::sales ? Money() : test::rs(650);
        if (c.goods)
            v.items = {line(chai, 5, 100), line(sugar, 3, 50)};
        const Books before = books();
        // What the shop holds has reached the backend; only the voucher's rows are queued below.
        db().run("DELETE FROM _sync_queue");
        const VoucherSaveOutcome saved = save(v);
        ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
        const QString id = saved.voucher->id;
        // Its rows as they are on the counter that did not post it: not here yet.
        QStringList posted;
        for (const QVariantMap& r : db().query("SELECT record_id FROM _sync_queue WHERE table_name IN ('transactions', 'cash_entries')"))
            posted << r.value("record_id").toString();
        ASSERT_FALSE(posted.isEmpty());
        for (const char* table : {"transactions", "cash_entries"})
            db().run(QByteArray("DELETE FROM ") + table + " WHERE id IN (SELECT record_id FROM _sync_queue)");
        db().run("DELETE FROM stock_movements WHERE reference_id = ?", {id});
        db().run("UPDATE products SET stock_quantity = ? WHERE id = ?", {before.chai, chai});
        db().run("UPDATE products SET stock_quantity = ? WHERE id = ?", {before.sugar, sugar});
        db().run("DELETE FROM _sync_queue");

        ASSERT_TRUE(cancel(id).ok());
        QStringList deleted;
        for (const QVariantMap& r : db().query("SELECT record_id FROM _sync_queue WHERE operation = 'delete' ORDER BY rowid"))
            deleted << r.value("record_id").toString();
        posted.sort();
        deleted.sort();
        EXPECT_EQ(deleted.join(", "), posted.join(", ")) << "each row the posting wrote is deleted on the backend too";
        const QList<QVariantMap> back =
            db().query("SELECT product_id, direction, quantity FROM stock_movements WHERE reference_id = ? ORDER BY rowid", {id});
        if (c.goods) {
            ASSERT_EQ(back.size(), 2);
            EXPECT_EQ(back[0].value("product_id").toString(), chai);
            EXPECT_EQ(back[0].value("direction").toString(), "stock_in");
            EXPECT_EQ(back[0].value("quantity").toDouble(), 5.0);
            EXPECT_EQ(back[1].value("quantity").toDouble(), 3.0);
            EXPECT_EQ(books().chai, before.chai + 5) << "the sale's own movement, still to come, takes these 5 out";
        } else {
            EXPECT_TRUE(back.isEmpty());
        }
    }
}

TEST_F(VoucherPostingTest, ACancelMarksTheVoucherAndStoresItsReversingLines)
{
    VoucherModel v;
    v.businessId = business;
    v.voucherType = VoucherType::receipt;
    v.partyType = "customer";
    v.partyId = ali;
    v.partyName = "Ali";
    v.accountId = VoucherModel::kCashInHand;
    v.totalAmount = test::rs(500);
    const VoucherSaveOutcome saved = save(v);
    ASSERT_TRUE(saved.ok());

    EXPECT_EQ(cancel("no-such-voucher").error, "Voucher not found");
    EXPECT_EQ(test::run(repository().cancelOrReverseVoucher(saved.voucher->id, "another-business", "x")).error, "Voucher not found");
    ASSERT_TRUE(cancel(saved.voucher->id, "Wrong customer").ok());

    const std::optional<VoucherModel> back = test::run(repository().getVoucherById(saved.voucher->id));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isCancelled());
    EXPECT_TRUE(back->isReversed);
    EXPECT_EQ(back->cancelledBy, voucherActor(context())) << "the signed-in user or this device, never a fixed name";
    EXPECT_EQ(back->cancelledReason, "Wrong customer");
    ASSERT_TRUE(back->reversedVoucherId);
    EXPECT_EQ(back->auditLogs.last().action, "cancelled_and_reversed");
    EXPECT_EQ(back->auditLogs.last().details, "Cancelled & Reversed voucher with reason: Wrong customer");

    // Each ledger line turned round under the reversal id, which no header carries.
    const QList<QVariantMap> reversing =
        db().query("SELECT account_id, debit, credit, narration FROM voucher_entries WHERE voucher_id = ? ORDER BY rowid", {*back->reversedVoucherId});
    ASSERT_EQ(reversing.size(), back->entries.size());
    for (int i = 0; i < reversing.size(); ++i) {
        EXPECT_EQ(reversing[i].value("account_id").toString(), back->entries[i].accountId);
        EXPECT_EQ(reversing[i].value("debit").toDouble(), back->entries[i].credit.toDouble());
        EXPECT_EQ(reversing[i].value("credit").toDouble(), back->entries[i].debit.toDouble());
        EXPECT_EQ(reversing[i].value("narration").toString(), "Reversal of " + back->voucherNumber + ": Wrong customer");
    }
    EXPECT_EQ(count("SELECT count(*) FROM vouchers WHERE id = ?", {*back->reversedVoucherId}), 0);
}

// Another counter cancelled the purchase: some of its cancel's rows are here, the voucher's own
// status change not yet. Cancelled again here, its goods would go out twice (the earlier
// cancel's counter-movement taken for one of the purchase's own).
TEST_F(VoucherPostingTest, AVoucherWhoseCancelFromAnotherCounterIsPartlyHereIsNotCancelledAgain)
{
    const char* const arrived[] = {"stock_movements", "voucher_entries", "voucher_audit_logs"};
    for (const char* table : arrived) {
        SCOPED_TRACE(table);
        VoucherModel v;
        v.businessId = business;
        v.voucherType = VoucherType::purchase;
        v.partyType = "supplier";
        v.partyId = metro;
        v.partyName = "Metro Wholesale";
        v.accountId = VoucherModel::kCashInHand;
        v.paymentMethod = "cash";
        v.items = {line(chai, 4, 250)};
        v.totalAmount = v.paidAmount = test::rs(1000);
        const VoucherSaveOutcome saved = save(v);
        ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
        const QString id = saved.voucher->id;
        const QString status = db().scalar("SELECT status FROM vouchers WHERE id = ?", {id}).toString();
        ASSERT_TRUE(cancel(id).ok());
        // What this counter holds of that cancel: one table's rows, and the stock they came with.
        const QString reversal = VoucherRepository::reversalIdOf(id);
        db().run("UPDATE vouchers SET status = ?, is_reversed = 0 WHERE id = ?", {status, id});
        if (QByteArray(table) != "stock_movements")
            db().run("DELETE FROM stock_movements WHERE reference_id = ? AND direction = 'stock_out'", {id});
        if (QByteArray(table) != "voucher_entries")
            db().run("DELETE FROM voucher_entries WHERE voucher_id = ?", {reversal});
        if (QByteArray(table) != "voucher_audit_logs")
            db().run("DELETE FROM voucher_audit_logs WHERE id = ?", {VoucherRepository::reversalLineIdOf(reversal, "audit")});
        const Books before = books();
        const int movements = count("SELECT count(*) FROM stock_movements WHERE reference_id = ?", {id});

        EXPECT_EQ(cancel(id).error, "Voucher is already cancelled");
        EXPECT_EQ(books(), before);
        EXPECT_EQ(count("SELECT count(*) FROM stock_movements WHERE reference_id = ?", {id}), movements);
    }
}

TEST_F(VoucherPostingTest, ADraftTouchesNoOtherBookNorDoesItsCancel)
{
    VoucherModel v;
    v.businessId = business;
    v.voucherType = VoucherType::sales;
    v.status = VoucherModel::kDraft;
    v.partyType = "customer";
    v.partyId = ali;
    v.totalAmount = test::rs(1000);
    v.paidAmount = test::rs(400);
    v.items = {line(chai, 4, 250)};
    const Books before = books();
    // The voucher's own rows travel too; the other books' queue stays as it was.
    const QByteArray otherBooks = "SELECT count(*) FROM _sync_queue WHERE table_name NOT LIKE 'voucher%'";
    const qint64 queued = count(otherBooks);
    const VoucherSaveOutcome saved = save(v);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(books(), before);
    ASSERT_TRUE(cancel(saved.voucher->id).ok());
    EXPECT_EQ(books(), before);
    EXPECT_EQ(count(otherBooks), queued) << "a draft's cancel wrote to another book";
    EXPECT_EQ(cancel(saved.voucher->id).error, "Voucher is already cancelled");
}

TEST_F(VoucherPostingTest, TheMarkOfAPosSaleSurvivesItsRowAndItsCancelMovesNoStock)
{
    VoucherModel v;
    v.businessId = business;
    v.voucherType = VoucherType::sales;
    v.voucherNumber = "SV-1042";
    v.partyType = "customer";
    v.partyId = ali;
    v.accountId = VoucherModel::kCashInHand;
    v.totalAmount = test::rs(500);
    v.paidAmount = test::rs(500);
    v.items = {line(chai, 2, 250)};
    v.isPos = true;
    const VoucherSaveOutcome saved = save(v);
    ASSERT_TRUE(saved.ok());
    const std::optional<VoucherModel> back = test::run(repository().getVoucherById(saved.voucher->id));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isPos);
    EXPECT_EQ(count("SELECT count(*) FROM stock_movements WHERE reference_id = ?", {saved.voucher->id}), 0);
    const double stock = books().chai;
    ASSERT_TRUE(cancel(saved.voucher->id).ok());
    EXPECT_EQ(books().chai, stock);
}

TEST_F(VoucherPostingTest, AFailingPostingStatementLeavesNothingOfTheSave)
{
    db().exec("CREATE TRIGGER refuse_movements BEFORE INSERT ON stock_movements BEGIN SELECT RAISE(ABORT, 'movement refused'); END");
    VoucherModel v;
    v.businessId = business;
    v.voucherType = VoucherType::sales;
    v.partyType = "customer";
    v.partyId = ali;
    v.accountId = VoucherModel::kCashInHand;
    v.totalAmount = test::rs(1000);
    v.paidAmount = test::rs(400);
    v.items = {line(chai, 4, 250)};
    const Books before = books();
    const qint64 queued = count("SELECT count(*) FROM _sync_queue");
    const VoucherSaveOutcome saved = save(v);
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error.contains("movement refused")) << saved.error.toStdString();
    EXPECT_EQ(books(), before);
    EXPECT_EQ(count("SELECT count(*) FROM _sync_queue"), queued);
    for (const char* table : {"vouchers", "voucher_items", "voucher_entries", "voucher_audit_logs"})
        EXPECT_EQ(count(QByteArray("SELECT count(*) FROM ") + table), 0) << table;
}

// A voucher the books cannot post as it stands is refused with its reason, before anything is
// stored: an amount below zero would move the books the wrong way round, and a party of no known
// kind would be debited in the voucher book and missing from every ledger.
TEST_F(VoucherPostingTest, AVoucherTheBooksCannotPostIsRefusedWithItsReason)
{
    struct Case {
        const char* what;
        qint64 total;
        std::optional<QString> partyType;
        const char* says;
    };
    const Case cases[] = {
        {"a receipt of minus 500", -500, QString("customer"), "cannot be below zero"},
        {"a party without its kind", 500, std::nullopt, "customer or a supplier"},
        {"a party of an unknown kind", 500, QString("cousin"), "unknown kind (cousin)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoucherModel v;
        v.businessId = business;
        v.voucherType = VoucherType::receipt;
        v.partyType = c.partyType;
        v.partyId = ali;
        v.accountId = VoucherModel::kCashInHand;
        v.totalAmount = test::rs(c.total);
        const Books before = books();
        const VoucherSaveOutcome saved = save(v);
        EXPECT_FALSE(saved.ok());
        EXPECT_TRUE(saved.error.contains(c.says)) << saved.error.toStdString();
        EXPECT_EQ(books(), before);
        EXPECT_EQ(count("SELECT count(*) FROM vouchers"), 0);
    }
}

// A voucher travels as its rows: queued before its lines, in the action's own transaction, with
// the totals of its lines summed to the paisa; a draft saved again lets changed lines go first.
TEST_F(VoucherPostingTest, TheVoucherIsQueuedBeforeItsLinesWithTheirTotals)
{
    db().run("DELETE FROM _sync_queue");
    VoucherModel v;
    v.businessId = business;
    v.voucherType = VoucherType::journal;
    v.status = VoucherModel::kDraft;
    v.totalAmount = Money::fromPaisas(50010);
    VoucherEntryModel cash;
    cash.accountId = VoucherModel::kCashInHand;
    cash.accountName = "Cash";
    cash.accountType = VoucherAccountType::asset;
    cash.debit = Money::fromPaisas(50010);
    VoucherEntryModel ali = cash;
    ali.accountId = "receivable";
    ali.accountName = "Ali";
    ali.debit = Money();
    ali.credit = Money::fromPaisas(30005);
    VoucherEntryModel sana = ali;
    sana.accountName = "Sana";
    sana.credit = Money::fromPaisas(20005);
    v.entries = {cash, ali, sana};
    const VoucherSaveOutcome saved = save(v);
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    const auto queued = [this] {
        QStringList out;
        for (const QVariantMap& r : db().query("SELECT table_name, operation FROM _sync_queue ORDER BY id"))
            out << r.value("table_name").toString() + ' ' + r.value("operation").toString();
        return out;
    };
    EXPECT_EQ(queued(), (QStringList{"vouchers insert", "voucher_entries insert", "voucher_entries insert", "voucher_entries insert",
                                     "voucher_audit_logs insert"}));
    const QJsonObject header = QJsonDocument::fromJson(
        db().scalar("SELECT payload FROM _sync_queue WHERE table_name = 'vouchers'").toString().toUtf8()).object();
    EXPECT_EQ(header.value("total_debit"), QJsonValue(500.10));
    EXPECT_EQ(header.value("total_credit"), QJsonValue(500.10));

    // Sent; then the draft loses Sana's line and Ali's grows: the old lines go before the new totals.
    db().run("DELETE FROM _sync_queue");
    for (const char* t : {"vouchers", "voucher_entries", "voucher_audit_logs"})
        db().run(QByteArray("UPDATE ") + t + " SET _sync_status = 'synced'");
    VoucherModel again = *saved.voucher;
    again.entries.removeLast();
    again.entries[1].credit = Money::fromPaisas(50010);
    const VoucherSaveOutcome resaved = test::run(repository().saveVoucher(again, false));
    ASSERT_TRUE(resaved.ok()) << resaved.error.toStdString();
    EXPECT_EQ(queued(), (QStringList{"voucher_entries delete", "voucher_entries delete", "vouchers update", "voucher_entries insert",
                                     "voucher_audit_logs insert"}))
        << "the unchanged cash line stays; Ali's changed line is a new one";
    const std::optional<VoucherModel> read = test::run(repository().getVoucherById(saved.voucher->id));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->entries.size(), 2) << "a line waiting for its delete is not the voucher's any more";
}

} // namespace
} // namespace tv
