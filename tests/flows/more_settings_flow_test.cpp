// The More tab and the settings page against the real backend: a sign-out that finds changes the
// server has not received keeps them on "Cancel" and hands them over on "Sync now" before the PC is
// emptied; a cashier's counter saving the shop's profile is refused and changes nothing anywhere.
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/state/auth_notifier.h"
#include "features/business/state/business_notifier.h"
#include "features/more/screens/more_screen.h"
#include "features/more/widgets/edit_business_sheet.h"
#include "features/shell/widgets/business_edit_dialog.h"
#include "support/app_window_test.h"
#include "support/fake_plugins.h"

#include <QtCore/QUuid>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

// These tests drive sign-out and profile editing in a real window, then compare three places: the
// screen, the PC's SQLite file and the server's tables. Each test begins with openShop(), which
// signs an owner up and fills the email, mobile and shop id that the other helpers read. The
// sign-out test goes on in the owner's window, while the cashier test drops that window and works
// as a second AppContext made by cashierCounter(). Service instances are looked up after
// makeCurrent(), so which context is current decides whose data a helper sees.
class MoreSettingsFlowTest : public test::AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        pagePictures = false;
    }
    void TearDown() override
    {
        // A test that stops between goOnline(false) and goOnline(true) would otherwise leave the
        // shared fake offline.
        test::fakeConnectivity().set(true);
        host.reset();
        root.reset();
        // The widgets are gone by now. The fixture's own context becomes current before the
        // counters die, so none of them is destroyed while it is the current one.
        context().makeCurrent();
        // Popping from the back destroys the newest counter first, an order that clearing the
        // vector would not promise.
        while (!counters.empty())
            counters.pop_back();
        AppWindowTest::TearDown();
    }

    // A fatal assertion ends only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    void openShop()
    {
        email = uniqueEmail("sana");
        mobile = uniqueMobile();
        ASSERT_NO_FATAL_FAILURE(signUpOwner(email, mobile, "Sana Fabrics"));
        ASSERT_TRUE(businessProvider().state().activeBusiness());
        shop = businessProvider().state().activeBusiness()->id;
    }
    static void goOnline(bool online)
    {
        test::fakeConnectivity().set(online);
        // Setting the fake is not enough: the steps that follow depend on what the service
        // reports, so this waits until it agrees.
        ASSERT_TRUE(test::waitUntil([online] { return ConnectivityService::instance().isOnline() == online; }));
    }
    // Visibility is checked because a closed dialog can still be a child of the window. It needs a
    // live root, so it cannot be used after root.reset().
    QDialog* shown(const char* name) const
    {
        for (QDialog* d : root->findChildren<QDialog*>(QString::fromLatin1(name)))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Returns as soon as the click is delivered; whatever the button sets off has to be awaited by
    // the caller.
    void answer(const char* dialog, const char* button)
    {
        ASSERT_TRUE(test::waitUntil([&] { return shown(dialog) != nullptr; })) << dialog << " was not asked";
        auto* b = shown(dialog)->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        b->click();
    }
    // Ends once the first question is confirmed. With changes still queued a second dialog
    // follows, and the caller answers that one.
    void logoutFromTheMoreTab()
    {
        routerProvider().go("/more");
        ASSERT_TRUE(reach("/more"));
        MoreScreen* more = nullptr;
        // The page is the screen itself, or the desktop frame around it.
        ASSERT_TRUE(test::waitUntil([&] {
            more = qobject_cast<MoreScreen*>(page());
            if (!more && page())
                more = page()->findChild<MoreScreen*>();
            return more != nullptr;
        })) << (page() ? page()->metaObject()->className() : "no page");
        ASSERT_TRUE(more->control(QStringLiteral("Logout")));
        more->control(QStringLiteral("Logout"))->click();
        answer("logoutDialog", "logoutConfirmButton");
    }
    QString serverCustomers() const
    {
        // The names are sorted, so the result does not depend on the order of upload. string_agg
        // gives NULL over no rows, which coalesce turns into an empty string.
        return harness->sql("SELECT coalesce(string_agg(name, ',' ORDER BY name), '') FROM public.customers WHERE business_id = '" + shop + "'");
    }
    static int local(const char* sql)
    {
        return OfflineDatabase::instance().connection().scalar(QByteArray(sql)).toInt();
    }

    // Another PC of the shop paired as a cashier with a PIN the owner's PC issued; its keyring
    // holds nothing of the owner's PC.
    AppContext* cashierCounter()
    {
        // The PIN has to be issued by the owner's session, so the owner's context is made current
        // first.
        context().makeCurrent();
        const std::optional<QString> pin = test::run(DeviceSessionService::instance().generate4DigitDevicePin("till-pc", 5, "cashier"));
        // An EXPECT with an early return, because ASSERT macros work only in functions returning
        // void.
        EXPECT_TRUE(pin.has_value()) << "no PIN for the cashier";
        if (!pin)
            return nullptr;
        // The fixture owns the context and the caller gets a plain pointer, valid until TearDown.
        // The unique_ptr keeps its address stable if the vector grows.
        counters.push_back(std::make_unique<AppContext>(home() + "/till-pc"));
        AppContext& pc = *counters.back();
        pc.makeCurrent();
        connectClient();
        // The old fingerprint is removed and a fresh one stored before pairing, so the till does
        // not pair under an identity left in the keyring.
        test::fakeSecureStorage().values.remove(DeviceSessionService::kFingerprintKey);
        pc.preferences().setValue(DeviceSessionService::kFingerprintPreference, QUuid::createUuid().toString(QUuid::WithoutBraces));
        test::run(pc.service<DeviceSessionService>().getDeviceFingerprint());
        const QVariantMap paired = test::run(pc.service<DeviceSessionService>().connectSubDeviceWith4DigitPin("0" + mobile, *pin));
        EXPECT_TRUE(paired.value("success").toBool()) << paired.value("message").toString().toStdString();
        // The till's context is still current on return, so the caller carries on as the cashier.
        test::run(BusinessService::instance().setActiveBusinessId(shop));
        return &pc;
    }
    // What the server and the counter's own file keep of the shop's profile, and what waits to go up.
    struct Profile {
        QString server, local;
        int queued = 0, objects = 0;
        // The defaulted comparison covers all four fields, and would take in any field added
        // later.
        bool operator==(const Profile&) const = default;
    };
    Profile profile() const
    {
        // The values follow the field order of Profile. A NULL joined with || would make the whole
        // text NULL, hence the coalesce: a shop with neither phone nor logo reads "Sana
        // Fabrics||". The object count spans all of storage, not just this shop.
        SqliteConnection& c = OfflineDatabase::instance().connection();
        return {harness->sql("SELECT name || '|' || coalesce(phone, '') || '|' || coalesce(logo_url, '') FROM public.businesses WHERE id = '" + shop + "'"),
                c.scalar("SELECT coalesce(name, '') || '|' || coalesce(phone, '') || '|' || coalesce(logo_url, '') FROM businesses WHERE id = ?", {shop}).toString(),
                c.scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'businesses'").toInt(),
                harness->sql("SELECT count(*) FROM storage.objects").toInt()};
    }

    QString email, mobile, shop;
    std::unique_ptr<QWidget> host;
    std::vector<std::unique_ptr<AppContext>> counters;
};

