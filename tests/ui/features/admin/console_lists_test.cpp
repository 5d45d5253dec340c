// The console's promotions, banners, ad campaigns, referral, audit log and recycle bin views, each
// in a stand-in console.
#include "test_console_frame.h"
#include "ui/features/screen_test.h"

#include "features/admin/screens/ad_campaign_dialog.h"
#include "features/admin/screens/audit_log_view.h"
#include "features/admin/screens/banner_dialog.h"
#include "features/admin/screens/console_list_widgets.h"
#include "features/admin/screens/promo_dialog.h"
#include "features/admin/screens/referral_program_view.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace tv::test {
namespace {

using admin::ConsoleFrame;
using admin::ConsoleSnack;
using admin::ConsoleView;

// Builds one console view at a time from its factory function, feeds it an AdminState through the
// frame's store, and reads the outcome back from named widgets, the store, the frame's fields or
// the recorded snacks. open() has to come first, since child(), dialog() and texts() all go
// through m_frame. Another open() replaces the frame, so widget pointers and references taken from
// the earlier one end there. The cases written with plain TEST open no view and check a palette, a
// referrer code or an announcement directly.
class ConsoleListsTest : public ScreenTest {
protected:
    void TearDown() override
    {
        // The widgets go before the base class tears down, and settle() between the two lets the
        // event loop finish work that their destruction leaves behind.
        m_frame.reset();
        settle();
        ScreenTest::TearDown();
    }

    TestConsoleFrame& open(ConsoleView* (*make)(ConsoleFrame&, QWidget*), const AdminState& state = {}, bool dark = false)
    {
        // The new frame is built first and the old one destroyed by the assignment, before state
        // is read on the next line. A state that refers into the old frame's store would dangle
        // there, so callers pass a copy.
        m_frame = std::make_unique<TestConsoleFrame>(dark);
        m_frame->store().setState(state);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // method has to return a reference.
        EXPECT_NE(m_frame->show(make), nullptr);
        m_frame->console().resize(1000, 700);
        m_frame->console().show();
        settle();
        return *m_frame;
    }
    template <typename T = QWidget>
    T* child(const char* name) const
    {
        return namedChild<T>(&m_frame->console(), name);
    }
    // Finds a dialog by its type alone, after a settle() so that one opened by the preceding click
    // is there. Yields null when the console has none.
    template <typename T>
    T* dialog() const
    {
        settle();
        return m_frame->console().findChild<T*>();
    }
    // Gives the text of each visible label of that name in the order the widget search finds them,
    // so comparing the list checks order and count too.
    QStringList texts(const char* name) const
    {
        settle(); // rows added to a shown list show on the next pass of the event loop
        QStringList all;
        // Visibility is judged relative to the console, which leaves hidden labels out. An elided
        // label may show a shortened text, so its full text is taken instead.
        for (QLabel* l : m_frame->console().findChildren<QLabel*>(QLatin1String(name)))
            if (l->isVisibleTo(&m_frame->console()))
                all << (dynamic_cast<admin::ConsoleElidedLabel*>(l) ? static_cast<admin::ConsoleElidedLabel*>(l)->fullText() : l->text());
        return all;
    }
    // The store's edits may still be empty shapes in this build; the checks that need them wait.
    std::unique_ptr<TestConsoleFrame> m_frame;
};

AdminDashboardBanner imageBanner()
{
    AdminDashboardBanner b;
    b.id = QStringLiteral("b-eid");
    // The doubled backslash puts a backslash and the letter n in the title, two characters and not
    // a line break; the row is expected to show them as one space.
    b.title = QStringLiteral("Eid\\nSale");
    b.subtitle = QStringLiteral("Up to 30% off");
    b.buttonText = QStringLiteral("Shop");
    b.buttonLink = QStringLiteral("/pos");
    b.active = false;
    b.colorCode = 0xFF0D9488;
    b.desktopImageUrl = QStringLiteral("https://cdn.example.pk/eid-wide.png");
    b.mobileImageUrl = QStringLiteral("https://cdn.example.pk/eid-phone.png");
    b.bannerType = QStringLiteral("image");
    b.imageFit = QStringLiteral("cover");
    return b;
}

// Order matters as much as content: the banner dialog's colour box is addressed by index, so a
// moved entry would change what index 3 or 10 stands for.
TEST(BannerPaletteTest, OffersTheFifteenColoursInOrder)
{
    const std::pair<const char*, quint32> expected[] = {
        {"Electric Blue", 0xFF2563EB}, {"Vivid Purple", 0xFF9333EA}, {"Glowing Emerald", 0xFF059669}, {"Neon Rose / Red", 0xFFE11D48},
        {"Vibrant Orange", 0xFFEA580C}, {"Golden Yellow", 0xFFD97706}, {"Sky Blue Glow", 0xFF0284C7}, {"Hot Pink", 0xFFDB2777},
        {"Deep Indigo", 0xFF4F46E5}, {"Bright Green", 0xFF16A34A}, {"Vivid Teal", 0xFF0D9488}, {"Silver Shine", 0xFF64748B},
        {"Midnight Black", 0xFF000000}, {"Classic Red", 0xFFDC2626}, {"Dark Rust Glow", 0xFF7C2D12},
    };
    const auto palette = admin::bannerPalette();
    // Stops the test on a different length, since the loop below runs to the palette's size and
    // could read past the end of expected.
    ASSERT_EQ(palette.size(), std::size(expected));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        EXPECT_STREQ(palette[i].label, expected[i].first) << "colour " << i;
        EXPECT_EQ(palette[i].argb, expected[i].second) << expected[i].first;
    }
}

