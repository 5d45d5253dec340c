// A saved bill changed after its sale, on the shop's real books: each change moves the stock,
// the party's ledger, the cash book, the open shift and the vouchers by exactly what it means,
// once, and a delete and its restore take all of it away and bring it back.
#include "features/pos/services/bill_return_edit.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/state/pos_shifts_notifier.h"
#include "support/local_bills.h"
#include "support/books_check.h"
#include "support/held_worker.h"
#include "support/shop_books.h"

#include "core/offline/offline_repository.h"
#include "core/services/device_session_service.h"
#include "support/money_printer.h"

#include <QtCore/QJsonArray>

#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace tv {
namespace {

using test::Books;

// The voucher lines of the business summed per account, debit less credit, in paisas; accounts
// that net to zero are left out, so cancelled vouchers and their reversals vanish.
using VoucherLines = std::map<QString, qint64>;

// What a shift holds of the sales, in paisas.
struct ShiftFigures {
    // In paisas the 1000 rupee float reads 100000. The zero defaults let a test name just the
    // figures it expects to move, as in {.expectedCash = 100000}.
    qint64 cashSales = 0, creditSales = 0, returns = 0, expectedCash = 0;
    bool operator==(const ShiftFigures&) const = default;
};
// GoogleTest finds this by the type's namespace and uses it when a comparison fails; without it
// the failure message would show raw bytes instead of the four figures.
void PrintTo(const ShiftFigures& s, std::ostream* out)
{
    *out << "{cash " << s.cashSales << ", credit " << s.creditSales << ", returns " << s.returns << ", expected " << s.expectedCash << "}";
}

class InvoiceChangesTest : public test::ShopBooksTest {
protected:
    // The order matters: the shop's books come first, then the loaded bill list, then the recycle
    // bin hook, then the open shift that the sales are counted into. A failed ASSERT here keeps
    // the test body from running at all.
    void SetUp() override
    {
        ShopBooksTest::SetUp();
        ASSERT_TRUE(test::waitUntil([] { return invoicesProvider().state().loaded(); }));
        // This hook replaces the real recycle bin. It records the item and returns an empty unit
        // of work, so a delete adds no recycle bin row of its own and the test holds the copy in
        // memory. The one test that needs the real bin sets its own hook over this one.
        invoicesProvider().setRecycleBin([this](RecycleBinNotifier::NewItem item, const QString&) {
            binned.append(item);
            return LocalUnitOfWork{};
        });
        // The float of 1000 rupees is the expected cash every shift comparison begins from, 100000
        // in paisas.
        ASSERT_TRUE(test::run(posShiftsProvider().openShift("Asad", "Counter 1", test::rs(1000))));
    }

    InvoiceNotifier& bills() { return invoicesProvider(); }

