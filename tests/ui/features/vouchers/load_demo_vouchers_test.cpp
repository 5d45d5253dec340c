// The demo-vouchers action of the register: it asks first, and a yes fills a separate demo
// business while the live one stays as it was.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/snack_bar.h"
#include "features/vouchers/widgets/load_demo_vouchers.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

const QString kLive = QStringLiteral("6a5b4c3d-2e1f-4a0b-9c8d-7e6f5a4b3c2d");

class LoadDemoVouchersTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        db().run("INSERT INTO businesses (id, name) VALUES (?, 'Madina Store')", {kLive});
        test::run(BusinessService::instance().setActiveBusinessId(kLive));
        host.resize(900, 700);
        host.show();
    }

    SqliteConnection& db() { return *test::run(context().service<OfflineDatabase>().database()); }
    qint64 vouchersOf(const QString& businessId)
    {
        return db().scalar("SELECT COUNT(*) FROM vouchers WHERE business_id = ?", {businessId}).toLongLong();
    }
    AppDialog* dialog()
    {
        for (auto* d : host.findChildren<AppDialog*>("demoVouchersDialog"))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Starts the action and answers its question with the named button.
    std::optional<DemoVoucherLoad> answer(const char* button)
    {
        auto outcome = std::make_shared<std::optional<DemoVoucherLoad>>();
        startDetached([](QWidget* screen, std::shared_ptr<std::optional<DemoVoucherLoad>> out) -> QCoro::Task<> {
            *out = co_await loadDemoVouchers(screen);
        }(&host, outcome));
        EXPECT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }));
        if (!dialog())
            return std::nullopt;
        EXPECT_EQ(dialog()->titleLabel()->text(), "Load Demo Vouchers?");
        EXPECT_TRUE(dialog()->findChild<QLabel*>("demoVouchersText")->text().contains("separate demo business"));
        dialog()->findChild<QPushButton*>(button)->click();
        EXPECT_TRUE(test::waitUntil([&] { return outcome->has_value(); }));
        return *outcome;
    }

    QWidget host;
};

TEST_F(LoadDemoVouchersTest, ItAsksFirstAndFillsOnlyTheDemoBusiness)
{
    const std::optional<DemoVoucherLoad> declined = answer("demoVouchersCancel");
    ASSERT_TRUE(declined);
    EXPECT_FALSE(declined->confirmed);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM vouchers").toLongLong(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM businesses").toLongLong(), 1) << "no demo business made on a no";

    const std::optional<DemoVoucherLoad> loaded = answer("demoVouchersLoad");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->confirmed);
    EXPECT_EQ(loaded->saved, 16);
    ASSERT_FALSE(loaded->businessId.isEmpty());
    EXPECT_NE(loaded->businessId, kLive);
    EXPECT_EQ(vouchersOf(loaded->businessId), 16);
    EXPECT_EQ(vouchersOf(kLive), 0);
    EXPECT_EQ(SnackBar::lastText(), "16 demo vouchers saved in the demo business.");
    EXPECT_EQ(test::run(BusinessService::instance().getActiveBusinessId()), kLive) << "the live business stays the active one";
}

TEST_F(LoadDemoVouchersTest, ACounterWithoutTheAddRightStoresNothing)
{
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
    ASSERT_FALSE(DeviceSessionService::instance().canAdd());
    auto outcome = std::make_shared<std::optional<DemoVoucherLoad>>();
    startDetached([](QWidget* screen, std::shared_ptr<std::optional<DemoVoucherLoad>> out) -> QCoro::Task<> {
        *out = co_await loadDemoVouchers(screen);
    }(&host, outcome));
    ASSERT_TRUE(test::waitUntil([&] { return outcome->has_value(); }));
    EXPECT_TRUE((*outcome)->refused);
    EXPECT_FALSE((*outcome)->confirmed);
    EXPECT_EQ(dialog(), nullptr) << "nothing to ask a counter that may not add";
    EXPECT_EQ(SnackBar::lastText(), "Permission denied: This device does not have Add permission.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM vouchers").toLongLong(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM businesses").toLongLong(), 1) << "no demo business made";
}

} // namespace
} // namespace tv
