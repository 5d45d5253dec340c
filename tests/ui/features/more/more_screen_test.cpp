// The More tab: its business card and what stands in for a missing value, the bar's ways on, the
// follow-us buttons only for addresses that are set, a sign-out that keeps unsynced rows, the
// edit sheet's save with its permission gate, and the pictures in English and Urdu.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/router_view.h"
#include "features/business/state/business_notifier.h"
#include "features/more/screens/more_screen.h"
#include "features/more/widgets/edit_business_sheet.h"
#include "features/more/widgets/referral_banner_card.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QGraphicsEffect>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using namespace test;

// Tests of the card and the pictures put a business straight into the provider's state; those that
// save sign in and add one through the store. The three address settings are removed after each
// test, since a leftover one would bring follow-us buttons into a test that expects none.
class MoreScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        registerMoreScreenPage();
    }
    void TearDown() override
    {
        for (const char* name : {"TALVORO_SUPPORT_HELPLINE", "TALVORO_SOCIAL_PAGE_URL", "TALVORO_VIDEO_GUIDES_URL"})
            qunsetenv(name);
        ScreenTest::TearDown();
    }
    // The address carries a phone line as its second line, the form the edit sheet has to clean.
    // The time is noon, so a shift of a few hours between time zones leaves the date, and with it
    // the "Since" text, unchanged.
    static Business shop(const QString& name, const QString& type = QStringLiteral("Pharmacy"))
    {
        Business b;
        b.id = QStringLiteral("b-more");
        b.name = name;
        b.businessType = type;
        b.address = QStringLiteral("Shop 4, Anarkali\nPhone: 03001234567");
        b.createdAt = QDateTime(QDate(2024, 3, 5), QTime(12, 0));
        return b;
    }
    // Passing nothing leaves the list empty and no active id, which is the state of a user without
    // a business.
    static void useBusiness(std::optional<Business> b)
    {
        BusinessState s;
        if (b) {
            s.businesses = {*b};
            s.activeBusinessId = b->id;
        }
        businessProvider().setState(s);
    }
    // The one shown: a closed dialog lingers until its deferred deletion.
    template <typename T = QDialog>
    static T* shownDialog(const QWidget& root, const char* name)
    {
        // The search starts at the top window and not at the given widget, so a dialog that hangs
        // on the window is found as well.
        for (auto* d : root.window()->findChildren<T*>(QLatin1String(name)))
            if (d->isVisible())
                return d;
        return nullptr;
    }
};

