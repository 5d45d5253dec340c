// A sale or a voucher made while the data file is damaged is reported not saved, and is nowhere to
// be seen afterwards: a second tap on save does not find it and answer saved.
#include "features/pos/state/invoice_notifier.h"
#include "features/vouchers/data/voucher_repository.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "support/local_bills.h"
#include "support/damaged_file.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QtCore/QFile>

namespace tv {
namespace {

// Starts the app on a data file that is already damaged, so the saves in these tests meet a
// database that cannot keep them. Each test then checks both the answer given to the user and that
// no rows are left behind.
class UnkeptSaleTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Read while the healthy database is still open, because the file it comes from is removed
        // below.
        business = db().scalar("SELECT id FROM businesses LIMIT 1").toString();
        // The app is taken down and its pending work settled before the file is swapped, so
        // nothing still uses the old file or writes to it afterwards.
        m_context.reset();
        test::settle();
        const QString file = home() + "/talvoro_offline.db";
        QFile::remove(file);
        ASSERT_TRUE(test::writeDamagedDataFile(file));
        m_context = std::make_unique<AppContext>(home());
        test::fakeConnectivity().set(false);
        // Called for its effect: the database is reached once before it is asked about its state.
        // If it were not both damaged and unable to persist, the tests would pass or fail for
        // other reasons, so SetUp stops there.
        db();
        ASSERT_TRUE(context().service<OfflineDatabase>().isDamaged());
        ASSERT_FALSE(context().service<OfflineDatabase>().isPersistent());
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    qint64 count(const QByteArray& sql) { return db().scalar(sql).toLongLong(); }

    QString business;
};

TEST_F(UnkeptSaleTest, ASaleIsNotSavedShownOrAnsweredSavedOnASecondTap)
{
    NewSale sale;
    // Both taps send this same draft id, as a second tap on save does. A row left by the first tap
    // could be taken for the saved sale and answered as a success.
    sale.draftId = "6f1c1e0a-3c2b-4d0e-9a51-3f7d2b8c9e10";
    SaleLine chai;
    chai.productId = "p-chai";
    chai.productName = "Chai";
    chai.quantity = 2;
    chai.unitPrice = test::rs(50);
    sale.items = {chai};
    sale.totalAmount = sale.subtotal = sale.paidAmount = test::rs(100);
    for (const char* tap : {"first tap", "second tap"}) {
        EXPECT_FALSE(test::run(invoicesProvider().createInvoice(sale))) << tap;
        EXPECT_TRUE(invoicesProvider().lastError().has_value()) << tap;
        // Looks for traces in each place the sale could remain: the bill, its lines, the queue for
        // the cloud and the list of local bills.
        EXPECT_EQ(count("SELECT count(*) FROM invoices"), 0) << tap;
        EXPECT_EQ(count("SELECT count(*) FROM invoice_items"), 0) << tap;
        EXPECT_EQ(count("SELECT count(*) FROM _sync_queue"), 0) << tap;
        EXPECT_TRUE(test::localBills().isEmpty()) << tap;
    }
}

TEST_F(UnkeptSaleTest, AVoucherIsNotSaved)
{
    VoucherModel v;
    // Falls back to a fixed id, so the voucher names a business even if none was found during
    // setup.
    v.businessId = business.isEmpty() ? QStringLiteral("b1") : business;
    v.voucherType = VoucherType::receipt;
    v.accountId = VoucherModel::kCashInHand;
    v.partyType = QStringLiteral("customer");
    v.partyId = QStringLiteral("c-ali");
    v.partyName = QStringLiteral("Ali");
    v.totalAmount = v.paidAmount = Money::fromRupees(250);
    const VoucherSaveOutcome saved = test::run(context().service<VoucherRepository>().saveVoucher(v, true));
    // The caller must get both a failure and a text to show; the counts then confirm that neither
    // the voucher nor its entries stayed.
    EXPECT_FALSE(saved.ok());
    EXPECT_FALSE(saved.error.isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM vouchers"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM voucher_entries"), 0);
}

} // namespace
} // namespace tv