TEST_F(MoreSettingsFlowTest, LogoutKeepsUnsentChangesOnCancelAndHandsThemOverOnSyncNow)
{
    ASSERT_NO_FATAL_FAILURE(openShop());
    // Two customers typed while the shop's connection is down: they wait in the queue.
    ASSERT_NO_FATAL_FAILURE(goOnline(false));
    for (const char* name : {"Ali", "Khalid"})
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(
            "customers", QUuid::createUuid().toString(QUuid::WithoutBraces), QVariantMap{{"business_id", shop}, {"name", name}, {"phone_number", "0300"}})));
    // Exactly two also shows that the sign-up left nothing of its own waiting; the dialog's text
    // below relies on this number.
    ASSERT_EQ(SyncEngine::instance().unsyncedCount(), 2);

    ASSERT_NO_FATAL_FAILURE(logoutFromTheMoreTab());
    ASSERT_TRUE(test::waitUntil([&] { return shown("unsyncedLogoutDialog") != nullptr; }));
    EXPECT_EQ(shown("unsyncedLogoutDialog")->findChild<QLabel*>("unsyncedLogoutText")->text(),
              "2 changes have not been synced yet. Sync them before you logout, so they are not lost.");
    answer("unsyncedLogoutDialog", "unsyncedCancelButton");
    ASSERT_TRUE(test::waitUntil([&] { return !shown("unsyncedLogoutDialog"); }));
    // Gives anything the cancelled sign-out might still run time to show itself before the checks.
    test::settle();
    EXPECT_TRUE(authProvider().state().isAuthenticated) << "the owner stays signed in";
    EXPECT_TRUE(BackendClient::instance().auth().isSignedIn());
    EXPECT_EQ(location(), "/more");
    EXPECT_EQ(local("SELECT count(*) FROM customers"), 2) << "the rows are still in the file";
    EXPECT_EQ(SyncEngine::instance().unsyncedCount(), 2) << "and still queued";
    EXPECT_EQ(serverCustomers(), "");

    // Asked again with the connection back: "Sync now" hands them over, and only then is the PC
    // emptied and the owner signed out.
    ASSERT_NO_FATAL_FAILURE(logoutFromTheMoreTab());
    ASSERT_TRUE(test::waitUntil([&] { return shown("unsyncedLogoutDialog") != nullptr; }));
    // The connection returns only while the dialog is open. Restored earlier, the queue could
    // empty itself before the question was asked.
    ASSERT_NO_FATAL_FAILURE(goOnline(true));
    answer("unsyncedLogoutDialog", "unsyncedSyncNowButton");
    ASSERT_TRUE(reach("/login")) << location().toStdString();
    EXPECT_EQ(serverCustomers(), "Ali,Khalid") << "what the PC held reached the server";
    EXPECT_FALSE(authProvider().state().isAuthenticated);
    EXPECT_FALSE(BackendClient::instance().auth().isSignedIn());
    // Polled, because the login page can appear before the file has been cleared.
    ASSERT_TRUE(test::waitUntil([] { return local("SELECT count(*) FROM customers") == 0; })) << "the PC is emptied after the sign-out";
    EXPECT_EQ(local("SELECT count(*) FROM _sync_queue"), 0);
}

