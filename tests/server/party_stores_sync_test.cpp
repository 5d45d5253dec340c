// Two counters of one shop adding and editing customers and suppliers; through the real backend
// both end with the same parties and the same balances.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/services/business_service.h"
#include "features/customers/state/customer_feeds.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/suppliers/state/supplier_feeds.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "support/backend_app_test.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

class PartyStoresSyncTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        if (!harness)
            return;
        email = uniqueEmail("parties");
        business = QUuid::createUuid().toString(QUuid::WithoutBraces);
        counterA = &context();
        openCounter();
        const QString uid = BackendClient::instance().auth().session()->user.id;
        ASSERT_TRUE(test::run(BackendClient::instance().from("businesses").insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", "Parties"}}, false).execute()).ok());
        test::run(BusinessService::instance().setActiveBusinessId(business));
    }
    void TearDown() override
    {
        counterB.reset();
        if (counterA)
            counterA->makeCurrent();
        BackendAppTest::TearDown();
    }
    void openCounter()
    {
        connectClient();
        signInByCode(email);
        ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    }
    // Pushes this counter's waiting changes, then reloads every store from the backend.
    void syncHere()
    {
        test::run(SyncEngine::instance().pushPendingChanges());
        test::run(customersProvider().loadCustomers());
        test::run(suppliersProvider().loadSuppliers());
        test::run(transactionsProvider().loadTransactions());
    }
    static QStringList names()
    {
        QStringList out;
        for (const auto& c : customersProvider().state().listOrEmpty())
            out.append("c:" + c.name + "|" + c.address.value_or(""));
        for (const auto& s : suppliersProvider().state().listOrEmpty())
            out.append("s:" + s.name + "|" + s.address.value_or(""));
        out.sort();
        return out;
    }
    QString idOf(const QString& name)
    {
        for (const auto& c : customersProvider().state().listOrEmpty())
            if (c.name == name)
                return *c.id;
        for (const auto& s : suppliersProvider().state().listOrEmpty())
            if (s.name == name)
                return *s.id;
        return {};
    }

    QString email, business;
    AppContext* counterA = nullptr;
    std::unique_ptr<AppContext> counterB;
};

TEST_F(PartyStoresSyncTest, TwoCountersConverge)
{
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "0300 1234567", .openingBalance = Money::fromRupees(500)})));
    ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Madina Traders", .phone = "042 35761234"})));
    syncHere();

    counterB = std::make_unique<AppContext>(home() + "/counter-b");
    openCounter();
    test::run(BusinessService::instance().setActiveBusinessId(business));
    syncHere();
    EXPECT_EQ(names(), (QStringList{"c:Ali|", "s:Madina Traders|"}));
    const QString ali = idOf("Ali");
    ASSERT_FALSE(ali.isEmpty());
    EXPECT_EQ(customerBalanceProvider(AppContext::current().scope(), ali), Money::fromRupees(500)) << "the opening entry came along";

    // B edits Ali and records him as a supplier too (his mobile written another way); A edits
    // the supplier at the same time.
    ASSERT_TRUE(test::run(customersProvider().editCustomer({.id = ali, .name = "Ali", .phone = "0300 1234567", .address = "Lahore"})));
    ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Ali Traders", .phone = "+92 300 1234567"})));
    syncHere();
    counterA->makeCurrent();
    ASSERT_TRUE(test::run(suppliersProvider().editSupplier({.id = idOf("Madina Traders"), .name = "Madina Traders", .phone = "042 35761234", .address = "Karachi"})));
    syncHere();
    counterB->makeCurrent();
    syncHere();

    const QStringList expected{"c:Ali|Lahore", "s:Ali Traders|", "s:Madina Traders|Karachi"};
    EXPECT_EQ(names(), expected) << "counter B";
    const Money aliTradersB = supplierBalanceProvider(AppContext::current().scope(), idOf("Ali Traders"));
    counterA->makeCurrent();
    EXPECT_EQ(names(), expected) << "counter A";
    const Money aliTradersA = supplierBalanceProvider(AppContext::current().scope(), idOf("Ali Traders"));
    EXPECT_EQ(aliTradersA, Money::fromRupees(-500)) << "Ali owes the shop, seen from his supplier side";
    EXPECT_EQ(aliTradersA, aliTradersB);
    EXPECT_EQ(harness->sql("SELECT count(*) FROM customers WHERE business_id = '" + business + "'"), "1");
    EXPECT_EQ(harness->sql("SELECT count(*) FROM suppliers WHERE business_id = '" + business + "'"), "2");
    EXPECT_EQ(harness->sql("SELECT count(*) FROM cash_entries WHERE business_id = '" + business + "'"), "0") << "an opening balance moved no cash";
}

} // namespace
} // namespace tv
