// A sale stored whole on the counter: its bill, lines, stock, shift and sales voucher, each row
// with its queued change; numbered by this counter; stored once however often it is saved; when
// a write fails, nothing of it at all; and when the books refuse its voucher, the bill with the
// voucher posted again later.
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/models/transaction_model.h"
#include "features/ledger/services/party_ledger.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/state/pos_shifts_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/state/voucher_providers.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_session_service.h"
#include "core/utils/text_values.h"
#include "support/local_bills.h"
#include "support/books_check.h"
#include "support/killed_counter.h"
#include "support/money_printer.h"
#include "features/pos/services/sale_rows.h"
#include "features/pos/services/unbooked_sales.h"
#include "features/vouchers/models/voucher_model.h"
#include "support/test_app.h"
#include "support/products_listed.h"

namespace tv {
namespace {

// The tables a sale writes into, each row waiting for the backend with its queued change.
const std::initializer_list<const char*> kSaleTables = {"invoices", "invoice_items", "stock_movements", "transactions", "cash_entries"};

// What is stored of the sales of a test: the sale's own rows and their queue entries.
struct SaleWritten {
    // Movements count only when they refer to an invoice, so stock moved for other reasons does
    // not show. The queue count leaves out voucher entries; tests that care about those count them
    // separately.
    qint64 bills, lines, saleMovements, vouchers, ledger, cash, queued;
    // Compares every count at once, so one check of before against after shows that a refused sale
    // left nothing.
    bool operator==(const SaleWritten&) const = default;
};

// GoogleTest finds this by the type's namespace and prints the named counts when a comparison
// fails, in place of raw bytes.
void PrintTo(const SaleWritten& w, std::ostream* out)
{
    *out << "{bills " << w.bills << ", lines " << w.lines << ", movements " << w.saleMovements << ", vouchers " << w.vouchers << ", ledger "
         << w.ledger << ", cash " << w.cash << ", queued " << w.queued << "}";
}

// Sales go through the real stores into the local database while offline, starting from ten Chai
// at a price of 50. Results are read back with SQL as well as from the stores, so a figure that is
// right only in memory does not pass.
class InvoiceSaleTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Offline before the first write, so the changes stay in the queue, where written() and
        // expectEveryRowQueued look for them.
        test::fakeConnectivity().set(false);
        // The lists have to be loaded before the first product is added, since addProduct reads
        // the new id from the product list.
        ASSERT_TRUE(test::waitUntil([] {
            return test::productsListed() && invoicesProvider().state().loaded() && !customersProvider().state().isLoading();
        }));
        chai = addProduct("Chai", 10);
        // Read back from the product's row, so the rows a test inserts by hand belong to the same
        // business as those the app writes.
        business = db().scalar("SELECT business_id FROM products WHERE id = ?", {chai}).toString();
        ASSERT_FALSE(business.isEmpty());
        // The middle part of this counter's bill numbers; numbered() cannot foretell them without
        // it.
        tag = test::run(voucherRepositoryProvider(context().scope()).counterTag());
        ASSERT_FALSE(tag.isEmpty());
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    qint64 count(const QByteArray& sql, const QVariantList& args = {}) { return db().scalar(sql, args).toLongLong(); }
    // Reads the stored stock, not the product list in memory; some tests compare the two.
    double stockOf(const QString& id) { return db().scalar("SELECT stock_quantity FROM products WHERE id = ?", {id}).toDouble(); }

    // The id is taken from the first place in the list, so this relies on the product just added
    // being listed there.
    QString addProduct(const QString& name, double stock)
    {
        ProductModel p = ProductNotifier::draft();
        p.name = name;
        p.stockQuantity = stock;
        EXPECT_TRUE(test::run(productsProvider().addProduct(p)));
        return productsProvider().state().list().first().id;
    }
    // The price is for one unit as sold and the multiplier says how many base units that is: a
    // quantity of 2 at 600 with multiplier 12 costs 1200 and moves 24 from stock.
    static SaleLine line(const QString& product, double quantity, qint64 price = 50, double multiplier = 1)
    {
        SaleLine l;
        l.productId = product;
        l.productName = QStringLiteral("Item");
        l.quantity = quantity;
        l.unitPrice = test::rs(price);
        l.unitMultiplier = multiplier;
        return l;
    }
    // Fully paid unless the caller changes it: the line totals are added up and the sum is also
    // the subtotal and the paid amount. Three Chai give 150 in all three. No customer, number or
    // draft id is set.
    static NewSale saleOf(QList<SaleLine> lines)
    {
        NewSale s;
        s.items = std::move(lines);
        for (const SaleLine& l : s.items)
            s.totalAmount += l.lineTotal();
        s.subtotal = s.paidAmount = s.totalAmount;
        return s;
    }
    NewSale sale(double quantity) { return saleOf({line(chai, quantity)}); }
    // Takes a copy, so a test can hand the same sale over twice.
    bool create(NewSale s) { return test::run(invoicesProvider().createInvoice(std::move(s))); }
    // Pads the sequence to four digits: 2 becomes "INV-", the tag and "-0002".
    QString numbered(int sequence) const { return QStringLiteral("INV-%1-%2").arg(tag).arg(sequence, 4, 10, QLatin1Char('0')); }