TEST_F(MoreSettingsFlowTest, ACashiersCounterSavingTheShopsProfileIsRefusedAndNothingChanges)
{
    ASSERT_NO_FATAL_FAILURE(openShop());
    // The owner's window goes while the owner's context is still current; the dialogs below get
    // host as their parent instead.
    root.reset();
    AppContext* till = cashierCounter();
    ASSERT_TRUE(till);
    ASSERT_TRUE(DeviceSessionService::instance().isCashier());
    ASSERT_FALSE(BusinessNotifier::mayEditBusiness());
    test::run(businessProvider().loadBusinesses());
    ASSERT_TRUE(businessProvider().state().activeBusiness());
    // A copy, so both forms start from the same profile whatever happens to the store's state.
    const Business business = *businessProvider().state().activeBusiness();
    host = std::make_unique<QWidget>();
    host->resize(1280, 800);
    host->show();
    const Profile before = profile();
    // Guards the baseline: if the reads had failed, two empty profiles would compare equal and
    // prove nothing.
    ASSERT_TRUE(before.server.startsWith("Sana Fabrics|")) << before.server.toStdString();

    // The settings page's profile dialog, with a new logo chosen.
    SnackBar::clearLast();
    BusinessEditDialog* dialog = BusinessEditDialog::show(host.get(), business);
    dialog->nameField()->setText("Cashier's Shop");
    dialog->phoneField()->setText("03009998887");
    // The length is passed explicitly: one escaped byte and nine characters make 10.
    dialog->choosePicture(QByteArray("\x89PNG-bytes", 10));
    test::run(dialog->save());
    EXPECT_EQ(SnackBar::lastText(), "Permission denied");
    EXPECT_EQ(profile(), before) << "no row, queued change or logo anywhere";
    dialog->close();

    // The More tab's edit sheet.
    SnackBar::clearLast();
    EditBusinessSheet* sheet = EditBusinessSheet::show(host.get(), business);
    ASSERT_TRUE(sheet);
    sheet->nameField()->setText("Cashier's Shop");
    sheet->choosePicture(QByteArray("\x89PNG-bytes", 10));
    test::run(sheet->saveProfile());
    EXPECT_EQ(SnackBar::lastText(), BusinessNotifier::kEditRefused);
    EXPECT_EQ(profile(), before);

    // And the store itself, for a caller that skips both screens.
    EXPECT_FALSE(test::run(businessProvider().updateBusiness(business.id, std::nullopt, {.name = "Cashier's Shop"})));
    EXPECT_EQ(businessProvider().state().errorMessage, BusinessNotifier::kEditRefused);
    // Pushes the queue on purpose: a change left behind by a refused save would get its chance to
    // reach the server here, before the last comparison.
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(profile(), before);
}

} // namespace
} // namespace tv
