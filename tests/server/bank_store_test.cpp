// The bank store against the real backend: an added account reaches the backend through the
// sync queue, and a load brings another device's accounts while local changes not yet pushed
// keep theirs.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sync_engine.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "features/banks/state/bank_notifier.h"
#include "support/backend_app_test.h"

#include <QtCore/QJsonArray>
#include <QtCore/QUuid>

namespace tv {
namespace {

// Signs in a new owner with a business of its own for each test, and gives two views to compare:
// the rows the backend holds and the names the local store lists.
class BankStoreTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        // Without a harness the set-up stops here and the business id stays empty, so a test has
        // to check the harness itself before using either.
        if (!harness)
            return;
        business = QUuid::createUuid().toString(QUuid::WithoutBraces);
        connectClient();
        signInByCode(uniqueEmail("banks"));
        ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
        // The session exists only after the sign-in above, and its user id becomes the owner of
        // the business.
        const QString uid = BackendClient::instance().auth().session()->user.id;
        ASSERT_TRUE(test::run(BackendClient::instance().from("businesses").insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", "Banks"}}, false).execute()).ok());
        test::run(BusinessService::instance().setActiveBusinessId(business));
    }
    // The backend's bank rows of the business, "name|balance" by name.
    QStringList backendRows() const
    {
        auto query = BackendClient::instance().from("bank_accounts");
        query.select().eq("business_id", business).order("bank_name", true);
        const auto answer = test::run(query.execute());
        QStringList out;
        // A failed request counts as no rows, so a waiting test simply asks again. The balance is
        // printed with six significant digits: 1500 gives "1500", but 1234567 would give
        // "1.23457e+06".
        for (const QJsonValue& v : answer.value.value_or(QJsonArray()))
            out << v["bank_name"].toString() + "|" + QString::number(v["cached_balance"].toDouble());
        return out;
    }
    static QStringList listed()
    {
        QStringList out;
        // Taken in the store's own order, so that a test can check the sorting too.
        for (const BankAccountModel& b : bankAccountsProvider().state().listOrEmpty())
            out << b.bankName;
        return out;
    }

    QString business;
};

TEST_F(BankStoreTest, AddedAccountsReachTheBackendAndLoadsBringOthers)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    auto& banks = bankAccountsProvider();
    ASSERT_TRUE(test::waitUntil([&] { return !banks.state().isLoading(); }));
    const QString meezan = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(test::run(banks.addBank({.accountNumber = "PK36MEZN0001", .accountTitle = "Ali Raza", .bankCode = "MEZN",
                                         .bankName = "Meezan Bank", .id = meezan, .openingBalance = Money::fromRupees(1500)})));
    // No push is called here: the added account has to arrive by itself, and each try of the wait
    // is a new request.
    ASSERT_TRUE(test::waitUntil([&] { return backendRows() == QStringList{"Meezan Bank|1500"}; }))
        << backendRows().join(", ").toStdString();

    // Another counter added an account; this one renamed its own without reaching the backend.
    const QJsonObject other{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", business}, {"bank_name", "Askari"},
                            {"bank_code", "ASKA"}, {"account_number", "1"}, {"account_title", "Shop"}, {"cached_balance", 300}};
    // Sent through the client, past the store and its queue, so this counter learns of the row
    // only by loading.
    ASSERT_TRUE(test::run(BackendClient::instance().from("bank_accounts").insert(other, false).execute()).ok());
    test::fakeConnectivity().set(false);
    // The rename must not start before the service has noticed the loss, or it could go straight
    // to the backend.
    ASSERT_TRUE(test::waitUntil([] { return !ConnectivityService::instance().isOnline(); }));
    // The model carries no opening balance. The 1500 expected at the end shows that the rename
    // leaves the backend's balance alone.
    ASSERT_TRUE(test::run(banks.updateBank({.accountNumber = "PK36MEZN0001", .accountTitle = "Ali Raza", .bankName = "Meezan Islamic", .id = meezan})));
    test::fakeConnectivity().set(true);
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));

    // Loading before the explicit push is the point: an older name from the backend must not
    // overwrite the rename made here.
    test::run(banks.loadBanks());
    EXPECT_EQ(listed(), (QStringList{"Askari", "Meezan Islamic"})) << "ordered by name, the local rename kept";
    EXPECT_EQ(banks.account(other["id"].toString())->cachedBalance, Money::fromRupees(300));
    test::run(SyncEngine::instance().pushPendingChanges());
    ASSERT_TRUE(test::waitUntil([&] { return backendRows() == QStringList{"Askari|300", "Meezan Islamic|1500"}; }))
        << backendRows().join(", ").toStdString();
}

} // namespace
} // namespace tv
