// Bills between two counters against the real backend: a bill one counter sent shows on the other
// with its lines, and keeps them there once that counter is offline.
#include "core/offline/offline_repository.h"
#include "core/offline/sync_engine.h"
#include "features/pos/state/invoice_notifier.h"
#include "support/local_bills.h"
#include "support/qt_text_printer.h"
#include "support/two_counter_test.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

// Stores a bill and its two lines on counter A, pushes them, and reads them back on counter B,
// first after a pull and then offline. The check goes through B's local copy of the bill, so it
// shows what that counter holds itself. A's push must finish before B pulls, as the backend is the
// only road between them.
class InvoiceLoadingFlowTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("bills", "Noor Store");
    }
    static QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }
    // A failed insert ends only this helper, not the test that called it.
    static void store(const QString& table, const QString& id, const QVariantMap& row)
    {
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(table, id, row))) << table.toStdString();
    }
    // Gives an empty list both for a bill not stored yet and for one without lines, so it can be
    // polled while a pull is under way. A line without a product name shows as "?".
    static QStringList lineNames(const QString& id)
    {
        QStringList out;
        if (const std::optional<InvoiceModel> b = test::localBill(id))
            for (const InvoiceItemModel& l : b->items.value_or(QList<InvoiceItemModel>()))
                out << l.productName.value_or("?");
        return out;
    }
};

TEST_F(InvoiceLoadingFlowTest, ABillSentByOneCounterShowsWithItsLinesOnTheOtherAlsoOffline)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    const QString bill = newId();
    // The amounts agree with the lines below: 150 + 100 = 250, fully paid.
    store("invoices", bill,
          {{"business_id", business}, {"invoice_number", "INV-A-0001"}, {"total_amount", 250.0}, {"paid_amount", 250.0},
           {"status", "paid"}, {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}});
    store("invoice_items", newId(),
          {{"invoice_id", bill}, {"product_name", "Chai"}, {"sort_order", 0}, {"quantity", 1.0}, {"unit_price", 150.0}, {"total_price", 150.0}});
    // The sort_order values 0 and 1 match the expected order, Chai before Rusk, and the list
    // comparisons below depend on that order.
    store("invoice_items", newId(),
          {{"invoice_id", bill}, {"product_name", "Rusk"}, {"sort_order", 1}, {"quantity", 1.0}, {"unit_price", 100.0}, {"total_price", 100.0}});
    test::run(SyncEngine::instance().pushPendingChanges());
    ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; }));

    openCounterB();
    // Taken after the switch, so this is counter B's notifier.
    InvoiceNotifier& b = invoicesProvider();
    // The bill comes with the sync engine's pull (as at a start), its lines with the pull's own step.
    test::run(SyncEngine::instance().pullRemoteChanges(business, true));
    // Polls because the lines can arrive later than the bill itself.
    EXPECT_TRUE(test::waitUntil([&] { return lineNames(bill) == QStringList{"Chai", "Rusk"}; })) << lineNames(bill).join(", ").toStdString();

    test::fakeConnectivity().set(false);
    // The service must have noticed the loss before the reload, or the bills could still be
    // fetched from the backend.
    ASSERT_TRUE(test::waitUntil([] { return !ConnectivityService::instance().isOnline(); }));
    b.resetState();
    test::run(b.loadInvoices());
    EXPECT_EQ(lineNames(bill), (QStringList{"Chai", "Rusk"})) << "the lines were not kept on this counter";
}

} // namespace
} // namespace tv