TEST_F(ConsoleListsTest, BannerDialogChoosesTheColourAndKeepsWhatItDoesNotEdit)
{
    open(admin::makeBannersView);
    struct Case {
        const char* name;
        std::optional<quint32> editedColour; // none: a new banner
        int chosen;
    };
    // The chosen index is the colour's place in the palette: teal is the eleventh, hence 10. A new
    // banner and a colour the palette lacks both fall back to the first entry, 0.
    const Case cases[] = {{"new banner", std::nullopt, 0}, {"teal banner", 0xFF0D9488, 10}, {"colour outside the palette", 0xFF123456, 0}};
    for (const Case& c : cases) {
        std::optional<AdminDashboardBanner> edited;
        if (c.editedColour) {
            edited = imageBanner();
            edited->colorCode = *c.editedColour;
        }
        // A local object with the console as parent: it is destroyed at the end of each pass,
        // before the console could delete it as a child.
        admin::BannerDialog dialog(m_frame->palette(), edited, &m_frame->console());
        EXPECT_EQ(dialog.colourChoice()->count(), 15) << c.name;
        EXPECT_EQ(dialog.colourChoice()->currentIndex(), c.chosen) << c.name;
        EXPECT_EQ(dialog.confirmButton()->text(), c.editedColour ? "Save" : "Add") << c.name;
        EXPECT_EQ(dialog.windowTitle(), c.editedColour ? "Edit Banner" : "Add Banner") << c.name;
        if (!c.editedColour) {
            EXPECT_TRUE(dialog.titleField()->text().isEmpty() && dialog.buttonTextField()->text().isEmpty() &&
                        dialog.buttonLinkField()->text().isEmpty())
                << "a new banner's fields start empty";
        }
    }

    // Editing changes the texts and the colour only.
    admin::BannerDialog edit(m_frame->palette(), imageBanner(), &m_frame->console());
    edit.titleField()->setText(QStringLiteral(" Ramzan offer "));
    edit.colourChoice()->setCurrentIndex(3);
    // The 42 must leave no trace: it would become the id of a new banner, while an edited one
    // keeps its own id, b-eid.
    const std::optional<AdminDashboardBanner> saved = edit.record(42);
    ASSERT_TRUE(saved);
    // Starts from the same banner and changes two fields, so a lost image, link or id would make
    // the comparison fail.
    AdminDashboardBanner expected = imageBanner();
    expected.title = QStringLiteral(" Ramzan offer ");
    expected.colorCode = 0xFFE11D48;
    EXPECT_EQ(*saved, expected);

    // A new banner: the time as its id, switched on, no images, fitted whole.
    admin::BannerDialog add(m_frame->palette(), std::nullopt, &m_frame->console());
    add.titleField()->setText(QStringLiteral("Khata made easy"));
    add.buttonTextField()->setText(QStringLiteral("Open"));
    // The number is too large for 32 bits, so an id made from a narrowed value would differ from
    // the one expected below.
    const std::optional<AdminDashboardBanner> added = add.record(1718000000123);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->id, "1718000000123");
    EXPECT_TRUE(added->active);
    EXPECT_EQ(added->colorCode, 0xFF2563EB);
    EXPECT_EQ(added->bannerType, "image");
    EXPECT_EQ(added->imageFit, "contain");
    EXPECT_FALSE(added->desktopImageUrl || added->mobileImageUrl || added->imageUrl);
}

