// The operator console as the operator uses it, in the running window against the real backend:
// the operator's account signed in to the app and granted the role by the server's administrator,
// the console's sign-in with the deployment's initial password and the new one it asks for, the
// system overview counting the real merchants, a block the backend enforces, maintenance mode and
// a banner reaching a shop's counter through the realtime change, and the way out. A shop owner
// without the role is refused at the sign-in.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/widgets/snack_bar.h"
#include "features/admin/screens/admin_dashboard_screen.h"
#include "features/admin/screens/admin_login_screen.h"
#include "features/admin/screens/operator_new_password_dialog.h"
#include "features/admin/services/operator_session.h"
#include "features/admin/state/admin_notifier.h"
#include "l10n/translate.h"
#include "support/app_window_test.h"

#include <QtCore/QUuid>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

const QString kConsoleInitial = QStringLiteral("Initial#Console1");
const QString kConsoleChosen = QStringLiteral("Bazaar#2026");

class OperatorConsoleFlowTest : public test::AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        pagePictures = false;
        if (!harness)
            return;
        clearConfiguration();
        operatorEmail = uniqueEmail("console");
        qputenv("TALVORO_OPERATOR_EMAIL", operatorEmail.toUtf8());
        qputenv("TALVORO_OPERATOR_INITIAL_HASH", QuarnMtdShield::hashPinMemoryHard(kConsoleInitial).toUtf8());
    }
    void TearDown() override
    {
        root.reset();
        context().makeCurrent();
        shops.clear();
        if (harness)
            clearConfiguration();
        qunsetenv("TALVORO_OPERATOR_EMAIL");
        qunsetenv("TALVORO_OPERATOR_INITIAL_HASH");
        AppWindowTest::TearDown();
    }
    void clearConfiguration() const
    {
        harness->sql("DELETE FROM public.admin_notifications WHERE target_type = 'system_config'");
        harness->sql("DELETE FROM public.admin_config WHERE id = 'global'");
    }

    // A shop's own counter: its own context signed in to its own account, with the profile its
    // sign-up leaves, and its home's configuration store running.
    struct Shop {
        std::unique_ptr<AppContext> counter;
        QString userId;
        QString name;
        AdminNotifier* admin = nullptr;
    };
    void openShop(const QString& name)
    {
        auto counter = std::make_unique<AppContext>(home() + "/" + QUuid::createUuid().toString(QUuid::Id128).left(8));
        counter->makeCurrent();
        connectClient();
        signInByCode(uniqueEmail("shop"));
        Shop shop;
        shop.name = name;
        shop.userId = BackendClient::instance().auth().session()->user.id;
        harness->sql(QStringLiteral("INSERT INTO public.profiles (id, full_name, mobile_number) VALUES ('%1', '%2', '0%3') "
                                    "ON CONFLICT (id) DO UPDATE SET full_name = EXCLUDED.full_name")
                         .arg(shop.userId, name, uniqueMobile()));
        shop.admin = &adminProvider();
        AdminNotifier* admin = shop.admin;
        EXPECT_TRUE(test::waitUntil([admin] { return !admin->state().isLoading; })) << "the shop's store never finished its first load";
        shop.counter = std::move(counter);
        shops.push_back(std::move(shop));
        context().makeCurrent();
    }

    QWidget* shownDialog(const char* name) const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(name))
                return w;
        return nullptr;
    }
    static OperatorNewPasswordDialog* newPasswordDialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<OperatorNewPasswordDialog*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
    AdminDashboardScreen* console() const { return qobject_cast<AdminDashboardScreen*>(page()); }
    void openView(int index)
    {
        AdminDashboardScreen* frame = console();
        ASSERT_TRUE(frame);
        auto* entry = frame->findChild<QPushButton*>(QStringLiteral("consoleNav_%1").arg(index));
        ASSERT_TRUE(entry) << index;
        if (!frame->isWide())
            frame->setDrawerOpen(true);
        entry->click();
        ASSERT_TRUE(test::waitUntil([&] { return int(frame->selectedView()) == index; }));
    }
    // The page at the console's two sizes: a laptop's 1366×768, and 400 px wide with the drawer.
    void pictures(const QString& name)
    {
        test::settle();
        test::renderPng(*root, name + "_1366", 1366, 768);
        // The way a window is dragged narrower: past the wide layout's least width first.
        root->resize(400, 768);
        test::settle();
        test::renderPng(*root, name + "_400", 400, 768);
        root->resize(1366, 768);
        test::settle();
    }
    QLabel* label(const char* name) const { return page() ? page()->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr; }
    QString statValue(const char* stat) const
    {
        QWidget* card = page() ? page()->findChild<QWidget*>(QString::fromLatin1(stat)) : nullptr;
        auto* value = card ? card->findChild<QLabel*>("statValue") : nullptr;
        return value ? value->text() : QString();
    }
    QWidget* merchantRow(const QString& name) const
    {
        if (!page())
            return nullptr;
        for (QWidget* tile : page()->findChildren<QWidget*>("merchantTile"))
            if (tile->isVisible())
                if (auto* n = tile->findChild<QLabel*>("merchantName"); n && n->text() == name)
                    return tile;
        return nullptr;
    }
    // The operator's own shop signed up through the window, then granted the role.
    void signInTheOperatorsAccount()
    {
        ASSERT_NO_FATAL_FAILURE(signUpOwner(operatorEmail, uniqueMobile(), "Console Traders"));
        root->resize(1366, 768);
        const QString id = BackendClient::instance().auth().session()->user.id;
        ASSERT_TRUE(harness->grantOperator(id));
    }
    void signInToTheConsole(const QString& password)
    {
        routerProvider().go("/admin");
        ASSERT_TRUE(reach("/admin"));
        ASSERT_TRUE(test::waitUntil([&] { return find<AdminLoginScreen>("adminLoginScreen") || qobject_cast<AdminLoginScreen*>(page()); }));
        SnackBar::clearLast();
        type("adminEmailField", operatorEmail);
        type("adminPasswordField", password);
        click("adminLoginButton");
    }

    QString operatorEmail;
    std::vector<Shop> shops;
};