// Keeps two kinds of absence apart, a business with blank fields and no business at all. They read
// alike on the card but differ in the logo's letter and in what a tap does.
TEST_F(MoreScreenTest, TheCardShowsTheBusinessOrWhatStandsInForIt)
{
    struct Row {
        const char* what;
        std::optional<Business> business;
        const char* name;
        const char* type;
        const char* since;
        const char* initial;
    };
    // Spaces instead of empty texts, so the card has to trim before it decides that a value is
    // missing.
    Business blank = shop(QStringLiteral("   "), QStringLiteral(" "));
    blank.createdAt.reset();
    // The first row's name is trimmed, which is why its letter is C and not a space. The other two
    // show the same name, yet a blank one gives B, and no business gives M, the first letter of
    // "My Business".
    const Row rows[] = {
        {"a business", shop(QStringLiteral("  Chai Corner ")), "Chai Corner", "Pharmacy", "Since 05 Mar 2024", "C"},
        {"a blank name and type", blank, "My Business", "General Store", "Since N/A", "B"},
        {"no business", std::nullopt, "My Business", "General Store", "Since N/A", "M"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        useBusiness(r.business);
        MoreScreen screen;
        screen.resize(400, 800);
        screen.show();
        EXPECT_EQ(labelText(&screen, "moreBusinessName"), QString::fromUtf8(r.name));
        EXPECT_EQ(labelText(&screen, "moreBusinessType"), QString::fromUtf8(r.type));
        EXPECT_EQ(labelText(&screen, "moreBusinessSince"), QString::fromUtf8(r.since));
        EXPECT_EQ(screen.businessLogo()->fallbackText(), QString::fromUtf8(r.initial));
        EXPECT_EQ(labelText(&screen, "moreVersion"), "Version: 9.5.0");
        // Twelve rows: eleven links and the refer-a-friend row.
        EXPECT_EQ(screen.findChildren<QPushButton*>("moreLinkRow").size(), 11);
        EXPECT_NE(screen.findChild<QWidget*>("moreReferRow"), nullptr);
        screen.businessCard()->click();
        settle();
        // Holds for the blank business too: its fields are empty, but there is a business to edit,
        // so the sheet must open.
        EXPECT_EQ(shownDialog<EditBusinessSheet>(screen, "editBusinessSheet") != nullptr, r.business.has_value())
            << "without a business the card opens nothing";
        // Closed while its screen still exists, as the screen is destroyed at the end of each row.
        if (auto* sheet = shownDialog<EditBusinessSheet>(screen, "editBusinessSheet"))
            sheet->reject();
        settle();
    }
}

// Tells two ways of leaving apart by the depth of the stack: a page that takes the place of More
// leaves 1, a page pushed over it leaves 2.
TEST_F(MoreScreenTest, TheBarLeadsOnAndTheLinksOpenTheirPages)
{
    useBusiness(shop(QStringLiteral("Chai Corner")));
    RouterView view(routerProvider());
    view.resize(400, 800);
    view.show();
    struct Row {
        int index;
        const char* location; // nullptr: stays on More
        int stack;
    };
    // The first row taps the tab already on show, which must neither move nor add a page. Reports
    // and the sale page are pushed; the dashboard and the wallet replace More.
    for (const Row& r : {Row{4, nullptr, 1}, Row{0, "/dashboard", 1}, Row{1, "/reports", 2}, Row{2, "/pos", 2}, Row{3, "/money", 1}}) {
        SCOPED_TRACE(r.index);
        routerProvider().go(QStringLiteral("/more"));
        settle();
        auto* screen = qobject_cast<MoreScreen*>(view.currentPage());
        ASSERT_NE(screen, nullptr);
        // The screen is looked up anew in each row, because the taps of the row before led away
        // from it.
        screen->barItem(r.index)->click();
        settle();
        EXPECT_EQ(routerProvider().location(), r.location ? QString::fromLatin1(r.location) : QStringLiteral("/more"));
        EXPECT_EQ(routerProvider().stack().size(), r.stack);
    }
    struct Link {
        const char* label;
        const char* location;
    };
    for (const Link& l : {Link{"Voucher System & Ledgers", "/vouchers"}, Link{"Business Partnership Module", "/partnership"},
                          Link{"Settings", "/settings"}, Link{"About Us", "/about-us"}, Link{"BACKUP", "/backup"}}) {
        SCOPED_TRACE(l.label);
        // Starts each link from More alone, so a depth of 2 can only come from this one push.
        routerProvider().go(QStringLiteral("/more"));
        settle();
        auto* screen = qobject_cast<MoreScreen*>(view.currentPage());
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->control(QString::fromUtf8(l.label)), nullptr);
        // Controls are found by the label they show, so changing a label on the page breaks the
        // look-up here.
        screen->control(QString::fromUtf8(l.label))->click();
        settle();
        EXPECT_EQ(routerProvider().location(), QString::fromLatin1(l.location));
        EXPECT_EQ(routerProvider().stack().size(), 2) << "pushed over More";
    }
    routerProvider().go(QStringLiteral("/more"));
    settle();
    auto* screen = qobject_cast<MoreScreen*>(view.currentPage());
    screen->control(QStringLiteral("KYC"))->click();
    // Read right after the click with no settling, so the message has to be posted within the
    // click itself.
    EXPECT_EQ(SnackBar::lastText(), "KYC Verification coming soon!");
}