TEST_F(ConsoleListsTest, DialogsStayOpenWhileARequiredFieldIsEmpty)
{
    open(admin::makePromotionsView);
    struct Case {
        const char* name;
        // other is the code in the promotion dialog and the button text in the banner dialog.
        QString title, other;
        bool accepted;
    };
    const Case cases[] = {
        {"empty title", {}, QStringLiteral("X"), false},
        {"empty second field", QStringLiteral("Eid"), {}, false},
        {"both filled", QStringLiteral("Eid"), QStringLiteral("X"), true},
    };
    for (const Case& c : cases) {
        {
            admin::PromoDialog promo(m_frame->palette(), &m_frame->console());
            promo.open();
            promo.titleField()->setText(c.title);
            promo.codeField()->setText(c.other);
            int confirmed = 0;
            QObject::connect(&promo, &admin::PromoDialog::promoConfirmed, [&] { ++confirmed; });
            promo.createButton()->click();
            EXPECT_EQ(promo.isVisible(), !c.accepted) << "promo, " << c.name;
            EXPECT_EQ(confirmed, c.accepted ? 1 : 0) << "promo, " << c.name;
        }
        {
            admin::BannerDialog banner(m_frame->palette(), std::nullopt, &m_frame->console());
            banner.open();
            banner.titleField()->setText(c.title);
            // The link field stays empty even in the accepted case, so only the title and the
            // button text are required.
            banner.buttonTextField()->setText(c.other);
            banner.confirmButton()->click();
            EXPECT_EQ(banner.isVisible(), !c.accepted) << "banner, " << c.name;
        }
    }
}

TEST_F(ConsoleListsTest, BannerRowsShowOneLineTitlesAndTheirButton)
{
    AdminState state;
    state.banners = {imageBanner()};
    open(admin::makeBannersView, state);
    EXPECT_EQ(texts("bannerTitle"), QStringList{"Eid Sale"});
    EXPECT_EQ(texts("bannerButton"), QStringList{"Button: Shop (/pos)"});
    ASSERT_NE(child<QPushButton>("bannersAdd"), nullptr);
    child<QPushButton>("bannersAdd")->click();
    // this-> is needed because the new variable is already in scope in its own initializer and
    // hides the member template of the same name.
    auto* dialog = this->dialog<admin::BannerDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isEditing());
    dialog->reject();
}

// Clicks in the rows and then reads the store's state, so a view that changed only its own widgets
// would fail.
TEST_F(ConsoleListsTest, EditsGoThroughTheStore)
{
    AdminState state;
    state.banners = {imageBanner()};
    state.promos = {AdminPromo{.id = QStringLiteral("p1"), .title = QStringLiteral("Old"), .code = QStringLiteral("OLD1"), .active = true}};
    open(admin::makeBannersView, state);
    child<admin::ConsoleSwitch>("bannerSwitch")->click();
    AdminDashboardBanner flipped = imageBanner();
    flipped.active = true;
    ASSERT_EQ(m_frame->store().state().banners.size(), 1);
    EXPECT_EQ(m_frame->store().state().banners.first(), flipped) << "the switch changes the flag only, images included";
    child<QPushButton>("bannerDelete")->click();
    EXPECT_TRUE(m_frame->store().state().banners.isEmpty());

    // A copy: opening the next view replaces the frame and its store.
    const AdminState afterBanners = m_frame->store().state();
    open(admin::makePromotionsView, afterBanners);
    child<QPushButton>("promotionsAdd")->click();
    auto* promo = dialog<admin::PromoDialog>();
    ASSERT_NE(promo, nullptr);
    promo->titleField()->setText(QStringLiteral("Eid Sale "));
    promo->codeField()->setText(QStringLiteral("EID50"));
    promo->createButton()->click();
    ASSERT_FALSE(m_frame->store().state().promos.isEmpty());
    // The state already held the promotion Old, so finding Eid Sale first shows that a new
    // promotion goes to the front.
    const AdminPromo first = m_frame->store().state().promos.first();
    EXPECT_EQ(first.title, "Eid Sale ") << "kept as typed";
    EXPECT_TRUE(first.active);
    EXPECT_EQ(texts("promoTitle").value(0), "Eid Sale ");
}