    // The price is in whole rupees. Unit, multiplier and batch stay at their defaults, so a test
    // that sells packs sets them on the returned line.
    static SaleLine lineOf(const QString& product, const char* name, double quantity, qint64 price)
    {
        SaleLine l;
        l.productId = product;
        l.productName = QString::fromLatin1(name);
        l.quantity = quantity;
        l.unitPrice = test::rs(price);
        return l;
    }
    // A sale of the lines: on credit to a customer (unpaid), else paid in cash.
    QString sell(QList<SaleLine> lines, std::optional<QString> customer, Money total = {})
    {
        NewSale s;
        s.items = lines;
        for (const SaleLine& l : lines)
            s.subtotal += l.lineTotal();
        // A zero total means that none was given and the lines' sum is used, so a bill of zero
        // cannot be asked for through this helper.
        s.totalAmount = total.isZero() ? s.subtotal : total;
        s.customerId = customer;
        // The customer alone decides how the bill is paid. An unpaid bill without a customer, or a
        // paid one with a customer, has to be built by hand, as some tests below do.
        if (customer) {
            s.paymentMethod = "Credit";
            s.status = "unpaid";
            s.remainingBalance = s.totalAmount;
        } else {
            s.paidAmount = s.totalAmount;
        }
        // EXPECT is used because GoogleTest's ASSERT macros return void and cannot stand in a
        // function that returns a value. Callers that depend on the id check it themselves or fail
        // in the next read.
        EXPECT_TRUE(test::run(bills().createInvoice(s)));
        return bills().lastSaved() ? bills().lastSaved()->id : QString();
    }
    // The bill of that number that is not deleted.
    QString liveIdOf(const QString& number)
    {
        // A restored bill takes its old number under a new id, so a number can match more than one
        // row. The coalesce keeps rows whose sync status is null: in SQL, null <> 'pending_delete'
        // is null, which would drop them.
        return db().scalar("SELECT id FROM invoices WHERE invoice_number = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {number})
            .toString();
    }
    // Reads the bill from the database, not from the notifier's list, so a test sees what was
    // really written. The lines come in sort order, which is what makes items->at(0) the first
    // line sold.
    InvoiceModel stored(const QString& id)
    {
        const QList<QVariantMap> rows = db().query("SELECT * FROM invoices WHERE id = ?", {id});
        EXPECT_EQ(rows.size(), 1);
        InvoiceModel bill = rows.isEmpty() ? InvoiceModel{} : *InvoiceModel::fromJson(QJsonObject::fromVariantMap(rows.first()));
        QList<InvoiceItemModel> lines;
        for (const QVariantMap& row : db().query("SELECT * FROM invoice_items WHERE invoice_id = ? ORDER BY sort_order", {id}))
            lines.append(*InvoiceItemModel::fromJson(QJsonObject::fromVariantMap(row)));
        // Set even when no line was found, so the optional always holds a list and a size check on
        // it reports the count.
        bill.items = lines;
        return bill;
    }
    // The line's id is passed so that the edit updates the stored line. Unit, multiplier and batch
    // are not passed, and one test relies on the edit carrying them over. A line without a product
    // gives an empty id.
    static KeptLine keep(const InvoiceItemModel& line, double quantity)
    {
        return KeptLine{.id = line.id, .productId = line.productId.value_or(QString()), .name = line.productName, .quantity = quantity,
                        .unitPrice = line.unitPrice};
    }
    // Goods coming back carry no line id, just product, name, quantity and price. The quantity is
    // given as a positive number, while the edit stores the return line as a negative one.
    static ReturnedLine giveBack(const InvoiceItemModel& line, double quantity)
    {
        return ReturnedLine{.productId = line.productId.value_or(QString()), .name = line.productName, .quantity = quantity, .unitPrice = line.unitPrice};
    }
    VoucherLines voucherLines()
    {
        VoucherLines out;
        for (const QVariantMap& row : db().query("SELECT account_name, SUM(debit) - SUM(credit) AS net FROM voucher_entries WHERE business_id = ? "
                                                 "GROUP BY account_name",
                                                 {business}))
            if (const qint64 paisas = std::llround(row.value("net").toDouble() * 100); paisas != 0)
                out[row.value("account_name").toString()] = paisas;
        return out;
    }
    ShiftFigures shift()
    {
        // These figures come from the notifier's state. A test that must know they were stored too
        // reads the pos_shifts row as well.
        const std::optional<PosShiftModel> s = posShiftsProvider().activeShift();
        EXPECT_TRUE(s);
        // Without an open shift the EXPECT has already failed the test; the zeros just keep the
        // next line from reading an empty optional.
        if (!s)
            return {};
        return {s->cashSales.paisas(), s->creditSales.paisas(), s->returnsTotal.paisas(), s->expectedCash.paisas()};
    }
    QList<QVariantMap> entriesNoted(const QString& notes) { return db().query("SELECT * FROM transactions WHERE notes = ?", {notes}); }
    // The ledger or cash-book rows the bill's return vouchers posted.
    QList<QVariantMap> returnRowsOf(const char* table, const QString& bill)
    {
        // A placeholder can bind a value but not a table name, so the table is put into the text.
        // Rows are found through their voucher, which names the bill, so the sale's own postings
        // are left out by the voucher type.
        return db().query(QByteArray("SELECT r.* FROM ") + table + " r JOIN vouchers v ON v.id = r.voucher_id WHERE v.invoice_id = ? AND v.voucher_type = ?",
                          {bill, voucher_type::name(VoucherType::salesReturn)});
    }
    // Every row an action writes reaches the backend through the queue.
    void expectBillRowsQueued() { expectEveryRowQueued({"invoices", "invoice_items", "transactions", "cash_entries", "stock_movements", "pos_shifts"}); }
    // Everything a refused change could have touched.
    QList<QList<QVariantMap>> everything()
    {
        QList<QList<QVariantMap>> all;
        // The queue is in the list, so a change that was queued but not stored still shows as a
        // difference. The shift table is not, which is why a test about the shift compares shift()
        // on its own. Ordering by the first column gives two snapshots the same row order, without
        // which equal tables could compare as different.
        for (const char* t : {"invoices", "invoice_items", "transactions", "cash_entries", "stock_movements", "products", "vouchers", "_sync_queue"})
            all.append(db().query(QByteArray("SELECT * FROM ") + t + " ORDER BY 1"));
        return all;
    }

    // Filled by the hook from SetUp, one item for each delete that asks for its recycle bin
    // writes, the newest last. Restores take their copy from last().
    QList<RecycleBinNotifier::NewItem> binned;
};

// The steps run in order on one bill, and each builds on the one before. The expected moves are
// counted from the books before the sale, not from the previous step, so an error that two steps
// would cancel out still shows at the first of them.
TEST_F(InvoiceChangesTest, OneBillWalkedFromSaleToRestoreMovesEveryBookByWhatEachStepMeans)
{
    const Books start = books();
    const ShiftFigures open{.expectedCash = 100000};
    // The steps below hold these three by reference and fill them as they run: the sale sets id
    // and sold, the delete sets binCopy, and the restore replaces id. They must therefore be
    // declared before the list and outlive the loop.
    QString id;
    VoucherLines sold;
    QJsonObject binCopy;
    struct Step {
        const char* what;
        std::function<bool()> act;
        // Moves against the start.
        double chai;
        // These two are in rupees and are turned into money when compared, while the shift and
        // voucher figures are in paisas.
        qint64 customer, cash;
        ShiftFigures shift;
        // With sale, the vouchers must equal those of the first step plus marks; with none, every
        // account must net to zero.
        enum class Vouchers { sale, none } vouchers;
        // What the vouchers hold beyond the sale's: a payment marked on the bill is a voucher of it.
        VoucherLines marks{};
    };
    // The return is a voucher of the bill: 100 back off what Ali owes (his account reads "General
    // Party" here, the sale naming him by id only).
    const VoucherLines returned{{"General Party", -10000}, {"Sales Return Account", 10000}};
    // Counted beyond the sale: the return takes 100 off the party and the receipt another 200,
    // together 30000 paisas, and the 200 received shows as cash in hand.
    const VoucherLines paidInCash{{"General Party", -30000}, {"Sales Return Account", 10000}, {"Cash in Hand", 20000}};
    // The whole sale of 300 counts as credit sales, and the expected cash stays at the float. The
    // return credited to Ali and the payment marks are expected to leave these figures alone.
    const ShiftFigures onCredit{.creditSales = 30000, .expectedCash = 100000};
    const QList<Step> steps{
        {"a credit sale of 3 Chai at 100 to Ali", [&] {
             id = sell({lineOf(chai, "Chai", 3, 100)}, ali);
             // Taken inside the first step, because later steps compare their vouchers with what
             // the sale posted.
             sold = voucherLines();
             return !id.isEmpty();
         },
         -3, 300, 0, onCredit, Step::Vouchers::sale},
        {"1 Chai comes back, credited to Ali", [&] {
             const InvoiceModel b = stored(id);
             // After the kept and returned lines come the status, the discount, the refund, the
             // tax and the new total. Here 2 kept at 100 make the total 200 and the 1 returned
             // makes the refund 100; discount and tax are left empty.
             return test::run(bills().updateInvoice(id, {keep(b.items->at(0), 2)}, {giveBack(b.items->at(0), 1)}, "unpaid", {}, test::rs(100), {},
                                                    test::rs(200)));
         },
         -2, 200, 0, onCredit, Step::Vouchers::sale, returned},
        {"marked paid: the 200 still owed is received in cash", [&] { return test::run(bills().updatePaymentStatus(id, "paid")); },
         -2, 0, 200, onCredit, Step::Vouchers::sale, paidInCash},
        {"marked paid again: nothing more", [&] { return test::run(bills().updatePaymentStatus(id, "paid")); },
         -2, 0, 200, onCredit, Step::Vouchers::sale, paidInCash},
        {"marked unpaid: the 200 is taken back", [&] { return test::run(bills().updatePaymentStatus(id, "unpaid")); },
         -2, 200, 0, onCredit, Step::Vouchers::sale, returned},
        {"deleted", [&] {
             const bool done = test::run(bills().deleteInvoice(id));
             // A failed delete may have recorded nothing, and last() on an empty list is not
             // allowed. The step then returns false and the ASSERT in the loop reports it.
             if (!binned.isEmpty())
                 binCopy = binned.last().originalData;
             return done;
         },
         0, 0, 0, open, Step::Vouchers::none},
        {"restored from the recycle bin", [&] {
             // The restored bill posts one sale at its present total of 200 instead of the old
             // sale and its return. Against the first sale of 300, the party is 100 lower and the
             // sales account 100 less in credit, and the returns account does not appear.
             const bool done = test::run(bills().restoreInvoice(binCopy));
             // Under a new id: the backend keeps refusing the deleted bill's own.
             const QString back = liveIdOf(binCopy.value("invoice_number").toString());
             EXPECT_NE(back, id);
             // The checks after the loop read the bill through id, so it has to follow the
             // restored row.
             id = back;
             return done;
         },
         -2, 200, 0, onCredit, Step::Vouchers::sale, {{"General Party", -10000}, {"Sales Account", 10000}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A fatal check, because every later step needs this one to have worked. The notifier's
        // last error is printed as the reason.
        ASSERT_TRUE(step.act()) << bills().lastError().value_or(QString()).toStdString();
        const Books now = books();
        EXPECT_EQ(now.chai, start.chai + step.chai);
        EXPECT_EQ(now.customer, start.customer + test::rs(step.customer));
        EXPECT_EQ(now.cash, start.cash + test::rs(step.cash));
        // Sugar and the supplier take no part in this bill, so they must stand still through all
        // the steps.
        EXPECT_EQ(now.sugar, start.sugar);
        EXPECT_EQ(now.supplier, start.supplier);
        EXPECT_EQ(shift(), step.shift);
        if (step.vouchers == Step::Vouchers::sale) {
            VoucherLines expected = sold;
            // An account missing from the sale is created at 0 and then gets the mark. One that
            // ends at 0 is erased, because voucherLines() leaves such accounts out: once the bill
            // is paid, General Party is 30000 - 30000 = 0 and must not be in the expected map.
            for (const auto& [account, net] : step.marks)
                if ((expected[account] += net) == 0)
                    expected.erase(account);
            EXPECT_EQ(voucherLines(), expected);
        } else {
            EXPECT_TRUE(voucherLines().empty()) << "a cancelled voucher and its reversal net to nothing";
        }
        expectBillRowsQueued();
    }
    // The first step compares the sale's vouchers with themselves and would pass with none at all,
    // so this check gives that comparison its meaning.
    ASSERT_FALSE(sold.empty()) << "the sale posted its voucher";
    // The bill was marked paid twice. The receipt is looked up by the invoice number, which
    // survives the delete and the restore, while the id does not.
    EXPECT_EQ(count("SELECT count(*) FROM vouchers WHERE voucher_type = 'receipt' AND reference_no = ?", {stored(id).invoiceNumber}), 1)
        << "the second mark booked nothing";
    const InvoiceModel back = stored(id);
    EXPECT_EQ(back.paidAmount, Money{});
    EXPECT_EQ(back.status, InvoiceStatus::unpaid);
    // The kept line of 2 and the return line of -1 both come back with the restore.
    ASSERT_EQ(back.items->size(), 2);
    ASSERT_TRUE(test::localBill(id)) << "the restored bill is listed";
    EXPECT_EQ(test::localBill(id)->totalAmount, test::rs(200));
}

TEST_F(InvoiceChangesTest, AnEditKeepsLinesWholeAndPutsTheReturnAfterThemInBaseUnits)
{
    // The price is for one pack. With a multiplier of 2, selling 2 packs takes 4 base units of
    // Sugar from stock and adds 100 to the bill, 400 in all with the Chai.
    SaleLine packs = lineOf(sugar, "Sugar", 2, 50);
    packs.unitName = QString("pack");
    packs.unitMultiplier = 2;
    packs.batchNumber = QString("B-7");
    const QString id = sell({lineOf(chai, "Chai", 3, 100), packs}, std::nullopt);
    const InvoiceModel before = stored(id);
    // Taken after the sale, so the differences below belong to the edit alone.
    const Books start = books();

    // All 3 Chai stay at 100 and 1 of the 2 packs stays at 50, so the new total is 350 and the
    // refund 50.
    ASSERT_TRUE(test::run(bills().updateInvoice(id, {keep(before.items->at(0), 3), keep(before.items->at(1), 1)}, {giveBack(before.items->at(1), 1)},
                                                "paid", {}, test::rs(50), {}, test::rs(350))));
    const InvoiceModel after = stored(id);
    ASSERT_EQ(after.items->size(), 3);
    const QList<InvoiceItemModel>& l = *after.items;
    // The same ids show that the kept lines were updated in place and not written again as new
    // rows.
    EXPECT_EQ(l[0].id, before.items->at(0).id);
    EXPECT_EQ(l[0].sortOrder, 0);
    EXPECT_EQ(l[0].quantity, 3);
    EXPECT_EQ(l[1].id, before.items->at(1).id);
    EXPECT_EQ(l[1].sortOrder, 1);
    EXPECT_EQ(l[1].quantity, 1);
    EXPECT_EQ(l[1].totalPrice, test::rs(50));
    EXPECT_EQ(l[1].unitName, QString("pack")) << "what the sheet does not pass is carried over";
    EXPECT_EQ(l[1].unitMultiplier, 2);
    EXPECT_EQ(l[1].batchNumber, QString("B-7"));
    // The return line follows the kept ones and is negative in both quantity and amount, -1 at 50
    // giving -50.
    EXPECT_EQ(l[2].sortOrder, 2);
    EXPECT_EQ(l[2].quantity, -1);
    EXPECT_EQ(l[2].totalPrice, -test::rs(50));
    EXPECT_EQ(l[2].productId, QString(sugar));
    // The total counts the kept lines, 300 + 50. The return line's -50 is not taken off a second
    // time.
    EXPECT_EQ(after.totalAmount, test::rs(350));

    const Books now = books();
    EXPECT_EQ(now.sugar, start.sugar + 2) << "one pack of two back";
    EXPECT_EQ(now.chai, start.chai);
    // One movement for the one returned line; its quantity is in base units, 1 pack times 2, as
    // the Sugar count above shows.
    EXPECT_EQ(count("SELECT count(*) FROM stock_movements WHERE reference_type = 'invoice_return' AND reference_id = ?", {id}), 1);
    // A paid walk-in bill refunds in cash: the return voucher's cash out of the till, no party's.
    const QList<QVariantMap> refund = returnRowsOf("cash_entries", id);
    ASSERT_EQ(refund.size(), 1);
    EXPECT_EQ(refund.first().value("direction").toString(), "cash_out");
    EXPECT_TRUE(refund.first().value("party_id").isNull());
    EXPECT_EQ(refund.first().value("amount").toDouble(), 50);
    EXPECT_TRUE(returnRowsOf("transactions", id).isEmpty());
    EXPECT_EQ(now.cash, start.cash - test::rs(50));
    // 400 was paid at the sale and 50 handed back.
    EXPECT_EQ(after.paidAmount, test::rs(350)) << "what was really received";
    const std::optional<InvoiceModel> listed = test::localBill(id);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->totalAmount, test::rs(350)) << "the list shows the bill as stored";
    expectBillRowsQueued();
}

TEST_F(InvoiceChangesTest, EditEdgesWriteOnlyWhatTheyMean)
{
    // A returned quantity of 0 writes no line and books no stock; a kept line whose product is
    // no UUID is stored without one.
    const QString walkIn = sell({lineOf(chai, "Chai", 2, 100)}, std::nullopt);
    const InvoiceModel w = stored(walkIn);
    KeptLine odd = keep(w.items->at(0), 2);
    odd.productId = "CHAI-01";
    const double chaiBefore = books().chai;
    // Nothing comes back, so the refund is left empty and the total stays at 2 times 100.
    ASSERT_TRUE(test::run(bills().updateInvoice(walkIn, {odd}, {giveBack(w.items->at(0), 0)}, "paid", {}, {}, {}, test::rs(200))));
    const InvoiceModel w2 = stored(walkIn);
    ASSERT_EQ(w2.items->size(), 1);
    // The edit is accepted with the odd product id, and the stored line simply has no product.
    EXPECT_FALSE(w2.items->at(0).productId);
    EXPECT_EQ(books().chai, chaiBefore);
    // No bill id is needed in this query, since no return has been booked yet in this test.
    EXPECT_EQ(count("SELECT count(*) FROM stock_movements WHERE reference_type = 'invoice_return'"), 0);

    // The refund of an unpaid bill: a debit for its customer, and nothing without one.
    struct Case {
        const char* what;
        bool customer;
        // How many ledger rows the return is expected to post, which depends on whether there is a
        // customer to post them to.
        qsizetype credits;
    };
    for (const Case& c : {Case{"a customer's unpaid bill", true, 1}, Case{"an unpaid bill without customer", false, 0}}) {
        SCOPED_TRACE(c.what);
        NewSale s;
        s.items = {lineOf(sugar, "Sugar", 4, 50)};
        // Built by hand because sell() pays every bill without a customer in cash, and this loop
        // needs one that is unpaid.
        s.totalAmount = s.subtotal = test::rs(200);
        s.paymentMethod = "Credit";
        s.status = "unpaid";
        if (c.customer)
            s.customerId = ali;
        ASSERT_TRUE(test::run(bills().createInvoice(s)));
        const InvoiceModel b = stored(bills().lastSaved()->id);
        const Books start = books();
        // 3 of the 4 Sugar stay at 50, so the total is 150 and the refund 50.
        ASSERT_TRUE(test::run(bills().updateInvoice(b.id, {keep(b.items->at(0), 3)}, {giveBack(b.items->at(0), 1)}, "unpaid", {}, test::rs(50), {},
                                                    test::rs(150))));
        const QList<QVariantMap> credit = returnRowsOf("transactions", b.id);
        // Fatal, because the customer's case reads the first row just below.
        ASSERT_EQ(credit.size(), c.credits);
        EXPECT_EQ(books().cash, start.cash) << "no money moved";
        if (c.customer) {
            // In this ledger a debit row lowers what the customer owes, which the balance check
            // two lines on confirms with -50.
            EXPECT_EQ(credit.first().value("type").toString(), "debit");
            EXPECT_EQ(credit.first().value("customer_id").toString(), ali);
            EXPECT_EQ(books().customer, start.customer - test::rs(50));
        }
        EXPECT_TRUE(returnRowsOf("cash_entries", b.id).isEmpty()) << "nothing handed back";
    }
    expectBillRowsQueued();
}

// The cash a return hands back is booked into the open shift in the return's own transaction: a
// shift the file will not take keeps the return out too.
TEST_F(InvoiceChangesTest, TheRefundGoesIntoTheShiftWithTheReturnOrNeitherIsStored)
{
    const QString id = sell({lineOf(chai, "Chai", 3, 100)}, std::nullopt);
    const InvoiceModel b = stored(id);
    const ShiftFigures sold = shift();
    // The shift writes are built anew on every call, from the shift as it then stands, and handed
    // over as the last argument so that they are stored together with the return.
    const auto giveOneBack = [&] {
        return test::run(bills().updateInvoice(id, {keep(b.items->at(0), 2)}, {giveBack(b.items->at(0), 1)}, "paid", {}, test::rs(100), {},
                                               test::rs(200), posShiftsProvider().returnWrites("cash", test::rs(100))));
    };

    const auto untouched = everything();
    // The trigger fails any update of the shift table, which lets the bill's own writes begin and
    // then breaks the transaction at the shift.
    db().run("CREATE TRIGGER stuck BEFORE UPDATE ON pos_shifts BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    EXPECT_FALSE(giveOneBack());
    db().run("DROP TRIGGER stuck");
    EXPECT_EQ(everything(), untouched) << "the return is not stored without its refund in the shift";
    // The snapshot above does not hold the shift table. This also shows that the shift on screen
    // was not moved by the failed return.
    EXPECT_EQ(shift(), sold);

    // The very same edit now succeeds, so the trigger was the sole reason for the first refusal
    // and the failure left nothing behind that blocks a second try.
    ASSERT_TRUE(giveOneBack());
    EXPECT_EQ(stored(id).totalAmount, test::rs(200));
    // The refund of 100 raises the returns and lowers the expected cash by 10000 paisas each; the
    // cash sales keep the full amount sold.
    EXPECT_EQ(shift(), (ShiftFigures{.cashSales = sold.cashSales, .returns = 10000, .expectedCash = sold.expectedCash - 10000}));
    const std::optional<QVariantMap> row = test::run(OfflineRepository::instance().getById(PosShiftsNotifier::kTable, posShiftsProvider().activeShift()->id));
    ASSERT_TRUE(row);
    // The column holds rupees, so 100 here is the 10000 paisas compared above.
    EXPECT_EQ(row->value("returns_total").toDouble(), 100) << "stored, not only shown";
    expectBillRowsQueued();
}

// Each case spoils one line in one way. The refusal must cover the whole edit, so neither the good
// lines nor the totals may be written, and the bill list must still show the old total.
TEST_F(InvoiceChangesTest, ABadLineRefusesTheWholeEditAndChangesNothing)
{
    const QString id = sell({lineOf(chai, "Chai", 3, 100)}, std::nullopt);
    const InvoiceModel b = stored(id);
    // NaN answers false to every ordered comparison, so a test for less than zero lets it through;
    // it needs a case of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        QList<KeptLine> kept;
        QList<ReturnedLine> returned;
    };
    // The bad lines are copies of the stored one with a single value changed, which leaves that
    // value as the thing the case is about.
    KeptLine negative = keep(b.items->at(0), -1);
    KeptLine notANumber = keep(b.items->at(0), nan);
    KeptLine belowZeroPrice = keep(b.items->at(0), 2);
    belowZeroPrice.unitPrice = -test::rs(1);
    ReturnedLine infinite = giveBack(b.items->at(0), std::numeric_limits<double>::infinity());
    ReturnedLine cheapReturn = giveBack(b.items->at(0), 1);
    cheapReturn.unitPrice = -test::rs(5);
    const QList<Case> cases{
        {"a kept quantity below 0", {negative}, {}},
        {"a kept quantity that is no number", {notANumber}, {giveBack(b.items->at(0), 1)}},
        {"a kept price below 0", {belowZeroPrice}, {giveBack(b.items->at(0), 1)}},
        {"a returned quantity that is not finite", {keep(b.items->at(0), 2)}, {infinite}},
        {"a returned price below 0", {keep(b.items->at(0), 2)}, {cheapReturn}},
    };
    // One snapshot serves all the cases, so a write by any of them also shows in those that
    // follow.
    const auto before = everything();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(test::run(bills().updateInvoice(id, c.kept, c.returned, "paid", {}, test::rs(100), {}, test::rs(200))));
        EXPECT_TRUE(bills().lastError()) << "the reason is given";
        EXPECT_EQ(everything(), before);
        ASSERT_TRUE(test::localBill(id));
        // The list must not run ahead of the database: the sale was 3 at 100, and the 200 of the
        // refused edit must not appear.
        EXPECT_EQ(test::localBill(id)->totalAmount, test::rs(300));
    }
}

TEST_F(InvoiceChangesTest, WithoutTheRightNoChangeHappens)
{
    const QString id = sell({lineOf(chai, "Chai", 3, 100)}, ali);
    const InvoiceModel b = stored(id);
    // Taken while the session still has its rights, before the role is switched.
    const auto before = everything();
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
    // The same figures are accepted in the first test, so the refusal here comes from the session
    // and not from the lines or the amounts.
    EXPECT_FALSE(test::run(bills().updateInvoice(id, {keep(b.items->at(0), 2)}, {giveBack(b.items->at(0), 1)}, "unpaid", {}, test::rs(100), {},
                                                 test::rs(200))));
    EXPECT_FALSE(test::run(bills().updatePaymentStatus(id, "paid")));
    EXPECT_FALSE(test::run(bills().deleteInvoice(id)));
    EXPECT_EQ(everything(), before);
    // A refused delete must not leave a copy in the recycle bin either.
    EXPECT_TRUE(binned.isEmpty());
}

// A sale of 3 Chai at 100 (or 1 for an exchange) as it was paid, for the return table.
struct PaidAs {
    // The defaults are a walk-in's bill of 300 paid in full. The amounts are in rupees, and a case
    // names just what differs from that.
    bool ali = false;
    qint64 paid = 300;
    qint64 discount = 0;
    double chai = 3;
};

TEST_F(InvoiceChangesTest, ReturnsAndExchangesMoveStockBalanceAndCashByWhatTheSheetShows)
{
    // Builds an edit that raises the return of the first line by one unit at a time, the way the
    // sheet's button would be pressed.
    const auto back = [](int units) {
        return [units](BillReturnEdit& e) {
            for (int i = 0; i < units; ++i)
                e.raiseReturn(0);
        };
    };
    struct Case {
        const char* what;
        PaidAs sale;
        std::function<void(BillReturnEdit&)> edit;
        // Moves against the books right after the sale (or after the first edit).
        double chai, sugar;
        // Customer and cash are moves in rupees, whereas total and paid below are the bill's own
        // figures after the edit.
        qint64 customer, cash;
        qint64 total, paid;
        // An edit saved before the one measured.
        std::function<void(BillReturnEdit&)> before = {};
        // The bill's discount after the edit, when the goods back took a share of it.
        std::optional<qint64> discountAfter = std::nullopt;
        // The bill's status after the edit, when it changes with it.
        std::optional<InvoiceStatus> statusAfter = std::nullopt;
    };
    // Chai back (some or all) for one Sugar at the rate.
    const auto swap = [this](int units, qint64 rate) {
        // The fixture is captured because the Sugar id is one of its members. The new Sugar is
        // added after the returns, in the same edit.
        return [this, units, rate](BillReturnEdit& e) {
            for (int i = 0; i < units; ++i)
                e.raiseReturn(0);
            e.addItem(sugar, "Sugar", 1, test::rs(rate));
        };
    };
    // On a bill of 1 Chai at 100 this gives a total of 150, so there are 50 more to collect or to
    // owe.
    const auto exchange = swap(1, 150);
    // What is owed is reduced first and cash is handed back for the rest. Ali's bill of 300 with
    // 100 paid leaves 200 owed; when all 3 come back, 200 goes off his balance and 100 out of the
    // till. When just 1 comes back, the refund of 100 fits within the 200 and no cash moves.
    const QList<Case> cases{
        {"a paid cash bill, 1 of 3 back: 100 in cash", {}, back(1), 1, 0, 0, -100, 200, 200},
        {"every unit back: all of it in cash", {}, back(3), 3, 0, 0, -300, 0, 0},
        // The goods back take their share of the discount: 4 at 100 less 100, one back refunds 75 (it
        // once refunded 100, the whole discount staying on the kept three).
        {"a bill with a discount: the goods back take their share of it", {.paid = 300, .discount = 100, .chai = 4}, back(1), 1, 0, 0, -75, 225, 225,
         {}, 75},
        {"Ali's paid bill: cash back, his balance untouched", {.ali = true}, back(1), 1, 0, 0, -100, 200, 200},
        {"Ali's credit bill: no cash, his balance lowered", {.ali = true, .paid = 0}, back(1), 1, 0, -100, 0, 200, 0},
        {"partly paid, 1 back: he still owes more than the refund, so no cash", {.ali = true, .paid = 100}, back(1), 1, 0, -100, 0, 200, 100},
        {"partly paid, all back: cash only up to what was paid, the rest off the balance", {.ali = true, .paid = 100}, back(3), 3, 0, -200, -100,
         0, 0},
        // The extra of an exchange that raises the bill is booked: a walk-in pays it at the counter
        // (it was once taken nowhere, the bill short of its total), a customer owes it.
        {"a walk-in's exchange raising the bill: the extra taken in cash", {.paid = 100, .chai = 1}, exchange, 1, -1, 0, 50, 150, 150, {}, {},
         InvoiceStatus::paid},
        {"Ali's credit bill raised: the extra added to what he owes", {.ali = true, .paid = 0, .chai = 1}, exchange, 1, -1, 50, 0, 150, 0, {}, {},
         InvoiceStatus::unpaid},
        {"Ali's paid bill raised: he owes the extra, the bill is part paid", {.ali = true, .paid = 100, .chai = 1}, exchange, 1, -1, 50, 0, 150, 100,
         {}, {}, InvoiceStatus::partial},
        {"an exchange lowering the bill: the difference back in cash", {.paid = 100, .chai = 1}, swap(1, 60), 1, -1, 0, -40, 60, 60},
        {"an even exchange: no money moves", {.paid = 100, .chai = 1}, swap(1, 100), 1, -1, 0, 0, 100, 100, {}, {}, InvoiceStatus::paid},
        {"a discounted bill, part back for more: the discount stays whole, the extra is taken", {.paid = 300, .discount = 100, .chai = 4},
         swap(1, 150), 1, -1, 0, 50, 350, 350},
        {"a discounted bill, all back for less: the goods back take the discount along", {.paid = 300, .discount = 100, .chai = 4}, swap(4, 200), 4,
         -1, 0, -150, 150, 150, {}, 50},
        {"saved again without a change: nothing restocked or refunded twice", {}, [](BillReturnEdit&) {}, 0, 0, 0, 0, 200, 200, back(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewSale s;
        s.items = {lineOf(chai, "Chai", c.sale.chai, 100)};
        // The cases sell whole units, so the product is a whole number of rupees and the cast
        // loses nothing.
        s.subtotal = test::rs(qint64(c.sale.chai * 100));
        s.discount = test::rs(c.sale.discount);
        s.totalAmount = s.subtotal - s.discount;
        s.paidAmount = test::rs(c.sale.paid);
        s.remainingBalance = s.totalAmount - s.paidAmount;
        // The status follows from the amounts: nothing left over is paid, nothing paid is unpaid,
        // and anything between is partial. 100 paid of 300 gives partial, and the payment method
        // is then chosen from the status.
        s.status = s.remainingBalance.isZero() ? "paid" : s.paidAmount.isZero() ? "unpaid" : "partial";
        s.paymentMethod = s.status == "paid" ? "cash" : s.status == "unpaid" ? "Credit" : "Partial";
        if (c.sale.ali)
            s.customerId = ali;
        ASSERT_TRUE(test::run(bills().createInvoice(s))) << bills().lastError().value_or(QString()).toStdString();
        const QString id = bills().lastSaved()->id;
        // Saved exactly as the sheet saves it: its own lines and figures.
        const auto save = [&](const std::function<void(BillReturnEdit&)>& change) {
            // The bill is read again for each save, so a second edit starts from what the first
            // one stored, its return line included.
            const InvoiceModel bill = stored(id);
            BillReturnEdit edit(bill);
            change(edit);
            // The discount passed is the bill's present one, even where the edit is expected to
            // lower it. The refund and the new total come from the sheet's own calculation.
            return test::run(bills().updateInvoice(id, edit.keptLines(), edit.returnedLines(), toText(bill.status), bill.discount, edit.refundDue(),
                                                   bill.taxAmount, edit.newGrandTotal()));
        };
        if (c.before) {
            // This edit is done before the books are noted, so its moves are not counted in the
            // case's figures.
            ASSERT_TRUE(save(c.before)) << bills().lastError().value_or(QString()).toStdString();
        }
        const Books start = books();
        // Counted over the whole table, so that an edit moving no goods can be shown to have added
        // no row at all.
        const qint64 stockRows = count("SELECT count(*) FROM stock_movements");
        ASSERT_TRUE(save(c.edit)) << bills().lastError().value_or(QString()).toStdString();
        const Books now = books();
        EXPECT_EQ(now.chai, start.chai + c.chai);
        EXPECT_EQ(now.sugar, start.sugar + c.sugar);
        EXPECT_EQ(now.customer, start.customer + test::rs(c.customer));
        EXPECT_EQ(now.cash, start.cash + test::rs(c.cash));
        EXPECT_EQ(now.supplier, start.supplier);
        const InvoiceModel after = stored(id);
        EXPECT_EQ(after.totalAmount, test::rs(c.total));
        EXPECT_EQ(after.paidAmount, test::rs(c.paid)) << "the paid amount follows the cash handed back";
        // The discount falls when the goods back outweigh the new ones. With 4 Chai at 100 less
        // 100, returning all for one Sugar at 200 leaves half the goods' value, so half the
        // discount stays: 200 - 50 = 150 on the bill and 150 back in cash. A case without its own
        // figure expects the discount of the sale.
        EXPECT_EQ(after.discount, test::rs(c.discountAfter.value_or(c.sale.discount)));
        if (c.statusAfter) {
            EXPECT_EQ(after.status, *c.statusAfter);
        }
        // The disagreements are joined into one text and compared with an empty one, so a failure
        // prints what does not agree.
        EXPECT_EQ(test::booksDisagreements(context(), business).join('\n').toStdString(), "");
        if (c.chai == 0 && c.sugar == 0) {
            EXPECT_EQ(count("SELECT count(*) FROM stock_movements"), stockRows) << "no stock row for an edit that moves none";
        }
        expectBillRowsQueued();
    }
}

// A bill raised by an exchange stays booked through what may follow: its receipt, the exchanged
// goods coming back, a payment mark, its delete and its restore.
TEST_F(InvoiceChangesTest, ABillRaisedByAnExchangeKeepsTheBooksThroughItsLaterChanges)
{
    struct Bill {
        const char* what;
        std::optional<QString> customer;
        QString method, status;
        qint64 paid;
        // Sends the payment to the bank account instead of the till, so the later changes are also
        // checked on a bill whose money is not cash.
        bool intoHbl = false;
    };
    const QList<Bill> kinds{
        {"a walk-in's cash bill", std::nullopt, "cash", "paid", 100},
        {"a walk-in's bill paid into HBL", std::nullopt, "Bank Transfer", "paid", 100, true},
        {"Ali's credit bill", ali, "Credit", "unpaid", 0},
        {"Ali's bill paid in cash", ali, "cash", "paid", 100},
    };
    for (const Bill& kind : kinds) {
        SCOPED_TRACE(kind.what);
        NewSale s;
        s.items = {lineOf(chai, "Chai", 1, 100)};
        s.subtotal = s.totalAmount = test::rs(100);
        s.paidAmount = test::rs(kind.paid);
        // The customer hands over exactly what the bill counts as paid, so there is no change at
        // the start.
        s.receivedAmount = s.paidAmount;
        s.remainingBalance = s.totalAmount - s.paidAmount;
        s.customerId = kind.customer;
        s.paymentMethod = kind.method;
        s.status = kind.status;
        if (kind.intoHbl)
            s.bankId = hbl, s.bankName = "HBL";
        ASSERT_TRUE(test::run(bills().createInvoice(s))) << bills().lastError().value_or(QString()).toStdString();
        // Not const, because the restore step gives the bill a new id, which save() and the
        // remaining checks then use.
        QString id = bills().lastSaved()->id;
        const auto save = [&](const std::function<void(BillReturnEdit&)>& change) {
            const InvoiceModel bill = stored(id);
            BillReturnEdit edit(bill);
            change(edit);
            return test::run(bills().updateInvoice(id, edit.keptLines(), edit.returnedLines(), toText(bill.status), bill.discount, edit.refundDue(),
                                                   bill.taxAmount, edit.newGrandTotal()));
        };
        struct Step {
            const char* what;
            std::function<bool()> act;
        };
        // The exchange makes the bill 2 times 90, which is 180 and 80 above the first 100. Each
        // later step works on the bill as the previous one left it.
        const QList<Step> steps{
            {"1 Chai back for 2 Sugar at 90", [&] {
                 const bool done = save([this](BillReturnEdit& e) {
                     e.raiseReturn(0);
                     e.addItem(sugar, "Sugar", 2, test::rs(90));
                 });
                 // Read after the save, so the received and change amounts compared here are those
                 // that were stored.
                 const InvoiceModel after = stored(id);
                 EXPECT_EQ(after.receivedAmount.value_or(Money{}) - after.effectiveChangeAmount(), after.paidAmount)
                     << "the receipt's received less change is what was paid";
                 return done;
             }},
            {"1 of the Sugar back", [&] { return save([](BillReturnEdit& e) { e.raiseReturn(0); }); }},
            {"marked paid", [&] { return test::run(bills().updatePaymentStatus(id, "paid")); }},
            {"deleted", [&] { return test::run(bills().deleteInvoice(id)); }},
            {"restored", [&] {
                 // The restore is tried only when a copy was recorded. The list keeps growing over
                 // the kinds of bill, so the last item is the one just deleted.
                 const bool done = !binned.isEmpty() && test::run(bills().restoreInvoice(binned.last().originalData));
                 id = liveIdOf(binned.last().originalData.value("invoice_number").toString());
                 return done;
             }},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            ASSERT_TRUE(step.act()) << bills().lastError().value_or(QString()).toStdString();
            // The agreement is checked after each step and not once at the end, so the failing
            // message names the change that broke the books.
            EXPECT_EQ(test::booksDisagreements(context(), business).join('\n').toStdString(), "");
            expectBillRowsQueued();
        }
    }
}

// Here the lines are well formed, but their figures do not fit the stored bill or each other. The
// notifier has to work the amounts out for itself and refuse the edit when they differ from those
// it was given.
TEST_F(InvoiceChangesTest, AnEditThatDisagreesWithTheBillIsRefusedAndWritesNothing)
{
    const QString id = sell({lineOf(chai, "Chai", 3, 100)}, std::nullopt);
    const InvoiceModel b = stored(id);
    const InvoiceItemModel& line = b.items->at(0);
    // 2 at 40 make 80, and 300 - 80 gives the refund of 220. The figures fit each other, so only a
    // comparison with the price on the stored bill can find the change.
    KeptLine cheaper = keep(line, 2);
    cheaper.unitPrice = test::rs(40);
    struct Case {
        const char* what;
        QList<KeptLine> kept;
        QList<ReturnedLine> returned;
        qint64 discount, refund, total;
    };
    // The last two cases are about units. Of 3 sold, 4 cannot come back; and with 1 kept and 1
    // back, one unit is left without a place although the refund of 200 and the total of 100 add
    // up to the bill.
    const QList<Case> cases{
        {"a refund above the computed one", {keep(line, 2)}, {giveBack(line, 1)}, 0, 150, 200},
        {"a refund below the computed one", {keep(line, 2)}, {giveBack(line, 1)}, 0, 50, 200},
        {"a total that is not the kept lines'", {keep(line, 2)}, {giveBack(line, 1)}, 0, 100, 250},
        {"a discount the bill never had", {keep(line, 2)}, {giveBack(line, 1)}, 100, 200, 100},
        {"a kept line at a lower price", {cheaper}, {giveBack(line, 1)}, 0, 220, 80},
        {"more units back than were sold", {}, {giveBack(line, 4)}, 0, 300, 0},
        {"units that neither stay nor come back", {keep(line, 1)}, {giveBack(line, 1)}, 0, 200, 100},
    };
    const auto before = everything();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(test::run(bills().updateInvoice(id, c.kept, c.returned, "paid", test::rs(c.discount), test::rs(c.refund), {}, test::rs(c.total))));
        EXPECT_TRUE(bills().lastError()) << "the reason is given";
        EXPECT_EQ(everything(), before) << "nothing is written";
    }
    // The same edit with the figures that agree is taken.
    EXPECT_TRUE(test::run(bills().updateInvoice(id, {keep(line, 2)}, {giveBack(line, 1)}, "paid", {}, test::rs(100), {}, test::rs(200))));
}

// Walks a walk-in's bill and a customer's bill through their marks. The walk-in's money moves
// through the till alone, while the customer's also moves the ledger.
TEST_F(InvoiceChangesTest, PaymentStatusBooksOnlyWhatChangesHands)
{
    // A walk-in's bill marked unpaid: what was counted as paid was never taken, and leaves the
    // till (it once kept the whole amount as paid and moved no money).
    const QString walkIn = sell({lineOf(chai, "Chai", 1, 100)}, std::nullopt);
    const qint64 entries = count("SELECT count(*) FROM transactions");
    const Books before = books();
    ASSERT_TRUE(test::run(bills().updatePaymentStatus(walkIn, "unpaid")));
    EXPECT_EQ(stored(walkIn).status, InvoiceStatus::unpaid);
    EXPECT_EQ(stored(walkIn).paidAmount, Money{});
    EXPECT_EQ(books().cash - before.cash, -test::rs(100));
    // The money leaving the till is booked as a payment voucher of the bill, in rupees.
    EXPECT_EQ(count("SELECT count(*) FROM vouchers WHERE invoice_id = ? AND voucher_type = 'payment' AND total_amount = 100", {walkIn}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM transactions"), entries) << "no party's ledger";
    // A status the bill cannot have is refused, not stored (a stored "overdue" read back as paid).
    EXPECT_FALSE(test::run(bills().updatePaymentStatus(walkIn, "overdue")));
    // Read as raw text from the table, since reading it through the model would show the parsed
    // status and not what was stored.
    EXPECT_EQ(db().scalar("SELECT status FROM invoices WHERE id = ?", {walkIn}).toString(), "unpaid");
    EXPECT_EQ(count("SELECT count(*) FROM transactions"), entries);

    // A paid bill of a customer marked paid again books nothing: nothing is unpaid.
    NewSale s;
    s.items = {lineOf(sugar, "Sugar", 2, 50)};
    // A customer's bill paid in full, which sell() does not make; status and method stay at the
    // defaults of a new sale.
    s.totalAmount = s.subtotal = s.paidAmount = test::rs(100);
    s.customerId = ali;
    ASSERT_TRUE(test::run(bills().createInvoice(s)));
    const QString paid = bills().lastSaved()->id;
    // An unchanged queue length is the sign that the second paid mark wrote nothing that would
    // have to be sent.
    const qint64 queued = count("SELECT count(*) FROM _sync_queue");
    ASSERT_TRUE(test::run(bills().updatePaymentStatus(paid, "paid")));
    EXPECT_EQ(count("SELECT count(*) FROM _sync_queue"), queued) << "nothing stored";
    const Books paidBefore = books();
    ASSERT_TRUE(test::run(bills().updatePaymentStatus(paid, "unpaid")));
    // Posted from the bill's own voucher, which names the bill: Ali owes it again, the till gives it back.
    const QList<QVariantMap> back = db().query("SELECT t.* FROM transactions t JOIN vouchers v ON v.id = t.voucher_id WHERE v.invoice_id = ?", {paid});
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back.first().value("amount").toDouble(), 100) << "what was received";
    // In this ledger a credit row raises what the customer owes, here by the 100 that the till
    // gives back.
    EXPECT_EQ(back.first().value("type").toString(), "credit");
    EXPECT_EQ(books().customer - paidBefore.customer, test::rs(100));
    EXPECT_EQ(books().cash - paidBefore.cash, -test::rs(100));
    EXPECT_EQ(stored(paid).paidAmount, Money{});
    expectBillRowsQueued();
}

// A payment marked on a bill goes through the books like its sale: after every mark, and after
// the bill's delete and restore, the till, the party's ledger and the vouchers agree.
TEST_F(InvoiceChangesTest, EveryPaymentMarkKeepsTheBooksAgreeing)
{
    const QString walkIn = sell({lineOf(chai, "Chai", 1, 100)}, std::nullopt);
    const QString credit = sell({lineOf(sugar, "Sugar", 2, 50)}, ali);
    // Checked before the first mark, so that a later disagreement can be put down to the marks and
    // not to the two sales.
    ASSERT_EQ(test::booksDisagreements(context(), business), QStringList());
    // Ali's bill is paid, taken back and paid again, so it ends as paid with several vouchers of
    // its own. The delete that follows has to cancel all of them.
    const std::pair<QString, const char*> marks[] = {{walkIn, "unpaid"}, {walkIn, "paid"}, {credit, "paid"}, {credit, "unpaid"}, {credit, "paid"}};
    for (const auto& [bill, status] : marks) {
        SCOPED_TRACE(std::string(status) + " " + stored(bill).invoiceNumber.toStdString());
        ASSERT_TRUE(test::run(bills().updatePaymentStatus(bill, status)));
        EXPECT_EQ(test::booksDisagreements(context(), business).join('\n').toStdString(), "");
    }
    ASSERT_TRUE(test::run(bills().deleteInvoice(credit)));
    EXPECT_EQ(test::booksDisagreements(context(), business).join('\n').toStdString(), "") << "the delete cancels the sale and every mark";
    // Cancelled vouchers may remain in the table, but none of the bill's may still count as
    // approved.
    EXPECT_EQ(count("SELECT count(*) FROM vouchers WHERE invoice_id = ? AND status = 'approved'", {credit}), 0);
    ASSERT_FALSE(binned.isEmpty());
    ASSERT_TRUE(test::run(bills().restoreInvoice(binned.last().originalData)));
    EXPECT_EQ(test::booksDisagreements(context(), business).join('\n').toStdString(), "") << "the restored bill is booked as it stood";
}

TEST_F(InvoiceChangesTest, ADeleteAndItsRecycleBinCopyAreStoredTogetherOrNotAtAll)
{
    // Replaces the hook of SetUp with the real recycle bin. Its writes are returned to the delete,
    // which stores them in its own transaction; that is what ties the two together.
    invoicesProvider().setRecycleBin([](RecycleBinNotifier::NewItem item, const QString& business) {
        return recycleBinProvider().itemWrites(std::move(item), business);
    });
    const QString id = sell({lineOf(chai, "Chai", 2, 100)}, ali);
    ASSERT_FALSE(id.isEmpty());
    const auto binItems = [this] { return db().scalar("SELECT count(*) FROM recycle_bin_items WHERE entity_type = 'invoice'").toInt(); };

    // The copy cannot be stored: the bill is not deleted either, and nothing it moved has moved.
    db().exec("CREATE TRIGGER no_bin BEFORE INSERT ON recycle_bin_items BEGIN SELECT RAISE(ABORT, 'no room'); END");
    const auto before = everything();
    EXPECT_FALSE(test::run(bills().deleteInvoice(id)));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(binItems(), 0);
    // The list is checked apart from the database, because a delete that took the bill off the
    // list too early would leave the tables looking right.
    EXPECT_TRUE(test::localBill(id)) << "the bill left the list without its copy";

    // Stored: both are there the moment the delete returns, and both are queued.
    db().exec("DROP TRIGGER no_bin");
    ASSERT_TRUE(test::run(bills().deleteInvoice(id)));
    EXPECT_EQ(binItems(), 1);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'recycle_bin_items'").toInt(), 1);
    // A deleted row may stay in the table marked pending_delete until it is sent, so the query
    // leaves such rows out.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM invoices WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {id}).toInt(), 0);
}

TEST_F(InvoiceChangesTest, TheRecycleBinCopyCutsTheTotalAndARestoreWithoutIdOrTimeGetsNewOnes)
{
    NewSale s;
    s.items = {lineOf(chai, "Chai", 1, 1500)};
    s.subtotal = test::rs(1500);
    // The total has paisas on purpose: 1500.75 rounded would read 1501, and the bin's text must
    // read 1500.
    s.totalAmount = s.paidAmount = *Money::fromDouble(1500.75);
    ASSERT_TRUE(test::run(bills().createInvoice(s)));
    const InvoiceModel bill = stored(bills().lastSaved()->id);
    const double chaiSold = books().chai;
    ASSERT_TRUE(test::run(bills().deleteInvoice(bill.id)));
    EXPECT_FALSE(test::localBill(bill.id));
    EXPECT_EQ(books().chai, chaiSold + 1);
    ASSERT_EQ(binned.size(), 1);
    EXPECT_EQ(binned[0].title, "Invoice #" + bill.invoiceNumber);
    EXPECT_EQ(binned[0].amountOrDetails, "Rs 1500 • PAID");
    EXPECT_EQ(binned[0].entityType, "invoice");
    EXPECT_EQ(binned[0].moduleCategory, "bills");
    EXPECT_EQ(binned[0].originalData.value("invoice_number").toString(), bill.invoiceNumber);
    // The bill's lines are not removed with it, so a restore on this PC can still find them.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM invoice_items WHERE invoice_id = ?", {bill.id}).toInt(), 1) << "the lines stay";

    // The copy is changed in three ways: no id, no time, and one key that is no column of the
    // table. The restore must fill in the first two and pass over the third.
    QJsonObject copy = binned[0].originalData;
    copy.remove("id");
    copy.remove("created_at");
    copy.insert("not_a_column", "ignored");
    ASSERT_TRUE(test::run(bills().restoreInvoice(copy))) << bills().lastError().value_or(QString()).toStdString();
    // This query does not filter by sync status, so it also expects that no row of the deleted
    // bill is left under this number.
    const QList<QVariantMap> rows = db().query("SELECT id, created_at FROM invoices WHERE invoice_number = ?", {bill.invoiceNumber});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_NE(rows[0].value("id").toString(), bill.id);
    // A copy that names no bill of this PC (deleted on another counter) brings its own lines.
    EXPECT_EQ(binned[0].originalData.value("invoice_items").toArray().size(), 1);
    EXPECT_EQ(db().scalar("SELECT product_name FROM invoice_items WHERE invoice_id = ?", {rows[0].value("id")}).toString(), "Chai");
    const QDateTime restoredAt = QDateTime::fromString(rows[0].value("created_at").toString(), Qt::ISODateWithMs);
    // The restore takes the time from the application's clock. The few seconds allowed cover the
    // time between the restore and this check.
    EXPECT_LE(std::abs(restoredAt.secsTo(Clock::instance().now())), 5) << "now";

    // The same copy with its id restores once; a second tap writes nothing.
    const auto before = everything();
    QJsonObject again = binned[0].originalData;
    // With the id of the bill that is already live, the restore finds it there. It reports
    // success, and the snapshot, queue included, must stay the same.
    again.insert("id", rows[0].value("id").toString());
    ASSERT_TRUE(test::run(bills().restoreInvoice(again)));
    EXPECT_EQ(everything(), before);
    expectBillRowsQueued();
}

// A cancelled voucher stays in the books and keeps its number, so the restored bill cannot use
// that number again and takes a suffix that goes up with each restore.
TEST_F(InvoiceChangesTest, ARestoredBillPostsItsVoucherUnderAFreeNumber)
{
    const QString id = sell({lineOf(chai, "Chai", 2, 100)}, std::nullopt);
    const InvoiceModel bill = stored(id);
    ASSERT_TRUE(test::run(bills().deleteInvoice(id)));
    ASSERT_TRUE(test::run(bills().restoreInvoice(binned.last().originalData)));
    // The voucher's number is SV- followed by the invoice number without its first four
    // characters.
    const QString number = "SV-" + bill.invoiceNumber.mid(4);
    EXPECT_EQ(db().scalar("SELECT status FROM vouchers WHERE voucher_number = ?", {number}).toString(), "cancelled");
    EXPECT_EQ(db().scalar("SELECT status FROM vouchers WHERE voucher_number = ?", {number + "-R1"}).toString(), "approved");
    // The bill has a new id since the restore, so the live one is looked up by its number.
    ASSERT_TRUE(test::run(bills().deleteInvoice(liveIdOf(bill.invoiceNumber))));
    ASSERT_TRUE(test::run(bills().restoreInvoice(binned.last().originalData)));
    EXPECT_EQ(db().scalar("SELECT status FROM vouchers WHERE voucher_number = ?", {number + "-R1"}).toString(), "cancelled");
    EXPECT_EQ(db().scalar("SELECT status FROM vouchers WHERE voucher_number = ?", {number + "-R2"}).toString(), "approved");
}

TEST_F(InvoiceChangesTest, EachLifeOfABillGivesItsGoodsBackWhenItIsDeleted)
{
    const double start = books().chai;
    QString id = sell({lineOf(chai, "Chai", 2, 100)}, std::nullopt);
    const QString number = stored(id).invoiceNumber;
    // Each round begins with a live bill, deletes it and restores it, so the loop also leaves a
    // live bill behind.
    for (int life = 1; life <= 3; ++life) {
        SCOPED_TRACE(life);
        EXPECT_EQ(books().chai, start - 2);
        ASSERT_TRUE(test::run(bills().deleteInvoice(id))) << bills().lastError().value_or(QString()).toStdString();
        EXPECT_EQ(books().chai, start) << "the delete gave nothing back";
        // The note names the invoice number, which is the same in every life, so the count grows
        // by one per delete: 1, 2, then 3. A delete that took the goods as already returned in an
        // earlier life would leave it behind.
        EXPECT_EQ(db().scalar("SELECT count(DISTINCT id) FROM stock_movements WHERE direction = 'stock_in' AND notes = ?", {"Deleted Invoice " + number})
                      .toInt(),
                  life);
        ASSERT_TRUE(test::run(bills().restoreInvoice(binned.last().originalData)));
        id = liveIdOf(number);
    }
    expectBillRowsQueued();
}

// A delete confirmed twice while the first waits for the database worker: the second finds the
// bill gone, so the goods go back once and the bin holds one copy.
TEST_F(InvoiceChangesTest, TwoDeletesOfOneBillGiveItsGoodsBackOnce)
{
    const double start = books().chai;
    const QString id = sell({lineOf(chai, "Chai", 2, 100)}, std::nullopt);
    const qsizetype binnedBefore = binned.size();
    // Empty until the delete has finished, which tells a pending delete from one that was refused.
    std::optional<bool> first;
    std::optional<bool> second;
    {
        // Both deletes are started while the worker is held, so neither can be stored before the
        // other has begun. The block's end destroys the hold and lets them run.
        test::HeldWorker held(OfflineDatabase::instance());
        // The lambda captures nothing and gets all it needs as parameters. It is a temporary that
        // is gone once this statement ends, while its coroutine lives on; captures would go with
        // it, but parameters are kept in the coroutine's frame.
        startDetached([](InvoiceNotifier& n, QString bill, std::optional<bool>& out) -> QCoro::Task<> { out = co_await n.deleteInvoice(bill); }(
            bills(), id, first));
        startDetached([](InvoiceNotifier& n, QString bill, std::optional<bool>& out) -> QCoro::Task<> { out = co_await n.deleteInvoice(bill); }(
            bills(), id, second));
    }
    ASSERT_TRUE(test::waitUntil([&] { return first && second; }));
    // Both must have finished, and with different answers: the delete that comes second reports
    // failure instead of success without work.
    EXPECT_NE(*first, *second) << "one of the two deletes is stored";
    EXPECT_EQ(books().chai, start) << "the goods went back once";
    EXPECT_EQ(binned.size(), binnedBefore + 1);
}

} // namespace
} // namespace tv
