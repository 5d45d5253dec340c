// A voucher written on the entry form of one counter, for a party added on the spot, reaches the
// other counter: the party through the customer book (its own row and queue entry), the voucher
// through the voucher rows, so B's register shows the voucher and B's customer list the party.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/utils/async.h"
#include "core/utils/text_values.h"
#include "features/customers/state/customer_notifier.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/services/voucher_entry_state.h"
#include "support/money_printer.h"
#include "support/queue_drain.h"
#include "support/two_counter_test.h"

namespace tv {
namespace {

class VoucherEntryTwoCountersTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("voucher-entry-two", "Madina Store");
        SyncEngine::instance().initialize();
        openCounterB();
        SyncEngine::instance().initialize();
        counterA->makeCurrent();
    }

    std::optional<VoucherModel> inRegister(const QString& id)
    {
        const auto listed = test::run(VoucherRepository::instance().getVouchers(business));
        if (!listed.ok())
            return std::nullopt;
        for (const VoucherModel& v : *listed.value)
            if (v.id == id)
                return v;
        return std::nullopt;
    }
};

TEST_F(VoucherEntryTwoCountersTest, AVoucherForAPartyAddedOnTheSpotReachesTheOtherCounter)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    // On A: the quick add stores the party in the customer book under a new UUID, as the dialog does.
    const QString sara = newUuid();
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = QStringLiteral("Sara Bibi"), .phone = QStringLiteral("03335550001"), .id = sara})));
    EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'customers' AND record_id = ?", {sara}).toInt(), 1);

    // The form's sale for her: 2 × 100 at 10 %, 500 handed over.
    VoucherEntryState form(VoucherType::sales, std::nullopt, QDateTime::currentDateTime());
    form.businessId = business;
    form.voucherNumber = test::run(VoucherRepository::instance().generateVoucherNumber(business, VoucherType::sales));
    form.chooseParty(sara, QStringLiteral("Sara Bibi"), QStringLiteral("03335550001"), VoucherEntryState::kCustomer);
    VoucherItemModel line;
    line.productName = QStringLiteral("Basmati Rice 5kg");
    line.quantity = 2;
    line.rate = test::rs(100);
    line.discount = 10;
    line.totalAmount = test::rs(180);
    form.items = {line};
    form.paidText = QStringLiteral("500");
    const VoucherSaveOutcome saved = test::run(VoucherRepository::instance().saveVoucher(form.toSave(true, QDateTime::currentDateTime()), form.isNewVoucher()));
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    EXPECT_EQ(saved.voucher->paidAmount, test::rs(180)) << "the change went back, the voucher keeps the total";
    ASSERT_TRUE(test::drainQueue()) << "still waiting: " << test::waitingChanges();

    counterB->makeCurrent();
    test::run(SyncEngine::instance().syncAll(true));
    const std::optional<VoucherModel> onB = inRegister(saved.voucher->id);
    ASSERT_TRUE(onB) << "B's register lacks the voucher written on A";
    EXPECT_EQ(onB->voucherNumber, saved.voucher->voucherNumber);
    EXPECT_EQ(onB->partyId, sara);
    EXPECT_EQ(onB->partyName, QStringLiteral("Sara Bibi"));
    EXPECT_EQ(onB->totalAmount, test::rs(180));
    EXPECT_EQ(onB->paidAmount, test::rs(180));
    EXPECT_EQ(onB->remainingBalance, Money());
    EXPECT_EQ(onB->items.size(), 1);
    test::run(customersProvider().loadCustomers());
    ASSERT_TRUE(test::waitUntil([&] { return customersProvider().record(sara).has_value(); })) << "B's customer list lacks the party";
    EXPECT_EQ(customersProvider().record(sara)->name, QStringLiteral("Sara Bibi"));
    EXPECT_EQ(customersProvider().record(sara)->phoneNumber, QStringLiteral("03335550001"));
}

} // namespace
} // namespace tv