// Plays the stages of a save by hand: each setState() hands the view one of them, from idle
// through saving and failed to saved. The view reacts within the call, so the checks follow
// without a settle().
TEST_F(ConsoleListsTest, AnEditIsMarkedUnsavedUntilTheSaveSucceeds)
{
    AdminState state;
    state.promos = {AdminPromo{.id = QStringLiteral("p1"), .title = QStringLiteral("Ramzan"), .code = QStringLiteral("RMZ"), .active = false}};
    for (auto make : {admin::makePromotionsView, admin::makeBannersView}) {
        state.banners = {imageBanner()};
        state.isSavingConfig = false;
        state.configSaveError.clear();
        open(make, state);
        auto* line = child<QFrame>("consoleSaveLine");
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->isVisibleTo(&m_frame->console())) << "nothing edited yet";

        state.isSavingConfig = true;
        m_frame->store().setState(state);
        EXPECT_TRUE(line->isVisibleTo(&m_frame->console()));
        EXPECT_TRUE(labelText(&m_frame->console(), "consoleSaveText").contains("not saved yet"));
        // While a save runs, the visible buttons are disabled, so no second edit can start on top
        // of it. The retry button is exempt by name.
        for (QAbstractButton* control : m_frame->console().findChildren<QAbstractButton*>())
            if (control->isVisibleTo(&m_frame->console()) && control->objectName() != "consoleSaveRetry")
                EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString() << " waits for the save";

        state.isSavingConfig = false;
        state.configSaveError = QStringLiteral("Network unreachable");
        m_frame->store().setState(state);
        EXPECT_EQ(labelText(&m_frame->console(), "consoleSaveText"), "Not saved: Network unreachable");
        EXPECT_TRUE(child<QPushButton>("consoleSaveRetry")->isVisibleTo(&m_frame->console()));
        EXPECT_TRUE(child<QPushButton>(make == admin::makePromotionsView ? "promotionsAdd" : "bannersAdd")->isEnabled());

        // A retry that fails again says so, never that it saved.
        m_frame->snacks.clear();
        child<QPushButton>("consoleSaveRetry")->click();
        ASSERT_TRUE(waitUntil([&] { return !m_frame->snacks.isEmpty(); }));
        EXPECT_EQ(m_frame->snacks.first().kind, ConsoleSnack::error);
        EXPECT_TRUE(m_frame->snacks.first().text.startsWith("Not saved"));

        // Success has no flag of its own. It is a saving state followed by an idle one with no
        // error, so the test passes both to the view in that order.
        state.isSavingConfig = true;
        m_frame->store().setState(state);
        state.isSavingConfig = false;
        state.configSaveError.clear();
        m_frame->store().setState(state);
        EXPECT_EQ(labelText(&m_frame->console(), "consoleSaveText"), "All changes saved");
        EXPECT_FALSE(child<QPushButton>("consoleSaveRetry")->isVisibleTo(&m_frame->console()));
    }
}