TEST_F(MoreScreenTest, AFollowUsButtonShowsOnlyForAnAddressThatIsSet)
{
    useBusiness(shop(QStringLiteral("Chai Corner")));
    {
        // This screen is gone before the settings change, and a second one is built afterwards, so
        // neither result relies on an open page noticing the change.
        MoreScreen screen;
        for (const char* label : {"Chat with support", "Our page", "Video guides"})
            EXPECT_EQ(screen.control(QLatin1String(label)), nullptr) << label;
        EXPECT_EQ(screen.findChild<QLabel*>("moreFollowUs"), nullptr) << "no heading over no buttons";
    }
    // Two of the three settings are given. The page's address stays unset, to show that each
    // button depends on its own setting and not on the group.
    qputenv("TALVORO_SUPPORT_HELPLINE", "0300-1234567");
    qputenv("TALVORO_VIDEO_GUIDES_URL", "https://videos.example/talvoro");
    MoreScreen screen;
    EXPECT_EQ(screen.control(QStringLiteral("Our page")), nullptr);
    ASSERT_NE(screen.control(QStringLiteral("Chat with support")), nullptr);
    ASSERT_NE(screen.control(QStringLiteral("Video guides")), nullptr);
    fakeUrlLauncher().launched.clear();
    screen.control(QStringLiteral("Chat with support"))->click();
    screen.control(QStringLiteral("Video guides"))->click();
    // Both buttons are tapped before the wait, so two launches are awaited together and expected
    // in the order of the taps.
    ASSERT_TRUE(waitUntil([] { return fakeUrlLauncher().launched.size() == 2; }));
    // Built from the helpline: the leading 0 becomes 92, and the hyphen is dropped.
    EXPECT_EQ(fakeUrlLauncher().launched[0].toString(), "https://wa.me/923001234567");
    EXPECT_EQ(fakeUrlLauncher().launched[1].toString(), "https://videos.example/talvoro");
}

// Goes through both questions, the plain one and the one about unsynced rows, then cancels the
// second. User, route and row must all be as they were.
TEST_F(MoreScreenTest, LogoutAsksAndKeepsUnsyncedRowsOnCancel)
{
    auto& auth = authProvider();
    // Waits for the provider's own loading to end, as a result arriving later could replace the
    // state set on the next line.
    ASSERT_TRUE(waitUntil([&] { return !auth.state().isLoading; }));
    auth.setState(AuthState{}.copyWith({.isAuthenticated = true, .currentUser = owner()}));
    useBusiness(shop(QStringLiteral("Chai Corner")));
    // A row written locally and not yet sent. It is the one change the second dialog counts.
    ASSERT_TRUE(run(OfflineRepository::instance().insertLocal("customers", "c-more", QVariantMap{{"business_id", "b-more"}, {"name", "Khalid"}, {"phone_number", "03001112223"}})));
    RouterView view(routerProvider());
    view.resize(400, 800);
    view.show();
    routerProvider().go(QStringLiteral("/more"));
    settle();
    auto* screen = qobject_cast<MoreScreen*>(view.currentPage());
    ASSERT_NE(screen, nullptr);
    screen->control(QStringLiteral("Logout"))->click();
    ASSERT_TRUE(waitUntil([&] { return shownDialog(view, "logoutDialog"); }));
    auto* ask = shownDialog<AppDialog>(view, "logoutDialog");
    EXPECT_EQ(ask->titleLabel()->text(), "Logout");
    EXPECT_EQ(labelText(ask, "logoutText"), "Are you sure you want to logout from this device?");
    // Agreeing to the first question does not sign out yet: with a row waiting, the second
    // question has to come up.
    ask->findChild<QPushButton*>("logoutConfirmButton")->click();
    ASSERT_TRUE(waitUntil([&] { return shownDialog(view, "unsyncedLogoutDialog"); }));
    // Only the beginning is compared, which holds the count and its singular form, "1 change has".
    EXPECT_TRUE(labelText(shownDialog(view, "unsyncedLogoutDialog"), "unsyncedLogoutText").startsWith("1 change has not been synced yet."));
    shownDialog(view, "unsyncedLogoutDialog")->findChild<QPushButton*>("unsyncedCancelButton")->click();
    ASSERT_TRUE(waitUntil([&] { return !shownDialog(view, "unsyncedLogoutDialog"); }));
    settle();
    EXPECT_EQ(routerProvider().location(), "/more");
    EXPECT_TRUE(authProvider().state().currentUser);
    // Asked of the database itself, so it shows the row is still stored and not just held in some
    // state.
    EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM customers WHERE id = 'c-more'").toInt(), 1);
}