    // Taken before and after an attempt, so the two can be compared. Queue entries of stock
    // movements are matched through the movement's own row, because only that tells whether it
    // belongs to an invoice.
    SaleWritten written()
    {
        return {count("SELECT count(*) FROM invoices"),
                count("SELECT count(*) FROM invoice_items"),
                count("SELECT count(*) FROM stock_movements WHERE reference_type = 'invoice'"),
                count("SELECT count(*) FROM vouchers"),
                count("SELECT count(*) FROM transactions"),
                count("SELECT count(*) FROM cash_entries"),
                count("SELECT count(*) FROM _sync_queue WHERE table_name IN ('invoices', 'invoice_items', 'transactions', 'cash_entries') "
                      "OR (table_name = 'stock_movements' AND record_id IN (SELECT id FROM stock_movements WHERE reference_type = 'invoice'))")};
    }

    // Adds the balance up from the stored transactions, so it shows what the saved rows amount to
    // and not a figure the customer store keeps. Callers compare it before and after a sale.
    Money customerBalance(const QString& id)
    {
        QList<TransactionModel> ledger;
        for (const QVariantMap& row : db().query("SELECT * FROM transactions WHERE business_id = ?", {business}))
            ledger.append(*TransactionModel::fromRow(row));
        PartyLedger parties;
        parties.setParties(PartyKind::customer, {LedgerParty{.id = id, .businessId = business, .name = "Ali"}});
        parties.setEntries(ledger);
        return parties.balanceOf(PartyKind::customer, id);
    }

    QString chai, business, tag;
};

TEST_F(InvoiceSaleTest, ASaleOfThreeFromTenLeavesSeven)
{
    ASSERT_TRUE(create(sale(3)));
    // Memory and database are checked apart, since the sale has to change both.
    EXPECT_EQ(productsProvider().productById(chai)->stockQuantity, 7);
    EXPECT_EQ(stockOf(chai), 7);
    const QList<InvoiceModel> bills = test::localBills();
    ASSERT_EQ(bills.size(), 1);
    ASSERT_TRUE(bills.first().items);
    EXPECT_EQ(bills.first().items->size(), 1);
    EXPECT_TRUE(bills.first().invoiceNumber.startsWith("INV-")) << bills.first().invoiceNumber.toStdString();
    EXPECT_EQ(db().scalar("SELECT count(*) FROM invoice_items WHERE invoice_id = ?", {bills.first().id}).toInt(), 1);
    // Dropping the first four characters takes "INV-" off the bill number, so INV-tag-0001 is
    // looked up as SV-tag-0001.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM vouchers WHERE is_pos = 1 AND voucher_number = ?",
                          {QStringLiteral("SV-") + bills.first().invoiceNumber.mid(4)})
                  .toInt(),
              1);
}

TEST_F(InvoiceSaleTest, EveryLinesStockMovesOrTheSaleIsRefused)
{
    // A product the file holds that the list in memory does not yet (another counter's, pulled
    // a moment ago): its stock moves with the sale.
    const QString fresh = newUuid();
    // Inserted with SQL behind the product store's back, which is how a row can be in the database
    // and not in the list.
    db().run("INSERT INTO products (id, business_id, name, stock_quantity, selling_price, purchase_price, sale_unit, is_active, created_at, updated_at) "
             "VALUES (?, ?, 'Lux Soap', 5, 120, 90, 'Pcs', 1, '2026-12-19T10:00:00', '2026-12-19T10:00:00')",
             {fresh, business});
    ASSERT_FALSE(productsProvider().productInMemory(fresh)) << "not in the list yet";
    ASSERT_TRUE(create(saleOf({line(fresh, 1, 120)})));
    // Five in stock less the one sold.
    EXPECT_EQ(stockOf(fresh), 4);
    EXPECT_EQ(count("SELECT count(*) FROM stock_movements WHERE product_id = ? AND reference_type = 'invoice'", {fresh}), 1);

    // A product this PC does not hold at all: nothing is stored, and the cashier is told which.
    const SaleWritten before = written();
    SaleLine gone = line(newUuid(), 1);
    gone.productName = QStringLiteral("Old Biscuits");
    // The good Chai line comes first, so a sale that moved stock line by line before finding the
    // missing product would show up as 9 in place of 10.
    EXPECT_FALSE(create(saleOf({line(chai, 1), gone})));
    EXPECT_EQ(written(), before);
    EXPECT_EQ(stockOf(chai), 10);
    // The message has to name the product as the bill did, since there is no stored row to take a
    // name from.
    EXPECT_EQ(invoicesProvider().lastError().value_or(QString()),
              "\"Old Biscuits\" is no longer in the stock book. Remove it from the bill or add the product again.");
}