// An announcement is armed with a text and a check for the edit in the state, then settle() is
// called with each state in turn. It returns the text once, when the edit is present, no save is
// running and no error is set; otherwise it returns nothing.
TEST(SavedEditAnnouncementTest, SaysTheEditOnlyOnceTheBackendHoldsIt)
{
    struct Step {
        bool present, saving;
        const char* error;
        bool announced;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // A failure keeps the announcement armed, so the retry that succeeds in the third case still
    // speaks. In the second case the last step is silent because the text was already given. In
    // the fourth, an idle state without the edit ends the wait, and the edit turning up later says
    // nothing.
    const Case cases[] = {
        {"saved at once", {{true, false, "", true}}},
        {"saving then saved", {{true, true, "", false}, {true, false, "", true}, {true, false, "", false}}},
        {"failed then retried", {{true, true, "", false}, {true, false, "offline", false}, {true, true, "", false}, {true, false, "", true}}},
        {"edit not in the state", {{false, false, "", false}, {true, false, "", false}}},
    };
    for (const Case& c : cases) {
        admin::SavedEditAnnouncement announcement;
        bool present = false;
        announcement.arm(QStringLiteral("Promo \"Eid\" created!"), [&present](const AdminState&) { return present; });
        int i = 0;
        for (const Step& s : c.steps) {
            present = s.present;
            AdminState state;
            state.isSavingConfig = s.saving;
            state.configSaveError = QString::fromUtf8(s.error);
            const std::optional<QString> said = announcement.settle(state);
            EXPECT_EQ(said.has_value(), s.announced) << c.name << ", step " << i++;
        }
    }
}

TEST_F(ConsoleListsTest, ReferralTotalsAndTopReferrers)
{
    open(admin::makeReferralProgramView);
    EXPECT_EQ(texts("referralTotalInvites").value(0), "0");
    EXPECT_EQ(texts("referralActiveReferrers").value(0), "0");
    EXPECT_TRUE(texts("referrerName").isEmpty());

    AdminState state;
    state.referralStats.totalReferrals = 7;
    state.referralStats.topReferrers = {
        {AdminMerchant{.id = QStringLiteral("m1"), .name = QStringLiteral("Madina Traders"), .phone = QStringLiteral("0300-123 4567")}, 6},
        {AdminMerchant{.name = QStringLiteral("Unknown")}, 1},
    };
    m_frame->store().setState(state);
    EXPECT_EQ(texts("referralTotalInvites").value(0), "7");
    // Two is the number of referrers in the list; the seven invites do not enter into it.
    EXPECT_EQ(texts("referralActiveReferrers").value(0), "2");
    EXPECT_EQ(texts("referrerName"), (QStringList{"Madina Traders", "Unknown"}));
    EXPECT_EQ(texts("referrerDetail"), (QStringList{"Code: TV-4567 • Mobile: 0300-123 4567", "Code: TV-0000 • Mobile: "}));
    EXPECT_EQ(texts("referrerCount"), (QStringList{"6 Referrals", "1 Referrals"}));
    EXPECT_EQ(texts("referrerPlace"), (QStringList{"1", "2"}));

    child<QPushButton>("referralRewardsSynced")->click();
    ASSERT_EQ(m_frame->snacks.size(), 1);
    EXPECT_EQ(m_frame->snacks.first().text, "All rewards are processed automatically by the system!");
}

// The code takes the digits only and keeps the last four: 0321-55-0099 reads 0321550099 and gives
// TV-0099, ab1c2d3e4 reads 1234. With fewer than four digits, as in 123, the result is TV-0000 and
// not a padded number.
TEST(ReferrerCodeTest, LastFourDigitsOfThePhone)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "TV-0000"}, {"123", "TV-0000"}, {"+92 300 1234567", "TV-4567"}, {"0321-55-0099", "TV-0099"}, {"ab1c2d3e4", "TV-1234"},
    };
    for (const auto& [phone, code] : cases)
        EXPECT_EQ(admin::referrerDisplayCode(QString::fromUtf8(phone)), QString::fromUtf8(code)) << phone;
}

