#pragma once
// Two counters of one shop against the real backend: counter A signs the owner in and makes the
// business; the test opens counter B on the same account and business when it needs it.
#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/services/business_service.h"
#include "core/offline/sync_engine.h"
#include "core/services/device_session_service.h"
#include "features/products/state/product_notifier.h"
#include "support/backend_app_test.h"
#include "support/fake_plugins.h"
#include "support/queue_drain.h"
#include "support/test_app.h"

#include <QtCore/QJsonObject>
#include <QtCore/QUuid>

#include <memory>

namespace tv::test {

class TwoCounterTest : public BackendAppTest {
protected:
    // Call from SetUp after BackendAppTest::SetUp, with a word for the e-mail and the shop's name.
    void openShop(const QString& who, const QString& shopName)
    {
        email = uniqueEmail(who);
        business = QUuid::createUuid().toString(QUuid::WithoutBraces);
        counterA = &context();
        openCounter();
        const QString uid = BackendClient::instance().auth().session()->user.id;
        ASSERT_TRUE(test::run(BackendClient::instance()
                                  .from("businesses")
                                  .insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", shopName}}, false)
                                  .execute())
                        .ok());
        test::run(BusinessService::instance().setActiveBusinessId(business));
    }
    void TearDown() override
    {
        test::fakeConnectivity().set(true);
        counterB.reset();
        if (counterA)
            counterA->makeCurrent();
        BackendAppTest::TearDown();
    }
    // Counter B: its own data folder and device fingerprint (a PC of its own), the same owner
    // and business. The fake keyring is shared by the process: A settles its fingerprint, which
    // then leaves the keyring so that B draws one of its own.
    void openCounterB()
    {
        if (counterA) {
            counterA->makeCurrent();
            test::run(DeviceSessionService::instance().getDeviceFingerprint());
        }
        test::fakeSecureStorage().values.remove(DeviceSessionService::kFingerprintKey);
        counterB = std::make_unique<AppContext>(home() + "/counter-b");
        openCounter();
        test::run(BusinessService::instance().setActiveBusinessId(business));
    }

    // Both counters at once: the connection is the shop's.
    void goOnline(bool online)
    {
        test::fakeConnectivity().set(online);
        for (AppContext* c : {counterA, counterB.get()}) {
            c->makeCurrent();
            ASSERT_TRUE(test::waitUntil([online] { return ConnectivityService::instance().isOnline() == online; }));
        }
    }

    // The current counter's product, stocked through its own store; answers its id.
    static QString stockedProduct(const QString& name, double stock, Money price = {})
    {
        ProductModel p = ProductNotifier::draft();
        p.name = name;
        p.sellingPrice = price;
        p.stockQuantity = stock;
        EXPECT_TRUE(test::run(productsProvider().addProduct(p)));
        for (const ProductModel& listed : productsProvider().state().list())
            if (listed.name == name)
                return listed.id;
        return {};
    }
    // Everything the current counter holds reaches the server.
    static void pushHere()
    {
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; })) << test::waitingChanges();
    }
    double serverStockOf(const QString& product) const
    {
        return harness->sql("SELECT stock_quantity FROM products WHERE id = '" + product + "'").toDouble();
    }

    QString email, business;
    AppContext* counterA = nullptr;
    std::unique_ptr<AppContext> counterB;

private:
    void openCounter()
    {
        connectClient();
        signInByCode(email);
        ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    }
};

} // namespace tv::test