TEST_F(InvoiceSaleTest, TheBillIsStoredWholeWithEveryRowQueued)
{
    const QString biscuits = addProduct("Biscuits", 100);
    NewSale s = saleOf({line(chai, 3), line(biscuits, 2, 600, 12)});
    // 3 at 50 and 2 at 600, written out by hand so the stored total is checked against a figure
    // that does not come from lineTotal().
    s.totalAmount = s.subtotal = s.paidAmount = test::rs(150 + 1200);
    ASSERT_TRUE(create(s));
    // A second bill, so that the order of the list and the next number can be checked too.
    ASSERT_TRUE(create(sale(1)));

    // The newest bill first, each with its lines in the order sold.
    const QList<InvoiceModel> bills = test::localBills();
    ASSERT_EQ(bills.size(), 2);
    const InvoiceModel bill = bills.at(1);
    EXPECT_EQ(bills.at(0).invoiceNumber, numbered(2));
    EXPECT_EQ(bill.invoiceNumber, numbered(1));
    ASSERT_TRUE(bill.items);
    ASSERT_EQ(bill.items->size(), 2);
    EXPECT_EQ(bill.items->at(0).productId, chai);
    EXPECT_EQ(bill.items->at(1).productId, biscuits);
    EXPECT_EQ(bill.items->at(1).quantity, 2);
    EXPECT_EQ(bill.totalAmount, test::rs(1350));

    // A line of two dozen moves 24 base units; each product line its one movement against the bill.
    EXPECT_EQ(stockOf(chai), 10 - 3 - 1);
    // The two sold are dozens, so 24 leave the stock and not 2.
    EXPECT_EQ(stockOf(biscuits), 100 - 24);
    // One movement for each of the two lines, however many base units it holds.
    EXPECT_EQ(count("SELECT count(*) FROM stock_movements WHERE reference_type = 'invoice' AND reference_id = ? AND direction = 'stock_out'",
                    {bill.id}),
              2);
    EXPECT_EQ(db().scalar("SELECT sum(quantity) FROM stock_movements WHERE reference_id = ? AND product_id = ?", {bill.id, biscuits}).toDouble(),
              24);

    // Stored as listed.
    EXPECT_EQ(db().scalar("SELECT invoice_number FROM invoices WHERE id = ?", {bill.id}).toString(), bill.invoiceNumber);
    EXPECT_EQ(count("SELECT count(*) FROM invoice_items WHERE invoice_id = ?", {bill.id}), 2);

    // The sales voucher: approved, POS, numbered after the bill, and it moves no second stock.
    const QVariantMap voucher = db().query("SELECT * FROM vouchers WHERE voucher_number = ?", {"SV-" + tag + "-0001"}).value(0);
    ASSERT_FALSE(voucher.isEmpty());
    EXPECT_EQ(voucher.value("status").toString(), "approved");
    EXPECT_EQ(voucher.value("is_pos").toInt(), 1);
    EXPECT_EQ(voucher.value("voucher_type").toString(), "sales");
    // Both the bill and its voucher describe the same goods. A movement under the voucher's id
    // would take them out of stock a second time, and the check after this one looks for the same
    // under any reference other than an invoice.
    EXPECT_EQ(count("SELECT count(*) FROM stock_movements WHERE reference_id = ?", {voucher.value("id")}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM stock_movements WHERE reference_type != 'invoice' AND direction = 'stock_out'"), 0);

    // Offline: every row of the sale waits with its queued change.
    test::expectEveryRowQueued(db(), kSaleTables);
}

TEST_F(InvoiceSaleTest, ACashSaleReachesTheCashBookOnceACreditSaleTheCustomersLedger)
{
    ASSERT_TRUE(create(sale(2)));
    EXPECT_EQ(count("SELECT count(*) FROM cash_entries"), 1);
    // Two at 50, and one entry: the bill and its voucher must not both enter the cash.
    EXPECT_EQ(db().scalar("SELECT sum(amount) FROM cash_entries WHERE direction = 'cash_in'").toDouble(), 100);
    // Checked before the customer is added, so the opening balance cannot have put anything in the
    // ledger yet.
    EXPECT_EQ(count("SELECT count(*) FROM transactions"), 0) << "a walk-in cash sale owes nothing";

    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223", .openingBalance = test::rs(300)})));
    const QString ali = *customersProvider().state().listOrEmpty().first().id;
    // The customer starts with an opening balance of 300, so only the difference made by the sale
    // is compared.
    const Money before = customerBalance(ali);
    NewSale credit = sale(4);
    credit.customerId = ali;
    credit.paymentMethod = "Credit";
    credit.status = "unpaid";
    // Nothing is paid; saleOf() had set the full 200 as paid, which would make this a cash sale in
    // all but name.
    credit.paidAmount = Money{};
    ASSERT_TRUE(create(credit));
    // Four at 50, owed in full.
    EXPECT_EQ(customerBalance(ali) - before, test::rs(200));
    // The single entry is still the one from the walk-in sale.
    EXPECT_EQ(count("SELECT count(*) FROM cash_entries"), 1) << "a credit sale takes no cash";
    EXPECT_EQ(test::localBills().first().customerId, ali);
    test::expectEveryRowQueued(db(), kSaleTables);
}

TEST_F(InvoiceSaleTest, TheOpenShiftGetsTheSale)
{
    const auto opened = test::run(posShiftsProvider().openShift("", "", test::rs(1000)));
    ASSERT_TRUE(opened);
    // Three at 50 add 150 to the drawer's opening 1000. The sale is not told of the shift: finding
    // the open one and putting its id on the bill is part of saving.
    ASSERT_TRUE(create(sale(3)));
    const InvoiceModel bill = test::localBills().first();
    EXPECT_EQ(bill.shiftId, opened->id);
    EXPECT_EQ(db().scalar("SELECT shift_id FROM invoices WHERE id = ?", {bill.id}).toString(), opened->id);
    const auto shift = posShiftsProvider().activeShift();
    ASSERT_TRUE(shift);
    EXPECT_EQ(shift->cashSales, test::rs(150));
    EXPECT_EQ(shift->expectedCash, test::rs(1150));
    // The shift's figures are kept in the open shift in memory and in its row, and both have to
    // move with the sale.
    const QVariantMap row = db().query("SELECT * FROM pos_shifts WHERE id = ?", {opened->id}).value(0);
    EXPECT_EQ(row.value("cash_sales").toDouble(), 150);
    EXPECT_EQ(row.value("expected_cash").toDouble(), 1150);
    // The shift is changed by a sale but is not among kSaleTables, so its queued change is checked
    // here.
    test::expectEveryRowQueued(db(), {"pos_shifts"});
}

// A sale paid in part into a bank puts that part in the shift's online figure, not in the drawer.
TEST_F(InvoiceSaleTest, APartPaidIntoABankIsNoDrawerCash)
{
    const auto opened = test::run(posShiftsProvider().openShift("", "", test::rs(1000)));
    ASSERT_TRUE(opened);
    NewSale s = sale(4);
    s.paymentMethod = "Partial";
    s.status = "partial";
    s.paidAmount = test::rs(60);
    s.remainingBalance = test::rs(140);
    // Of the 200, 60 is paid and 140 stays owed. The payment method says only "Partial", so the
    // bank name is the one field here that tells the 60 did not go into the drawer.
    s.bankName = "HBL";
    ASSERT_TRUE(create(s));
    const auto shift = posShiftsProvider().activeShift();
    ASSERT_TRUE(shift);
    EXPECT_EQ(shift->cashSales, Money{});
    EXPECT_EQ(shift->onlineSales, test::rs(60));
    // Still the opening amount, as no cash came in.
    EXPECT_EQ(shift->expectedCash, test::rs(1000));
}

TEST_F(InvoiceSaleTest, EachCounterNumbersItsBillsAndAGivenNumberInUseIsNumberedAfresh)
{
    ASSERT_TRUE(create(sale(1)));
    EXPECT_EQ(invoicesProvider().lastSaved()->invoiceNumber, numbered(1));
    ASSERT_TRUE(create(sale(1)));
    EXPECT_EQ(invoicesProvider().lastSaved()->invoiceNumber, numbered(2));

    NewSale given = sale(1);
    // The spaces around the number are dropped before it is stored, so they cannot make a second
    // number that looks the same.
    given.billNumber = " INV-SHOP-77 ";
    ASSERT_TRUE(create(given));
    EXPECT_EQ(invoicesProvider().lastSaved()->invoiceNumber, "INV-SHOP-77");

    // Held by another bill: numbered afresh, and the number stays free for nobody but that bill.
    for (const QString& next : {numbered(3), numbered(4)}) {
        // A number already in use does not refuse the sale; the bill takes the next one of this
        // counter. The given INV-SHOP-77 used up none of the sequence, so the two tries get 3 and
        // 4 after the earlier 1 and 2.
        NewSale again = sale(1);
        again.billNumber = "INV-SHOP-77";
        ASSERT_TRUE(create(again));
        EXPECT_EQ(invoicesProvider().lastSaved()->invoiceNumber, next);
    }
    EXPECT_EQ(count("SELECT count(*) FROM invoices"), 5);
    // Five bills with five different numbers, and one Chai sold on each, which leaves five of ten.
    EXPECT_EQ(count("SELECT count(DISTINCT invoice_number) FROM invoices"), 5);
    EXPECT_EQ(stockOf(chai), 5);
}

TEST_F(InvoiceSaleTest, ANumberAskedForAheadAndStoredIsNeverOfferedAgain)
{
    ASSERT_TRUE(create(sale(1)));
    // The sequence stands at 1 after the first sale, so 2 is offered without being stored yet.
    const QString ahead = test::run(invoicesProvider().nextBillNumber());
    EXPECT_EQ(ahead, numbered(2));
    NewSale paid = sale(1);
    // Unlike a shop's own number, this one belongs to the counter's sequence, so storing it as a
    // given number has to move the sequence on, or it would be offered again.
    paid.billNumber = ahead;
    ASSERT_TRUE(create(paid));
    EXPECT_EQ(invoicesProvider().lastSaved()->invoiceNumber, ahead);
    // Asking alone uses nothing up: 3 is offered here, and the sale after it still gets 3.
    EXPECT_EQ(test::run(invoicesProvider().nextBillNumber()), numbered(3));
    ASSERT_TRUE(create(sale(1)));
    EXPECT_EQ(invoicesProvider().lastSaved()->invoiceNumber, numbered(3));
}

TEST_F(InvoiceSaleTest, TheSameDraftIsStoredOnce)
{
    NewSale s = sale(2);
    // The draft id becomes the id of the bill, which is what lets a repeated save be recognised.
    s.draftId = "6f1c1e0a-3c2b-4d0e-9a51-3f7d2b8c9e10";
    ASSERT_TRUE(create(s));
    const SaleWritten once = written();
    // The answer is true although nothing is written: for the cashier the sale is saved, and a
    // refusal would invite another try.
    EXPECT_TRUE(create(s)) << "a second tap on save answers saved";
    EXPECT_EQ(written(), once);

    // Both started before either is awaited.
    NewSale other = sale(1);
    other.draftId = "0b9e6a52-7d44-4f1e-8c2a-5e6f7a8b9c01";
    // A QCoro task runs as soon as it is called, up to its first wait, so both saves are under way
    // before either is finished. A check that only looks for a stored bill could miss the other
    // one here.
    QCoro::Task<bool> first = invoicesProvider().createInvoice(other);
    QCoro::Task<bool> second = invoicesProvider().createInvoice(other);
    EXPECT_TRUE(test::run(std::move(first)));
    EXPECT_TRUE(test::run(std::move(second)));
    EXPECT_EQ(count("SELECT count(*) FROM invoices WHERE id = ?", {other.draftId}), 1);
    // Two drafts with one line each, the first saved twice and the second started twice.
    EXPECT_EQ(count("SELECT count(*) FROM invoice_items"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM vouchers"), 2);
    EXPECT_EQ(stockOf(chai), 10 - 2 - 1);
    EXPECT_EQ(test::localBills().size(), 2);

    // Stored before this run of the app listed it: still saved, not written again.
    restartApp();
    test::fakeConnectivity().set(false);
    EXPECT_TRUE(create(s));
    EXPECT_EQ(count("SELECT count(*) FROM invoices"), 2);
    EXPECT_EQ(stockOf(chai), 7);
}

// A book of 200,000 bills takes longer to copy than a sale takes to store: a sale and a delete
// change the published list where it lies. The bills already listed stay at their address, but
// when the list grows its room (a few times over many sales).
// Bills "100" and "INV-100" each get a voucher of their own, named from the bill; deleting one
// cancels its own voucher and leaves the other's in the books. (Both once wanted "SV-100": the
// second was refused, and deleting "INV-100" found and cancelled the voucher of "100".)
TEST_F(InvoiceSaleTest, EachBillHasItsOwnVoucherAndItsDeleteCancelsOnlyThat)
{
    // The two numbers differ only in the prefix that is taken off when a voucher is named, which
    // is where they could run into each other.
    for (const char* number : {"100", "INV-100"}) {
        NewSale s = sale(1);
        s.billNumber = number;
        ASSERT_TRUE(create(s));
        EXPECT_EQ(invoicesProvider().lastSaved()->invoiceNumber, number);
    }
    const auto idOf = [&](const char* number) { return db().scalar("SELECT id FROM invoices WHERE invoice_number = ?", {number}).toString(); };
    const QString plain = idOf("100"), prefixed = idOf("INV-100");
    const auto statusOf = [&](const QString& bill) {
        // Found by the id derived from the bill's id and not by voucher number, so the lookup
        // cannot mix up the two vouchers.
        return db().scalar("SELECT status FROM vouchers WHERE id = ?", {sale_rows::salesVoucherIdOf(bill)}).toString();
    };
    ASSERT_EQ(statusOf(plain), VoucherModel::kApproved);
    ASSERT_EQ(statusOf(prefixed), VoucherModel::kApproved);
    EXPECT_EQ(count("SELECT count(DISTINCT voucher_number) FROM vouchers WHERE voucher_type = 'sales'"), 2);

    ASSERT_TRUE(test::run(invoicesProvider().deleteInvoice(prefixed)));
    // The voucher's row stays, marked as cancelled; deleting the bill does not remove it.
    EXPECT_EQ(statusOf(prefixed), VoucherModel::kCancelled);
    EXPECT_EQ(statusOf(plain), VoucherModel::kApproved) << "the other bill's sale stays in the books";
}

TEST_F(InvoiceSaleTest, SalesAndADeleteTellTheScreensOfTheirBillAndTheStoreHoldsNone)
{
    InvoiceNotifier& s = invoicesProvider();
    QStringList told;
    int changes = 0;
    // Two signals are followed: billChanged says which bill, changed says only that something did.
    // A sale or a delete has to give one of each.
    QObject::connect(&s, &InvoiceNotifier::billChanged, &s, [&told](const QString& id) { told << id; });
    QObject::connect(&s, &Notifier::changed, &s, [&changes] { ++changes; });
    ASSERT_TRUE(create(sale(1)));
    const QString first = s.lastSaved()->id;
    ASSERT_TRUE(create(sale(1)));
    const QString second = s.lastSaved()->id;
    ASSERT_TRUE(test::run(s.deleteInvoice(first)));
    // The deleted bill is named again, so a screen showing it knows to look.
    EXPECT_EQ(told, (QStringList{first, second, first}));
    EXPECT_EQ(changes, 3) << "each change told once";
    // Empty although a bill is stored at this point, so bills have to be read from the database,
    // as test::localBills() does.
    EXPECT_TRUE(s.state().listOrEmpty().isEmpty()) << "the store keeps no list of bills";
    EXPECT_EQ(test::localBills().size(), 1);
}

TEST_F(InvoiceSaleTest, WithoutTheAddRightNothingIsWritten)
{
    context().service<DeviceSessionService>().setSession({{"role", "viewer"}, {"permission_level", 1}});
    // Makes sure the session really lacks the right, so the refusal below cannot pass for a
    // different reason.
    ASSERT_FALSE(context().service<DeviceSessionService>().canAdd());
    const SaleWritten before = written();
    EXPECT_FALSE(create(sale(3)));
    EXPECT_EQ(written(), before);
    EXPECT_EQ(stockOf(chai), 10);
    EXPECT_TRUE(test::localBills().isEmpty());
}

TEST_F(InvoiceSaleTest, AFailedLocalWriteStoresNothingOfTheSale)
{
    const auto opened = test::run(posShiftsProvider().openShift("", "", test::rs(1000)));
    ASSERT_TRUE(opened);
    // The two tables make the sale fail at different inserts, and in both cases what was written
    // before the failure has to be undone.
    for (const char* table : {"invoice_items", "stock_movements"}) {
        SCOPED_TRACE(table);
        // An SQLite trigger that aborts the insert stands in for a failing disk: the statement
        // fails with an error while the connection stays usable.
        db().exec(QByteArray("CREATE TRIGGER refuse_sale BEFORE INSERT ON ") + table + " BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
        const SaleWritten before = written();
        // Counts the whole queue, since SaleWritten leaves out entries such as those of the
        // voucher and the shift.
        const qint64 queueBefore = count("SELECT count(*) FROM _sync_queue");
        EXPECT_FALSE(create(sale(3)));
        ASSERT_TRUE(invoicesProvider().lastError());
        EXPECT_EQ(*invoicesProvider().lastError(), InvoiceNotifier::kNotSaved);
        EXPECT_TRUE(test::localBills().isEmpty());
        EXPECT_EQ(written(), before);
        EXPECT_EQ(count("SELECT count(*) FROM _sync_queue"), queueBefore) << "no queued change of the sale";
        EXPECT_EQ(count("SELECT count(*) FROM voucher_items"), 0);
        EXPECT_EQ(stockOf(chai), 10);
        // The list and the open shift in memory must not run ahead of the database when the write
        // fails, so they are checked beside the rows.
        EXPECT_EQ(productsProvider().productById(chai)->stockQuantity, 10);
        EXPECT_EQ(db().scalar("SELECT cash_sales FROM pos_shifts WHERE id = ?", {opened->id}).toDouble(), 0);
        EXPECT_EQ(posShiftsProvider().activeShift()->cashSales, Money{});
        // Dropped at the end of the round, because the next one creates a trigger of the same
        // name.
        db().exec("DROP TRIGGER refuse_sale");
    }

    // Once the disk takes writes again the sale stores as if nothing had happened.
    ASSERT_TRUE(create(sale(3)));
    // Still the first number: the two failed attempts used up none.
    EXPECT_EQ(invoicesProvider().lastSaved()->invoiceNumber, numbered(1));
    EXPECT_EQ(stockOf(chai), 7);
}

// A sale whose voucher the books refuse is kept whole and said to be not yet in the books; the
// books check names it while its voucher is missing; the next load of the bills, the next sale
// and a start of the app post it again once the books take it, and a second try posts nothing more.
TEST_F(InvoiceSaleTest, ASaleTheBooksRefuseIsKeptToldAndPostedOnceTheyTakeIt)
{
    const auto opened = test::run(posShiftsProvider().openShift("", "", test::rs(1000)));
    ASSERT_TRUE(opened);
    // Three ways in which a waiting sale is tried again. The rounds share one database, and the
    // one for the next sale sells a Chai at every try, so six of the ten are sold by the end.
    const struct {
        const char* retry;
        std::function<void()> run;
    } retries[] = {
        {"the bills load", [] { test::run(invoicesProvider().loadInvoices()); }},
        {"the next sale", [this] { EXPECT_TRUE(create(sale(1))); }},
        {"the app starts again",
         [this] {
             restartApp();
             test::fakeConnectivity().set(false);
             EXPECT_TRUE(test::waitUntil([] { return invoicesProvider().state().loaded(); }));
         }},
    };
    const auto refuse = [this](bool on) {
        // The trigger sits on the voucher's entries and not on the vouchers table, so the counts
        // below show whether the rest of a half-written voucher is taken back too. It is part of
        // the database schema, so it still refuses after a restart.
        db().exec(on ? "CREATE TRIGGER refuse_voucher BEFORE INSERT ON voucher_entries BEGIN SELECT RAISE(ABORT, 'books closed'); END"
                     : "DROP TRIGGER refuse_voucher");
    };
    for (const auto& r : retries) {
        SCOPED_TRACE(r.retry);
        refuse(true);
        // Compared with the stock at the start of the round, as earlier rounds have already sold
        // from it.
        const double stockBefore = stockOf(chai);
        ASSERT_TRUE(create(sale(1)));
        // A copy, because a retry that makes another sale replaces lastSaved().
        const InvoiceModel bill = *invoicesProvider().lastSaved();
        const QString voucherId = sale_rows::salesVoucherIdOf(bill.id);
        // Stored but unbooked is not an error: lastError() stays empty, and lastSaleNotInBooks()
        // with the reason of the outcome carries the news. Code that looks only at the error would
        // miss it.
        EXPECT_FALSE(invoicesProvider().lastError()) << "the sale is stored";
        EXPECT_TRUE(invoicesProvider().lastSaleNotInBooks());
        EXPECT_EQ(invoicesProvider().lastOutcome().reason, InvoiceNotifier::kNotInBooksYet);
        EXPECT_EQ(count("SELECT count(*) FROM invoices WHERE id = ?", {bill.id}), 1);
        EXPECT_EQ(count("SELECT count(*) FROM invoice_items WHERE invoice_id = ?", {bill.id}), 1);
        EXPECT_EQ(count("SELECT count(*) FROM stock_movements WHERE reference_id = ?", {bill.id}), 1);
        EXPECT_EQ(stockOf(chai), stockBefore - 1);
        // Nothing of the refused voucher stays behind.
        EXPECT_EQ(count("SELECT count(*) FROM vouchers WHERE id = ?", {voucherId}), 0);
        EXPECT_EQ(count("SELECT count(*) FROM voucher_items WHERE voucher_id = ?", {voucherId}), 0);
        EXPECT_EQ(count("SELECT count(*) FROM cash_entries WHERE voucher_id = ?", {voucherId}), 0);
        // A queued change left behind would send the backend a voucher that is not stored here.
        EXPECT_EQ(count("SELECT count(*) FROM _sync_queue WHERE record_id = ?", {voucherId}), 0);
        test::expectEveryRowQueued(db(), kSaleTables);
        const QString named = "bill " + bill.invoiceNumber + ": its sale is not in the books (no sales voucher)";
        const QStringList refused = test::booksDisagreements(context(), business);
        EXPECT_TRUE(refused.contains(named)) << refused.join('\n').toStdString();

        // Tried while the books still refuse it: it waits on.
        r.run();
        EXPECT_EQ(count("SELECT count(*) FROM vouchers WHERE id = ?", {voucherId}), 0);
        EXPECT_TRUE(test::booksDisagreements(context(), business).contains(named));

        refuse(false);
        r.run();
        EXPECT_EQ(db().scalar("SELECT status FROM vouchers WHERE id = ?", {voucherId}).toString(), VoucherModel::kApproved);
        // The late voucher has the id derived from its bill and points back to it, the same as one
        // posted with the sale.
        EXPECT_EQ(db().scalar("SELECT invoice_id FROM vouchers WHERE id = ?", {voucherId}).toString(), bill.id);
        EXPECT_EQ(db().scalar("SELECT sum(amount) FROM cash_entries WHERE voucher_id = ?", {voucherId}).toDouble(), 50) << "the till got the sale";
        // No disagreement at all, so bills sold by the retry itself while the books refused are
        // booked by now as well.
        EXPECT_EQ(test::booksDisagreements(context(), business).join('\n').toStdString(), "");
        // Counts only rows of this bill and its voucher, so the extra sale made by one of the
        // retries does not disturb the comparison.
        const auto posted = [&] {
            return std::vector<qint64>{count("SELECT count(*) FROM vouchers WHERE invoice_id = ?", {bill.id}),
                                       count("SELECT count(*) FROM voucher_entries WHERE voucher_id = ?", {voucherId}),
                                       count("SELECT count(*) FROM cash_entries WHERE voucher_id = ?", {voucherId}),
                                       count("SELECT count(*) FROM _sync_queue WHERE record_id = ?", {voucherId})};
        };
        const std::vector<qint64> once = posted();
        EXPECT_EQ(once.at(0), 1);
        EXPECT_GT(once.at(1), 0);
        // A third run, now with nothing waiting for this bill: the counts would grow if the
        // voucher were posted or queued again.
        r.run();
        EXPECT_EQ(posted(), once) << "a second try posts nothing more";
    }
    // Over all three rounds and the sales made by the retries, vouchers and bills come out equal
    // in number.
    EXPECT_EQ(count("SELECT count(*) FROM vouchers WHERE voucher_type = 'sales'"), count("SELECT count(*) FROM invoices"))
        << "every sale is booked once";
}

// Only a sale this counter recorded as refused is posted again here: a bill from another counter
// waits for the voucher that counter writes (the same id: a copy here would book it twice), and a
// kept voucher whose bill is booked or gone posts nothing.
TEST_F(InvoiceSaleTest, OnlyThisCountersRefusedSalesArePostedAgain)
{
    // Entries and cash are counted beside the vouchers, so a posting that adds to an existing
    // voucher is noticed too.
    const auto vouchersNow = [this] {
        return std::vector<qint64>{count("SELECT count(*) FROM vouchers"), count("SELECT count(*) FROM voucher_entries"),
                                   count("SELECT count(*) FROM cash_entries")};
    };
    // Each case makes a bill and gives its id, how many vouchers it should end with, and whether
    // the books check should name it.
    const struct {
        const char* bill;
        std::function<QString()> make; // the bill's id
        qint64 itsVouchers;
        bool namedByTheCheck;
    } cases[] = {
        {"a bill from another counter whose voucher has not arrived",
         [this] {
             const QString id = newUuid();
             // Put in with SQL, so no refusal is recorded for it. The books check still names it,
             // as it has no voucher, but posting waiting sales must leave it alone.
             db().run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, paid_amount, status, payment_method, created_at) "
                      "VALUES (?, ?, 'INV-OTHR-0001', 200, 200, 'paid', 'cash', ?)",
                      {id, business, QDateTime::currentDateTime().toString(Qt::ISODate)});
             return id;
         },
         0, true},
        {"a bill whose voucher is in, kept by mistake",
         [&] {
             EXPECT_TRUE(create(sale(2)));
             const InvoiceModel bill = *invoicesProvider().lastSaved();
             // The sale was booked in the normal way; remembering its voucher by hand makes it
             // look as if it still waited. Its id is already in the books, so posting has to see
             // that and add nothing.
             unbooked_sales::remember(db(), sale_rows::salesVoucherOf(sale_rows::saleOf(bill), bill));
             return bill.id;
         },
         1, false},
        {"a refused bill deleted since",
         [this] {
             // The books refuse just this one sale, so it is recorded as waiting. The trigger is
             // gone before the retry, so only the deleted bill can keep the voucher from being
             // posted.
             db().exec("CREATE TRIGGER refuse_voucher BEFORE INSERT ON voucher_entries BEGIN SELECT RAISE(ABORT, 'books closed'); END");
             EXPECT_TRUE(create(sale(1)));
             db().exec("DROP TRIGGER refuse_voucher");
             const QString id = invoicesProvider().lastSaved()->id;
             EXPECT_TRUE(test::run(invoicesProvider().deleteInvoice(id)));
             return id;
         },
         0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bill);
        const QString id = c.make();
        // Taken after the case has made its bill, so a voucher written with that sale is not
        // mistaken for one posted later.
        const std::vector<qint64> before = vouchersNow();
        // Run twice, so a posting that comes only on the second try is caught as well.
        for (int twice = 0; twice < 2; ++twice)
            test::run(invoicesProvider().postWaitingSales());
        EXPECT_EQ(vouchersNow(), before) << "nothing posted";
        EXPECT_EQ(count("SELECT count(*) FROM vouchers WHERE id = ?", {sale_rows::salesVoucherIdOf(id)}), c.itsVouchers);
        const QStringList off = test::booksDisagreements(context(), business);
        // Counts the bills named as unbooked: one for the bill from the other counter, none for
        // the other two.
        EXPECT_EQ(off.filter("its sale is not in the books").size(), c.namedByTheCheck ? 1 : 0) << off.join('\n').toStdString();
        // Takes the unbooked bill away again, or the check would go on naming it and the next
        // cases would count 1 where they expect 0.
        if (c.namedByTheCheck)
            db().run("DELETE FROM invoices WHERE id = ?", {id});
    }
}

} // namespace
} // namespace tv
