/*
 * Drives AppResetService through a business switch, a full reload and a sign-out, and records what
 * each one touches. Most tests register stores, caches or derived figures whose lambdas append to
 * a log or raise a counter, run a reset, and compare the record with the expected order or count.
 * The last test seeds the database, preferences, secure storage and device permissions instead and
 * checks what survives a sign-out. The lambdas capture test locals by reference, so a registration
 * must not be called once its test or loop pass has ended.
 */
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/device_permission_notifier.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/preferences.h"
#include "support/test_app.h"

#include <stdexcept>

namespace tv {
namespace {

using AppResetServiceTest = test::AppTest;

// A store whose load can be told to fail.
QCoro::Task<> loadInto(QStringList* log, QString name, bool fail)
{
    log->append("load " + name);
    if (fail)
        throw std::runtime_error("offline");
    // Makes this function a coroutine: the exception is then stored in the returned task and
    // reaches the caller at co_await, not at the call itself.
    co_return;
}

TEST_F(AppResetServiceTest, ReloadRunsEveryStoreAndThenTheDerivedFigures)
{
    QStringList log;
    auto& reset = AppResetService::instance();
    reset.registerSessionCache("vouchers", [&] { log << "clear vouchers"; });
    reset.registerStore({"customers", [&] { log << "reset customers"; }, [&] { return loadInto(&log, "customers", false); }});
    reset.registerStore({"products", [&] { log << "reset products"; }, [&] { return loadInto(&log, "products", false); }});
    reset.registerDerived("dashboardStats", [&] { log << "invalidate dashboardStats"; });
    test::run(reset.reloadAllAppData());
    // The reset phase runs to its end, derived figures included, before the first load starts. The
    // figures are invalidated again after the loads, as anything computed in between could rest on
    // emptied stores.
    EXPECT_EQ(log, (QStringList{"clear vouchers", "reset customers", "reset products", "invalidate dashboardStats", "load customers",
                                "load products", "invalidate dashboardStats"}));
}

TEST_F(AppResetServiceTest, AFailingLoadLeavesTheOthersLoadedAndTheFiguresAlone)
{
    QStringList log;
    auto& reset = AppResetService::instance();
    // An empty reset callback is accepted; the store then takes part in the load phase alone.
    reset.registerStore({"customers", {}, [&] { return loadInto(&log, "customers", true); }});
    reset.registerStore({"products", {}, [&] { return loadInto(&log, "products", false); }});
    reset.registerDerived("dashboardStats", [&] { log << "invalidate"; });
    test::run(reset.reloadAllAppData());
    EXPECT_TRUE(log.contains("load products"));
    // A reload without failures logs two invalidations, as the test above shows; here the failed
    // customers load cancels the second.
    EXPECT_EQ(log.count("invalidate"), 1) << "only the reset's own invalidation";
}

class ScratchNotifier : public StateNotifier<int> {
public:
    using StateNotifier::StateNotifier;
};

// Each kind of reset against stores of both scopes, one whose owner is gone, and a notifier
// the provider scope does not keep.
TEST_F(AppResetServiceTest, EachResetReachesItsStoresOnce)
{
    struct Case {
        const char* name;
        std::function<void()> reset;
        int customers, profile;
    };
    // Account scope sits out the switch and the reload, so profile expects 0 there and 1 on the
    // sign-out, while customers is reset in all three.
    const Case cases[] = {
        {"business switch", [] { AppResetService::instance().resetAllProvidersForBusinessSwitch(); }, 1, 0},
        {"reload", [] { test::run(AppResetService::instance().reloadAllAppData()); }, 1, 0},
        {"sign-out", [] { AppResetService::instance().clearAllAppData(); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartApp();
        QMap<QString, int> resets;
        auto& reset = AppResetService::instance();
        reset.registerStore({"customers", [&] { ++resets["customers"]; }, {}});
        reset.registerStore({"profile", [&] { ++resets["profile"]; }, {}, AppResetService::Scope::account});
        {
            // The owner dies at the closing brace and its registration must die with it. The
            // switch and the reload skip account scope anyway, so the sign-out case is the one
            // that proves this.
            QObject gone;
            reset.registerStore({"gone", [&] { ++resets["gone"]; }, {}, AppResetService::Scope::account}, &gone);
        }
        auto& scope = context().scope();
        scope.get<ScratchNotifier>([] { return new ScratchNotifier(7); });

        c.reset();
        test::settle();
        EXPECT_EQ(resets.value("customers"), c.customers);
        EXPECT_EQ(resets.value("profile"), c.profile);
        EXPECT_EQ(resets.value("gone"), 0) << "its owner was gone before the reset";
        EXPECT_FALSE(scope.contains<ScratchNotifier>()) << "the scope disposed what it does not keep";
    }
}

// An account's caches outlive a switch between its businesses and empty once on a sign-out;
// a business's caches empty on every reset.
TEST_F(AppResetServiceTest, AccountCachesEmptyOnlyWhenTheAccountSignsOut)
{
    struct Case {
        const char* name;
        std::function<void()> reset;
        int account, session;
    };
    const Case cases[] = {
        {"business switch", [] { AppResetService::instance().resetAllProvidersForBusinessSwitch(); }, 0, 1},
        {"reload", [] { test::run(AppResetService::instance().reloadAllAppData()); }, 0, 1},
        {"sign-out", [] { AppResetService::instance().clearAllAppData(); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartApp();
        int account = 0;
        int session = 0;
        auto& reset = AppResetService::instance();
        reset.registerAccountCache("logos", [&] { ++account; });
        reset.registerSessionCache("vouchers", [&] { ++session; });

        c.reset();
        test::settle();
        EXPECT_EQ(account, c.account);
        EXPECT_EQ(session, c.session);
    }
}

TEST_F(AppResetServiceTest, WipeLeavesExactlyWhatTheDeviceKeeps)
{
    auto& c = OfflineDatabase::instance().connection();
    c.exec("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('c1', 'b1', 'Ali', '1')");
    c.exec("INSERT INTO businesses (id, name) VALUES ('b1', 'Ali Store')");
    c.exec("INSERT INTO custom_categories (id, business_id, category_type, name) VALUES ('k1', 'b1', 'expense', 'Tea')");
    c.exec("INSERT INTO _sync_queue (table_name, record_id, operation, created_at) VALUES ('customers', 'c1', 'insert', 'now')");
    context().preferences().setValue("tv_m_b64_avatars:u1", "cached");
    test::fakeSecureStorage().values.insert("device_session_fingerprint", "fp-1");
    // Both checked fields start away from the values expected at the end, 5 against 4 and false
    // against true, so the final checks pass only if the wipe resets the state.
    DevicePermissionState cashier;
    cashier.permissionLevel = 5;
    cashier.role = "cashier";
    cashier.isOwner = false;
    devicePermissionProvider().setState(cashier);

    AppResetService::instance().clearAllAppData();
    // Run twice without settling in between: a second wipe over an already emptied app must change
    // nothing.
    AppResetService::instance().clearAllAppData();
    test::settle();

    for (const char* t : {"customers", "businesses", "_sync_queue"})
        EXPECT_EQ(c.scalar(QByteArray("SELECT COUNT(*) FROM ") + t).toInt(), 0) << t;
    // This row outlives the business b1 it belongs to.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM custom_categories").toInt(), 1);
    EXPECT_EQ(context().preferences().getString("tv_m_b64_avatars:u1"), "cached");
    EXPECT_EQ(test::fakeSecureStorage().values.value("device_session_fingerprint"), "fp-1");
    EXPECT_TRUE(devicePermissionProvider().state().isOwner);
    EXPECT_EQ(devicePermissionProvider().state().permissionLevel, 4);
}

} // namespace
} // namespace tv