// Starts with the cleaning of addresses alone, then takes one sheet through a refused save and a
// good one.
TEST_F(MoreScreenTest, TheSheetCleansTheAddressAndSavesABlankTypeAsGeneralStore)
{
    struct Clean {
        const char* address;
        const char* shown;
    };
    // Only a line that starts with "Phone:" is dropped, along with the space left before it. "Shop
    // 4" over "Main Bazaar" keeps both lines, and an address that is nothing but the phone line
    // becomes empty.
    for (const Clean& c : {Clean{"Shop 4, Anarkali \nPhone: 03001234567", "Shop 4, Anarkali"}, Clean{"Phone: 03001234567", ""},
                           Clean{"Shop 4\nMain Bazaar", "Shop 4\nMain Bazaar"}, Clean{"", ""}}) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(EditBusinessSheet::cleanedAddress(QString::fromUtf8(c.address)), QString::fromUtf8(c.shown));
    }

    signIn(owner());
    ASSERT_TRUE(run(businessProvider().addBusiness({.name = "Chai Corner", .address = "Shop 4, Anarkali"})));
    // A copy, so its id can still be used for the query at the end, after the save has changed the
    // provider's state.
    const Business b = *businessProvider().state().activeBusiness();
    MoreScreen screen;
    screen.resize(400, 800);
    screen.show();
    EditBusinessSheet* sheet = EditBusinessSheet::show(&screen, b);
    ASSERT_TRUE(sheet);
    settle();
    EXPECT_EQ(sheet->addressField()->text(), "Shop 4, Anarkali") << "the phone line the add put in is not shown";
    EXPECT_EQ(sheet->logo()->fallbackText(), "C") << "no logo: the initial";
    sheet->nameField()->setText(QStringLiteral("  "));
    // The letter follows the field while it is edited, and a blank name gives B, as on the card.
    EXPECT_EQ(sheet->logo()->fallbackText(), "B");
    // A name of spaces stops the save with a message. The same sheet is used again below, so it
    // has to stay open with its fields.
    run(sheet->saveProfile());
    EXPECT_EQ(SnackBar::lastText(), "Please enter a business name");
    sheet->nameField()->setText(QStringLiteral(" Chai Corner Saddar "));
    sheet->typeField()->setText(QStringLiteral("   "));
    sheet->phoneField()->setText(QString());
    // Turns null if the sheet is deleted once it closes, so the wait below can ask about it either
    // way.
    QPointer<EditBusinessSheet> open(sheet);
    // While the store writes, the button takes no second tap.
    int whileWriting = 0, enabledWhileWriting = 0;
    // Counts the provider's notices that arrive while it is loading, and how many of those find
    // the button enabled. The sheet is the connection's context, so the link ends with it.
    const auto watch = QObject::connect(&businessProvider(), &Notifier::changed, sheet, [&] {
        if (!businessProvider().state().isLoading)
            return;
        ++whileWriting;
        enabledWhileWriting += open->saveButton()->isEnabled() ? 1 : 0;
    });
    // Started without waiting for it, so the test itself can wait for the sheet to close and print
    // the last message if it does not.
    startDetached(sheet->saveProfile());
    ASSERT_TRUE(waitUntil([&] { return !open || !open->isVisible(); })) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastText(), "✓ Business details & logo updated successfully!");
    QObject::disconnect(watch);
    // Gives the next check its meaning: with no notice during the write, a count of zero enabled
    // buttons would prove nothing.
    EXPECT_GT(whileWriting, 0);
    EXPECT_EQ(enabledWhileWriting, 0);
    const Business saved = *businessProvider().state().activeBusiness();
    EXPECT_EQ(saved.name, "Chai Corner Saddar");
    EXPECT_EQ(saved.businessType, "General Store");
    // Tells an emptied phone from one never set: the cleared field must be stored as an empty
    // text, and a missing value would read "unset".
    EXPECT_EQ(saved.phone.value_or("unset"), "");
    EXPECT_FALSE(saved.logoUrl.has_value()) << "no logo, none stored";
    // The fallback type has to reach the stored row too, and not only the provider's state.
    EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT business_type FROM businesses WHERE id = ?", {b.id}).toString(), "General Store");
}