TEST_F(OperatorConsoleFlowTest, TheOperatorSignsInRunsTheConsoleAndEveryShopFollowsIt)
{
    openShop("Khyber Cloth House");
    openShop("Ravi Spices");
    ASSERT_EQ(shops.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(signInTheOperatorsAccount());

    // The initial password opens nothing by itself: a new one first.
    ASSERT_NO_FATAL_FAILURE(signInToTheConsole(kConsoleInitial));
    shot("console_sign_in");
    ASSERT_TRUE(test::waitUntil([] { return newPasswordDialog() != nullptr; })) << SnackBar::lastText().toStdString();
    pictures("console_sign_in");
    EXPECT_FALSE(operator_session::signedIn());
    EXPECT_EQ(location(), "/admin");
    OperatorNewPasswordDialog* dialog = newPasswordDialog();
    dialog->newField()->lineEdit()->setText(kConsoleChosen);
    dialog->confirmField()->lineEdit()->setText(kConsoleChosen);
    dialog->saveButton()->click();
    ASSERT_TRUE(reach("/admin/dashboard")) << location().toStdString() << " " << SnackBar::lastText().toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return console() != nullptr; }));
    EXPECT_FALSE(console()->isGuarded());

    // The overview counts every merchant the backend holds, which only an operator may read.
    ASSERT_TRUE(test::waitUntil([&] { return label("dashboardHeading") != nullptr; }));
    EXPECT_EQ(label("dashboardHeading")->text(), "System Overview");
    const QString merchants = harness->sql("SELECT count(*) FROM public.profiles");
    ASSERT_GE(merchants.toInt(), 3);
    ASSERT_TRUE(test::waitUntil([&] { return statValue("statTotalMerchants") == merchants; }))
        << statValue("statTotalMerchants").toStdString() << " shown, " << merchants.toStdString() << " held";
    pictures("console_dashboard");

    // A block: written by the backend, shown on the row, and enforced on the shop's next request.
    const Shop& blocked = shops[0];
    ASSERT_NO_FATAL_FAILURE(openView(3));
    auto* search = page()->findChild<QLineEdit*>("merchantSearch");
    ASSERT_TRUE(search);
    search->setText(blocked.name);
    ASSERT_TRUE(test::waitUntil([&] { return merchantRow(blocked.name) != nullptr; }));
    merchantRow(blocked.name)->findChild<QPushButton*>("merchantBlockButton")->click();
    ASSERT_TRUE(test::waitUntil([&] {
        return harness->sql("SELECT is_blocked FROM public.profiles WHERE id = '" + blocked.userId + "'") == "t";
    }));
    ASSERT_TRUE(test::waitUntil([&] {
        QWidget* row = merchantRow(blocked.name);
        return row && row->findChild<QLabel*>("merchantStatus")->text() == "Blocked";
    }));
    EXPECT_EQ(merchantRow(blocked.name)->findChild<QPushButton*>("merchantBlockButton")->text(), "Unblock");
    pictures("console_merchants");
    blocked.counter->makeCurrent();
    const auto refused = test::run(BackendClient::instance().from("profiles").select("id").execute());
    context().makeCurrent();
    EXPECT_FALSE(refused.ok()) << "a blocked shop's request was served";
    EXPECT_TRUE(refused.errorText().contains("blocked", Qt::CaseInsensitive)) << refused.errorText().toStdString();

    // Maintenance mode: both rows written before the console shows it, and the other shop's counter
    // follows through the row change.
    const Shop& watching = shops[1];
    ASSERT_FALSE(watching.admin->state().maintenanceMode);
    ASSERT_NO_FATAL_FAILURE(openView(10));
    auto* maintenance = page()->findChild<QPushButton*>("settingsMaintenance");
    ASSERT_TRUE(maintenance);
    maintenance->click();
    ASSERT_TRUE(test::waitUntil([&] {
        return harness->sql("SELECT maintenance_mode FROM public.admin_config WHERE id = 'global'") == "t" &&
               harness->sql("SELECT extra_data->>'maintenance_mode' FROM public.admin_notifications WHERE target_type = 'system_config' "
                            "ORDER BY created_at DESC LIMIT 1") == "true";
    })) << "the two rows were not both saved";
    ASSERT_TRUE(test::waitUntil([&] { return label("maintenanceBadgeText") && label("maintenanceBadgeText")->isVisible(); }));
    EXPECT_EQ(label("maintenanceBadgeText")->text(), "MAINTENANCE");
    // With the badge in the app bar the console still narrows to its drawer layout.
    for (int i = 0; i < 2; ++i) {
        root->resize(400, 768);
        test::settle();
    }
    EXPECT_LT(root->width(), AdminDashboardScreen::kWideFrom) << "the app bar holds the window at the wide layout";
    EXPECT_FALSE(console()->isWide());
    root->resize(1366, 768);
    test::settle();
    pictures("console_settings");
    ASSERT_TRUE(test::waitUntil([&] { return watching.admin->state().maintenanceMode; }, std::chrono::seconds(20)))
        << "the shop's counter did not see maintenance mode";

    // A banner added in the banners view shows on the shop's counter.
    ASSERT_NO_FATAL_FAILURE(openView(7));
    auto* add = page()->findChild<QPushButton*>("bannersAdd");
    ASSERT_TRUE(add);
    ASSERT_TRUE(test::waitUntil([&] { return add->isEnabled(); }));
    add->click();
    ASSERT_TRUE(test::waitUntil([&] { return shownDialog("bannerDialog") != nullptr; }));
    QWidget* bannerDialog = shownDialog("bannerDialog");
    bannerDialog->findChild<QLineEdit*>("bannerTitleField")->setText("Eid Mela Offer");
    bannerDialog->findChild<QLineEdit*>("bannerSubtitleField")->setText("Twenty percent off");
    bannerDialog->findChild<QLineEdit*>("bannerButtonTextField")->setText("Open");
    bannerDialog->findChild<QPushButton*>("bannerDialogConfirm")->click();
    ASSERT_TRUE(test::waitUntil([&] {
        return harness->sql("SELECT count(*) FROM public.admin_notifications WHERE target_type = 'system_config' "
                            "AND extra_data->'banners' @> '[{\"title\":\"Eid Mela Offer\"}]'::jsonb") != "0";
    })) << "the banner was not saved";
    ASSERT_TRUE(test::waitUntil([&] {
        const auto& banners = watching.admin->state().banners;
        return std::any_of(banners.begin(), banners.end(), [](const AdminDashboardBanner& b) { return b.title == "Eid Mela Offer"; });
    }, std::chrono::seconds(20))) << "the shop's counter did not get the banner";
    EXPECT_TRUE(watching.admin->state().maintenanceMode);
    pictures("console_banners");
    // The views the operator passes on the way out, for the pictures.
    const std::pair<int, const char*> others[] = {{6, "console_promotions"}, {5, "console_audit_log"}, {8, "console_ad_campaigns"}, {9, "console_recycle_bin"}};
    for (const auto& [index, name] : others) {
        ASSERT_NO_FATAL_FAILURE(openView(index));
        pictures(name);
    }

    // Out to the shop's own pages; the console is shut behind the operator.
    click("exitToAppButton");
    ASSERT_TRUE(reach("/dashboard")) << location().toStdString();
    EXPECT_FALSE(operator_session::signedIn());
    routerProvider().go("/admin/dashboard");
    ASSERT_TRUE(reach("/admin/login")) << location().toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return qobject_cast<AdminLoginScreen*>(page()) != nullptr; }));
}

TEST_F(OperatorConsoleFlowTest, AShopOwnerWithoutTheRoleIsRefusedAtTheSignIn)
{
    // The owner knows a console password (the deployment's initial one), but the backend never
    // granted the account the role.
    ASSERT_NO_FATAL_FAILURE(signUpOwner(operatorEmail, uniqueMobile(), "Lahore Shoe Corner"));
    root->resize(1366, 768);
    ASSERT_NO_FATAL_FAILURE(signInToTheConsole(kConsoleInitial));
    const QString refusal = translate("This account has no operator rights.");
    ASSERT_TRUE(test::waitUntil([&] { return SnackBar::lastText() == refusal; })) << SnackBar::lastText().toStdString();
    pictures("console_refused");
    test::settle();
    EXPECT_EQ(newPasswordDialog(), nullptr);
    EXPECT_FALSE(operator_session::signedIn());
    EXPECT_EQ(location(), "/admin");
    routerProvider().go("/admin/dashboard");
    ASSERT_TRUE(reach("/admin/login")) << "the console opened for a shop owner";
}

} // namespace
} // namespace tv