// A row has to pass both the text and the chip. The log has entries even though the view opens on
// an empty state.
TEST_F(ConsoleListsTest, AuditLogFiltersByTextAndModule)
{
    open(admin::makeAuditLogView);
    struct Case {
        const char* query;
        const char* module;
        QStringList actions; // empty: "No audit logs matching query"
    };
    // The text is matched in any case and against more than the action: madina also finds the cash
    // sale, whose action does not contain the word. backup with AUTH finds nothing, as its entry
    // belongs to another module.
    const Case cases[] = {
        {"", "PROMO", {"Toggled promo \"EID50\""}},
        {"BaCkUp", "All", {"Executed cloud backup"}},
        {"backup", "AUTH", {}},
        {"madina", "All", {"Added new merchant \"Madina Traders\"", "Recorded cash sale Rs. 15,200"}},
        {"", "INVOICE", {"Created invoice #INV-902", "Recorded cash sale Rs. 15,200"}},
    };
    for (const Case& c : cases) {
        child<QLineEdit>("auditSearch")->setText(QString::fromUtf8(c.query));
        // The chip is found by its module, as in auditChip_PROMO. The temporary bytes behind
        // constData() live until the end of the full expression, long enough for the lookup.
        child<QPushButton>(QStringLiteral("auditChip_%1").arg(QLatin1String(c.module)).toLatin1().constData())->click();
        EXPECT_EQ(texts("auditAction"), c.actions) << c.query << " / " << c.module;
        EXPECT_EQ(texts("auditEmpty").size(), c.actions.isEmpty() ? 1 : 0) << c.query << " / " << c.module;
        EXPECT_TRUE(child<QPushButton>(QStringLiteral("auditChip_%1").arg(QLatin1String(c.module)).toLatin1().constData())->isChecked());
    }
    // "PRODUCT" has no chip: its row shows only under "All".
    child<QLineEdit>("auditSearch")->clear();
    child<QPushButton>("auditChip_All")->click();
    EXPECT_EQ(texts("auditAction").size(), 8);

    // The filter outlives a switch of view.
    m_frame->fields().auditQuery = QStringLiteral("promo");
    m_frame->fields().auditModule = QStringLiteral("PROMO");
    // This second view is built directly on the same frame, so the test renders it itself. The
    // lookups start from it, because the console now holds two views with the same widget names.
    ConsoleView* again = admin::makeAuditLogView(*m_frame, &m_frame->console());
    again->render(m_frame->store().state());
    EXPECT_EQ(namedChild<QLineEdit>(again, "auditSearch")->text(), "promo");
    EXPECT_TRUE(namedChild<QPushButton>(again, "auditChip_PROMO")->isChecked());
    delete again;
}

TEST_F(ConsoleListsTest, AdCampaignsToggleAndAddInTheConsoleOnly)
{
    open(admin::makeAdCampaignsView);
    // A reference, so later clicks show up in it. It ends with the frame at the last open(), after
    // which the test asks the new frame instead.
    QList<admin::AdCampaign>& campaigns = m_frame->fields().adCampaigns;
    ASSERT_EQ(campaigns.size(), 4);
    for (const admin::AdCampaign& c : campaigns)
        EXPECT_TRUE(c.network == "Ad network" || c.network == "Social ad network") << c.network.toStdString() << " names no vendor";
    EXPECT_EQ(texts("adStatus"), (QStringList{"Running", "Running", "Paused", "Draft"}));
    EXPECT_EQ(texts("adDetail").value(0), "Ad network • 12500 impressions (tap to toggle)");

    // The draft runs, then pauses.
    for (const char* expected : {"Running", "Paused"}) {
        // The card's number is its place in the list, so adCard_3 belongs to campaigns[3]. The
        // first click turns Draft into Running, the second turns Running into Paused.
        QTest::mouseClick(child("adCard_3"), Qt::LeftButton);
        settle();
        EXPECT_EQ(campaigns[3].status, expected);
        EXPECT_EQ(texts("adStatus").value(3), expected);
    }

    child<QPushButton>("adCampaignsNew")->click();
    auto* dialog = this->dialog<admin::AdCampaignDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->networkChoice()->currentText(), "Mobile Ad Network");
    dialog->titleField()->setText(QStringLiteral("   "));
    dialog->launchButton()->click();
    EXPECT_TRUE(dialog->isVisible()) << "blanks only";
    EXPECT_EQ(campaigns.size(), 4);
    // The campaign's name is stored trimmed, whereas the promotion and banner dialogs keep the
    // title as typed.
    dialog->titleField()->setText(QStringLiteral("  Eid Stall Sponsor  "));
    dialog->networkChoice()->setCurrentIndex(3);
    dialog->launchButton()->click();
    ASSERT_EQ(campaigns.size(), 5);
    EXPECT_EQ(campaigns.first().name, "Eid Stall Sponsor");
    EXPECT_EQ(campaigns.first().network, "Direct sponsorship");
    EXPECT_EQ(campaigns.first().status, "Running");
    EXPECT_EQ(campaigns.first().impressions, 0);
    // Exactly one snack: neither the toggles nor the refused launch gave any.
    ASSERT_EQ(m_frame->snacks.size(), 1);
    EXPECT_EQ(m_frame->snacks.first().text, "Campaign \"Eid Stall Sponsor\" activated!");
    EXPECT_EQ(m_frame->snacks.first().kind, ConsoleSnack::success);

    // A view built again in the same console keeps the list; a new console starts from the samples.
    ConsoleView* again = admin::makeAdCampaignsView(*m_frame, &m_frame->console());
    // Five, so building a view again does not put the samples back over the list.
    EXPECT_EQ(m_frame->fields().adCampaigns.size(), 5);
    delete again;
    open(admin::makeAdCampaignsView);
    EXPECT_EQ(m_frame->fields().adCampaigns.size(), 4);
}