// A refusal has to leave four things alone: the provider's state, the stored row, the sync queue
// and the sheet with its input.
TEST_F(MoreScreenTest, ACashierCounterSavingTheSheetIsRefusedAndNothingChanges)
{
    signIn(owner());
    ASSERT_TRUE(run(businessProvider().addBusiness({.name = "Chai Corner"})));
    const Business b = *businessProvider().state().activeBusiness();
    auto& db = OfflineDatabase::instance().connection();
    // Counted after the owner's add, which may have queued rows of its own. The check at the end
    // compares with this number and not with zero.
    const int queued = db.scalar("SELECT count(*) FROM _sync_queue").toInt();
    // The cashier's session and the sub-device mark come only after the owner has added the
    // business, so the save is the one step that meets the lower role.
    DeviceSessionService::instance().setSession({{"role", "cashier"}, {"permission_level", 5}, {"is_active", true}});
    fakeSecureStorage().values.insert("is_sub_device", "true");
    MoreScreen screen;
    screen.resize(400, 800);
    screen.show();
    EditBusinessSheet* sheet = EditBusinessSheet::show(&screen, b);
    settle();
    // A picked picture gives the save something to upload. That it is still held as picked
    // afterwards shows that the refusal came before the upload.
    sheet->choosePicture(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="));
    sheet->nameField()->setText(QStringLiteral("Cashier's Corner"));
    run(sheet->saveProfile());
    EXPECT_EQ(SnackBar::lastText(), "Permission denied: Edit not allowed.");
    EXPECT_TRUE(sheet->isVisible()) << "the sheet stays with its input";
    // The button is off during a save, so a refused one has to switch it on again for another try.
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    EXPECT_TRUE(sheet->hasPickedLogo()) << "the logo was not uploaded";
    EXPECT_EQ(businessProvider().state().activeBusiness()->name, "Chai Corner");
    EXPECT_EQ(db.scalar("SELECT name FROM businesses WHERE id = ?", {b.id}).toString(), "Chai Corner");
    // An unchanged count means that nothing was left waiting to be sent later.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM _sync_queue").toInt(), queued);
    sheet->reject();
}

TEST_F(MoreScreenTest, PicturesInEnglishAndUrdu)
{
    // All three addresses are set so that the pictures include the whole follow-us row.
    qputenv("TALVORO_SUPPORT_HELPLINE", "0300-1234567");
    qputenv("TALVORO_SOCIAL_PAGE_URL", "https://page.example/talvoro");
    qputenv("TALVORO_VIDEO_GUIDES_URL", "https://videos.example/talvoro");
    useBusiness(shop(QStringLiteral("Chai Corner")));
    // The referral banner fades in when first shown: the pictures wait until it stands.
    const auto bannerStands = [](QWidget& screen) -> QWidget* {
        auto* banner = screen.findChild<ReferralBannerCard*>();
        // A screen without the banner counts as ready at once. Otherwise the wait ends when the
        // fade's effect is gone, or after five seconds.
        QTest::qWaitFor([banner] { return !banner || !banner->graphicsEffect(); }, 5000);
        return nullptr;
    };
    renderLooks("more_screen", [] { return new MoreScreen; }, bannerStands, kWindowLooks);
    chooseLanguage(QStringLiteral("ur"));
    {
        MoreScreen screen;
        // Compares the full list of English texts, so one that was left untranslated anywhere on
        // the screen fails the test and is named in the message.
        EXPECT_EQ(englishTextsShown(&screen), QStringList({"Chai Corner", "Pharmacy"})) << "every text in Urdu but the business's own";
        // Only the first three characters are compared, because the date follows the translated
        // word.
        EXPECT_EQ(labelText(&screen, "moreBusinessSince").left(3), translate(QStringLiteral("Since ")).left(3));
    }
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_dark_desktop", true, true, 1366, 768}};
    renderLooks("more_screen", [] { return new MoreScreen; }, bannerStands, kUrduLooks);
    const Business b = shop(QStringLiteral("Chai Corner"));
    // The sheet is opened over a newly made screen and handed back for the picture. The lambda
    // holds its own copy of the business.
    renderLooks("edit_business_sheet", [] { return new MoreScreen; },
                [b](QWidget& screen) -> QWidget* { return EditBusinessSheet::show(&screen, b); }, kUrduLooks);
    // TearDown clears the settings but not the language, so English is restored here.
    chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
