// The workspace's demo action: it asks first, a no writes nothing, and a yes fills the separate
// demo business while the live book stays as it was; asked again, it shows the same demo.
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/snack_bar.h"
#include "features/partnerships/data/partnership_repository.h"
#include "features/partnerships/widgets/load_demo_partnership.h"
#include "support/fake_plugins.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

// Runs loadDemoPartnership over a plain host widget and judges it by the DemoPartnershipLoad it
// returns and the rows it leaves in the local database. SetUp stores one live business and makes
// it active; answer() then starts the action, waits for its dialog, presses one named button and
// hands back the outcome. rows() counts per business, so the same helper shows the demo filled and
// the live book empty. The test answers no, yes and yes again on one database, so every step
// builds on what the one before it left.
const QString kLive = QStringLiteral("6a5b4c3d-2e1f-4a0b-9c8d-7e6f5a4b3c2d");

class LoadDemoPartnershipTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        db().run("INSERT INTO businesses (id, name) VALUES (?, 'Madina Store')", {kLive});
        test::run(BusinessService::instance().setActiveBusinessId(kLive));
        host.resize(900, 700);
        host.show();
    }

    SqliteConnection& db() { return *test::run(context().service<OfflineDatabase>().database()); }
    // A table that does not exist yet counts as zero rows, so the checks on the live book hold
    // whether or not anything has created it. The table name is joined into the SQL because a
    // bound value cannot stand for an identifier; the business id is bound.
    qint64 rows(const char* table, const QString& businessId)
    {
        if (!db().hasTable(QString::fromLatin1(table)))
            return 0;
        return db().scalar(("SELECT COUNT(*) FROM " + QByteArray(table) + " WHERE business_id = ?").constData(), {businessId}).toLongLong();
    }
    // Visibility decides, not the name alone: an answered dialog may still be a child of host when
    // the next one opens.
    AppDialog* dialog()
    {
        for (auto* d : host.findChildren<AppDialog*>("demoPartnershipDialog"))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Starts the action and answers its question with the named button.
    std::optional<DemoPartnershipLoad> answer(const char* button)
    {
        auto outcome = std::make_shared<std::optional<DemoPartnershipLoad>>();
        // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
        // into the coroutine's frame, while captures would be gone with the temporary lambda after
        // this statement. Its share of the outcome also stays valid if answer() returns early.
        startDetached([](QWidget* screen, std::shared_ptr<std::optional<DemoPartnershipLoad>> out) -> QCoro::Task<> {
            *out = co_await loadDemoPartnership(screen);
        }(&host, outcome));
        EXPECT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }));
        // EXPECT_TRUE only records a failure, so this return is what keeps the lines below from
        // using a null dialog.
        if (!dialog())
            return std::nullopt;
        EXPECT_EQ(dialog()->titleLabel()->text(), "Load Demo Partnership?");
        EXPECT_TRUE(dialog()->findChild<QLabel*>("demoPartnershipText")->text().contains("separate demo business"));
        dialog()->findChild<QPushButton*>(button)->click();
        EXPECT_TRUE(test::waitUntil([&] { return outcome->has_value(); }));
        return *outcome;
    }

    QWidget host;
};

TEST_F(LoadDemoPartnershipTest, ItAsksFirstAndFillsOnlyTheDemoBusiness)
{
    const std::optional<DemoPartnershipLoad> declined = answer("demoPartnershipCancel");
    ASSERT_TRUE(declined);
    EXPECT_FALSE(declined->confirmed);
    EXPECT_FALSE(declined->loaded());
    // The one row is the live business that SetUp inserted.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM businesses").toLongLong(), 1) << "no demo business made on a no";
    if (db().hasTable(QStringLiteral("partnerships")))
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM partnerships").toLongLong(), 0);

    const std::optional<DemoPartnershipLoad> loaded = answer("demoPartnershipLoad");
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->loaded()) << loaded->error.toStdString();
    EXPECT_NE(loaded->businessId, kLive);
    EXPECT_EQ(rows("partners", loaded->businessId), 3);
    EXPECT_EQ(rows("partnership_payouts", loaded->businessId), 2);
    for (const char* table : {"partnerships", "partners", "partnership_capital_transactions", "partnership_payouts"})
        EXPECT_EQ(rows(table, kLive), 0) << table << ": the live book stays empty";
    EXPECT_EQ(SnackBar::lastText(), "Successfully populated demo partnership with 3 partners, capital ledger, P&L calculation, and payouts!");
    EXPECT_EQ(test::run(BusinessService::instance().getActiveBusinessId()), kLive) << "the live business stays the active one";

    // Asked again, the demo that is there is shown: no second investment, no more payouts.
    const std::optional<DemoPartnershipLoad> again = answer("demoPartnershipLoad");
    ASSERT_TRUE(again && again->loaded());
    EXPECT_EQ(again->partnershipId, loaded->partnershipId);
    EXPECT_EQ(again->businessId, loaded->businessId);
    EXPECT_EQ(rows("partnership_payouts", loaded->businessId), 2);
    EXPECT_EQ(rows("partnership_capital_transactions", loaded->businessId), 9) << "three openings, one investment, three shares, two payouts";
}

} // namespace
} // namespace tv