// The texts have to be the same for an empty state and for one that is saving and has referrals.
TEST_F(ConsoleListsTest, RecycleBinIsAlwaysEmpty)
{
    AdminState busy;
    busy.isSavingConfig = true;
    busy.referralStats.totalReferrals = 3;
    for (const AdminState& state : {AdminState{}, busy}) {
        open(admin::makeRecycleBinView, state);
        EXPECT_EQ(labelText(&m_frame->console(), "recycleBinCount"), "0 records");
        EXPECT_EQ(labelText(&m_frame->console(), "recycleBinEmpty"), "Recycle bin is empty");
    }
}

// Opens a fresh frame for each mix of six views, two palettes and two sizes, 24 in all; the
// palette is chosen when the frame is constructed, so it cannot simply be switched here.
TEST_F(ConsoleListsTest, ViewsFitWideAndNarrowInBothPalettes)
{
    AdminState state;
    state.promos = {AdminPromo{.id = QStringLiteral("p1"), .title = QStringLiteral("Ramzan Bachat Offer"), .description = QStringLiteral("Flat 20% off on the yearly plan"), .code = QStringLiteral("RAMZAN20"), .active = true},
                    AdminPromo{.id = QStringLiteral("p2"), .title = QStringLiteral("Refer a shop"), .code = QStringLiteral("FRIEND"), .active = false}};
    AdminDashboardBanner text = imageBanner();
    text.id = QStringLiteral("b2");
    text.title = QStringLiteral("Apna khata ab digital, every sale and udhaar in one place for the whole family business");
    state.banners = {imageBanner(), text};
    state.referralStats.totalReferrals = 9;
    state.referralStats.topReferrers = {{AdminMerchant{.name = QStringLiteral("Bismillah Karyana Store"), .phone = QStringLiteral("03001234567")}, 5}};
    state.configSaveError = QStringLiteral("The backend refused the change");
    const std::pair<const char*, ConsoleView* (*)(ConsoleFrame&, QWidget*)> views[] = {
        {"console_promotions", admin::makePromotionsView}, {"console_banners", admin::makeBannersView},
        {"console_referrals", admin::makeReferralProgramView}, {"console_audit_log", admin::makeAuditLogView},
        {"console_ad_campaigns", admin::makeAdCampaignsView}, {"console_recycle_bin", admin::makeRecycleBinView},
    };
    const std::tuple<const char*, int, int> sizes[] = {{"desktop", 1366, 768}, {"phone", 400, 800}};
    for (const auto& [name, make] : views)
        for (const bool dark : {false, true})
            for (const auto& [size, width, height] : sizes) {
                open(make, state, dark);
                const QString shown = QStringLiteral("%1_%2_%3").arg(QLatin1String(name), dark ? "dark" : "light", QLatin1String(size));
                // open() leaves the console at 1000 by 700, so the size under test has to be set
                // after it and before the layout is checked.
                m_frame->console().resize(width, height);
                expectSoundLayout(shown, m_frame->console());
                renderPng(m_frame->console(), shown, width, height);
            }
}

} // namespace
} // namespace tv::test
