/*
 * Drives the add-business wizard through real clicks and key presses and checks what it shows,
 * refuses and stores. The fixture's helpers find widgets by object name, walk the three steps
 * (name, type, contact details) and read the result back from the business state and from the
 * owner's list in the fake secure storage. Creating a business and picking a logo finish
 * asynchronously, so the tests poll with waitUntil before reading their effects. Most tests build
 * the screen on its own, while one pushes it through the router to see which answer the opening
 * page receives. The last tests render pictures of the steps and repeat the walk in Urdu.
 */
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/utils/pakistani_mobile.h"
#include "core/widgets/avatar_picker.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/router_view.h"
#include "features/business/screens/add_business_screen.h"
#include "features/business/screens/business_pages.h"
#include "features/business/state/business_notifier.h"
#include "features/business/widgets/business_type_tile.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtCore/QAbstractAnimation>
#include <QtCore/QJsonArray>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// The static helpers take the screen as an argument because the tests build it with different
// flags, and one gets it from the router. They use what findChild returns without a null check, so
// a name passed in must belong to a child of the screen.
class AddBusinessScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        registerBusinessPages();
    }

    static LabeledField* field(QWidget& screen, const char* name) { return screen.findChild<LabeledField*>(name); }
    static KitButton* button(QWidget& screen, const char* name) { return screen.findChild<KitButton*>(name); }
    static void click(QWidget& screen, const char* name) { QTest::mouseClick(button(screen, name), Qt::LeftButton); }
    // Matches on the text the tile shows, so with another language chosen the caller passes the
    // translated name. A text that matches no tile clicks nothing and reports nothing; callers
    // notice through the type they check afterwards.
    static void chooseType(QWidget& screen, const QString& type)
    {
        for (QPushButton* chip : screen.findChildren<QPushButton*>("typeChip"))
            if (chip->text() == type)
                QTest::mouseClick(chip, Qt::LeftButton);
    }
    // Name, type and details filled in, the screen left on its last step.
    static void fillIn(AddBusinessScreen& screen, const QString& name, const QString& type = {}, const QString& phone = {},
                       const QString& address = {})
    {
        // The name goes in before the first click because the first step refuses a blank one.
        field(screen, "businessName")->setText(name);
        click(screen, "wizardNext");
        // An empty type leaves the preselected tile as it is, which is how the default type gets
        // tested.
        if (!type.isEmpty())
            chooseType(screen, type);
        click(screen, "wizardNext");
        field(screen, "businessPhone")->setText(phone);
        field(screen, "businessAddress")->setText(address);
        // A failed ASSERT returns from this helper alone, not from the test that called it. It
        // also needs a function returning void, so the helper cannot hand back a value.
        ASSERT_EQ(screen.step(), 2);
    }
    // Returns a copy of the first match in the provider's current state. An empty result doubles
    // as "not made yet", so tests can poll it while a creation is still running.
    static std::optional<Business> businessNamed(const QString& name)
    {
        for (const Business& b : businessProvider().state().businesses)
            if (b.name == name)
                return b;
        return std::nullopt;
    }
    // The owner's own copy of the list on this device.
    static QList<Business> cachedBusinesses(const QString& ownerId)
    {
        QList<Business> out;
        // The key is the cache key, an underscore and the owner's id. With nothing stored there,
        // the parse yields a null document whose array is empty, so the result is an empty list.
        // Rows that Business::fromJson turns down are left out.
        const auto doc = QJsonDocument::fromJson(test::fakeSecureStorage().values.value(BusinessNotifier::kCacheKey + u'_' + ownerId).toUtf8());
        for (const QJsonValue& row : doc.array())
            if (auto b = Business::fromJson(row.toObject()))
                out << *b;
        return out;
    }
};

TEST_F(AddBusinessScreenTest, ABlankNameIsRefusedAndEnterInTheNameMovesOn)
{
    AddBusinessScreen screen(true);
    screen.show();
    EXPECT_EQ(screen.findChild<QLabel*>("wizardTitle")->text(), "Register Your Business");
    EXPECT_EQ(screen.findChild<QLabel*>("wizardStep")->text(), "Step 1 of 3");
    EXPECT_TRUE(button(screen, "wizardBack")->isHidden());

    // Spaces alone count as blank, so the check has to look at the trimmed name.
    field(screen, "businessName")->setText("   ");
    click(screen, "wizardNext");
    EXPECT_EQ(field(screen, "businessName")->error(), "Please enter your business name") << "told under the field";
    EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "no bar over the buttons";
    EXPECT_EQ(screen.step(), 0);

    QLineEdit* name = field(screen, "businessName")->lineEdit();
    name->clear();
    // One typed letter is enough to take the message away; the keys after it complete "Madina
    // Store".
    QTest::keyClick(name, Qt::Key_M);
    EXPECT_TRUE(field(screen, "businessName")->error().isEmpty()) << "the message goes once the name is there";
    QTest::keyClicks(name, "adina Store");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(screen.step(), 1);
    EXPECT_EQ(screen.findChild<QLabel*>("wizardStep")->text(), "Step 2 of 3");
    EXPECT_FALSE(button(screen, "wizardBack")->isHidden());
    // An ASSERT because the next line sends a key to this widget, which must not be null.
    ASSERT_TRUE(screen.focusWidget()) << "the step opens with the keys on it";
    QTest::keyClick(screen.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(screen.step(), 2) << "Enter goes on from the type step too";
    EXPECT_EQ(screen.focusWidget(), field(screen, "businessPhone")->lineEdit()) << "the details open at the phone";
}

TEST_F(AddBusinessScreenTest, TheProgressBarFillsOneSegmentPerPageReached)
{
    AddBusinessScreen screen(true);
    screen.show();
    // Without a name the first nextStep would be refused and every later row would be off by one.
    field(screen, "businessName")->setText("Madina Store");
    const QList<QFrame*> segments = screen.findChildren<QFrame*>("progressSegment");
    ASSERT_EQ(segments.size(), AddBusinessScreen::kStepCount);
    // A null move checks the screen as it opens. The rows share one screen, so each starts from
    // the step the row before left it on and their order matters.
    struct Row {
        void (AddBusinessScreen::*move)();
        int step;
        QList<bool> filled;
    };
    const Row rows[] = {
        {nullptr, 0, {true, false, false}},
        {&AddBusinessScreen::nextStep, 1, {true, true, false}},
        {&AddBusinessScreen::nextStep, 2, {true, true, true}},
        {&AddBusinessScreen::prevStep, 1, {true, true, false}},
        {&AddBusinessScreen::prevStep, 0, {true, false, false}},
    };
    for (const Row& row : rows) {
        if (row.move)
            (screen.*row.move)();
        SCOPED_TRACE(row.step);
        ASSERT_EQ(screen.step(), row.step);
        QList<bool> filled;
        // The fill is read from a dynamic property; a segment that never had it set reads as
        // false.
        for (QFrame* segment : segments)
            filled << segment->property("tvFilled").toBool();
        EXPECT_EQ(filled, row.filled);
        EXPECT_EQ(button(screen, "wizardBack")->isHidden(), row.step == 0);
    }
}

TEST_F(AddBusinessScreenTest, TheTypesStandInThreeColumnsEachWithItsOwnIcon)
{
    AddBusinessScreen screen(true);
    // Tile positions depend on the width, so the size is fixed before the screen is shown, and the
    // layout settles before any y is read.
    screen.resize(400, 800);
    screen.show();
    field(screen, "businessName")->setText("Madina Store");
    screen.nextStep();
    test::settle();
    const QList<BusinessTypeTile*> tiles = screen.findChildren<BusinessTypeTile*>("typeChip");
    // Equal sizes are required here because the loop uses one index for both lists.
    ASSERT_EQ(tiles.size(), AddBusinessScreen::businessTypes().size());
    QSet<int> icons;
    for (int i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(tiles[i]->text().toStdString());
        EXPECT_EQ(tiles[i]->text(), AddBusinessScreen::businessTypes()[i]);
        // i - i % 3 is the first tile of the row: tiles 3, 4 and 5 all compare with tile 3.
        EXPECT_EQ(tiles[i]->y(), tiles[i - i % 3]->y()) << "a row holds three";
        // The first tile of each later row must lie below the one that starts the row above, so
        // tile 3 is compared with tile 0.
        if (i % 3 == 0 && i > 0) {
            EXPECT_GT(tiles[i]->y(), tiles[i - 3]->y());
        }
        icons.insert(int(tiles[i]->iconKind()));
    }
    EXPECT_EQ(icons.size(), tiles.size()) << "no two types share an icon, so none fell back to the default";
    EXPECT_EQ(tiles.back()->iconKind(), IconKind::category);
    EXPECT_TRUE(tiles.front()->isChecked());
    chooseType(screen, "Auto Parts");
    EXPECT_EQ(screen.businessType(), "Auto Parts");
    // Exactly one checked tile means that choosing a type also releases the one preselected when
    // the step opened.
    EXPECT_EQ(std::count_if(tiles.begin(), tiles.end(), [](BusinessTypeTile* t) { return t->isChecked(); }), 1);
}

TEST_F(AddBusinessScreenTest, TheContactPageOffersItsHintsAndSummarisesWithADashForNothing)
{
    AddBusinessScreen screen(false);
    screen.show();
    field(screen, "businessName")->setText("Madina Store");
    // The name is checked on leaving the first step. Emptying it afterwards does not stop the next
    // move, which is how the summary comes to have no name to show.
    screen.nextStep();
    // A name emptied after the first page shows as a dash, never as a blank row.
    field(screen, "businessName")->setText("   ");
    screen.nextStep();
    ASSERT_EQ(screen.step(), 2);
    EXPECT_EQ(field(screen, "businessPhone")->params().hint, "300-1234567");
    EXPECT_EQ(field(screen, "businessPhone")->params().prefix, "+92 ");
    EXPECT_EQ(field(screen, "businessAddress")->params().hint, "Shop #, Street, City");
    EXPECT_EQ(screen.findChild<QLabel*>("summaryName")->text(), "—");
    EXPECT_EQ(screen.findChild<QLabel*>("summaryType")->text(), "General Store");
    QStringList captions;
    for (QLabel* caption : screen.findChildren<QLabel*>("summaryCaption"))
        captions << caption->text();
    EXPECT_EQ(captions, (QStringList{"Business Name", "Type"}));
    QStringList lines;
    // findChildren also returns labels that are hidden, so this proves the lines exist on the
    // screen, not that they are visible at this step.
    for (QLabel* label : screen.findChildren<QLabel*>())
        lines << label->text();
    EXPECT_TRUE(lines.contains("Add your contact info (optional)"));
    EXPECT_TRUE(lines.contains("Select your business category"));
}

TEST_F(AddBusinessScreenTest, TheNameStopsAtSixtyWithACounterAndThePhoneShowsTheNumberItStores)
{
    AddBusinessScreen screen(false);
    screen.show();
    LabeledField* name = field(screen, "businessName");
    // Seventy keys are sent and sixty stay. Typing matters here, since the limit is checked as the
    // keys arrive.
    QTest::keyClicks(name->lineEdit(), QString(70, u'a'));
    EXPECT_EQ(name->text().size(), AddBusinessScreen::kNameLimit);
    EXPECT_TRUE(name->counterLabel()->isVisible());
    EXPECT_EQ(name->counterLabel()->text(), "60/60");
    // The digits typed are 0300123456789. Without the leading 0 the first ten are 3001234567,
    // shown as 300-1234567, and the closing 89 finds no room.
    QTest::keyClicks(field(screen, "businessPhone")->lineEdit(), "0300-1234567 89");
    EXPECT_EQ(field(screen, "businessPhone")->text(), "300-1234567") << "the trunk 0 goes, further digits are refused";
    // Emptied first so that the pasted number meets an empty field rather than a full one. The
    // paste carries the country code 92, which the field already shows as its prefix and so drops.
    field(screen, "businessPhone")->setText({});
    QApplication::clipboard()->setText("+92 300 1234567");
    field(screen, "businessPhone")->lineEdit()->paste();
    EXPECT_EQ(field(screen, "businessPhone")->text(), "300-1234567") << "a pasted international number";

    LabeledField* address = field(screen, "businessAddress");
    // Return is pressed three times. The first two break the line; the third would open a fourth
    // line and becomes a space, so "Saddar" and "Karachi" share the last one. The text is then 33
    // characters long, counting both breaks and the space, and the counter must agree.
    for (const char* line : {"Shop 4", "Main Bazaar", "Saddar"}) {
        QTest::keyClicks(address->textEdit(), line);
        QTest::keyClick(address->textEdit(), Qt::Key_Return);
    }
    QTest::keyClicks(address->textEdit(), "Karachi");
    EXPECT_EQ(address->text(), "Shop 4\nMain Bazaar\nSaddar Karachi") << "three lines at most";
    EXPECT_EQ(address->textEdit()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << "only the page scrolls";
    EXPECT_EQ(address->counterLabel()->text(), QStringLiteral("%1/%2").arg(address->text().size()).arg(AddBusinessScreen::kAddressLimit));
}

TEST_F(AddBusinessScreenTest, APhoneThatIsNoMobileNumberIsExplainedInlineAndEnterCreates)
{
    AddBusinessScreen screen(false);
    screen.show();
    // After the leading 0 comes a 4, whereas Pakistani mobile numbers have a 3 there. fillIn sets
    // the text without complaint; the refusal comes on submitting.
    fillIn(screen, "Karachi Sweets", {}, "04235761234");
    QTest::keyClick(field(screen, "businessPhone")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(field(screen, "businessPhone")->error().toStdString(), PakistaniMobile::kRefusal.toStdString());
    EXPECT_FALSE(screen.isSubmitting());
    EXPECT_FALSE(businessNamed("Karachi Sweets"));

    field(screen, "businessPhone")->setText({});
    // Typed in international form, with the code and spaces; the business is stored as +92
    // followed by the ten digits.
    QTest::keyClicks(field(screen, "businessPhone")->lineEdit(), "+92 321 7654321");
    EXPECT_TRUE(field(screen, "businessPhone")->error().isEmpty()) << "the message goes once the number is right";
    QTest::keyClick(field(screen, "businessPhone")->lineEdit(), Qt::Key_Return);
    // Creation runs on after the key press returns, so the test polls for the business before
    // reading its phone.
    ASSERT_TRUE(test::waitUntil([] { return businessNamed("Karachi Sweets").has_value(); }));
    EXPECT_EQ(businessNamed("Karachi Sweets")->phone, "+923217654321");
}

TEST_F(AddBusinessScreenTest, TheFirstBusinessIsAGeneralStoreWithNoPhoneAndEndsOnTheDashboard)
{
    AddBusinessScreen screen(true);
    screen.show();
    // The stray spaces and the line break at the end must be gone from the summary and from the
    // stored business.
    fillIn(screen, "  Madina Store ", {}, {}, "  Shop 4, Saddar, Karachi \n");
    EXPECT_EQ(screen.findChild<QLabel*>("summaryName")->text(), "Madina Store");
    EXPECT_EQ(screen.findChild<QLabel*>("summaryType")->text(), "General Store");
    EXPECT_EQ(button(screen, "wizardNext")->text(), "Create Business");
    click(screen, "wizardNext");
    // Arriving at the dashboard is the sign that creation has finished; the state and the stored
    // copy are read after that.
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; }));

    const auto made = businessNamed("Madina Store");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->businessType, "General Store");
    EXPECT_EQ(made->phone, std::nullopt) << "an empty phone is sent as none";
    EXPECT_EQ(made->address, "Shop 4, Saddar, Karachi");
    EXPECT_EQ(businessProvider().state().activeBusinessId, made->id);
    const auto cached = cachedBusinesses(made->ownerId);
    EXPECT_TRUE(std::any_of(cached.begin(), cached.end(), [&](const Business& b) { return b.id == made->id && !b.phone; }))
        << "kept on this device with no backend";
}

TEST_F(AddBusinessScreenTest, OpenedFromAnotherPageItAnswersWhetherABusinessWasMade)
{
    struct Row {
        const char* what;
        bool create;
        QVariant answer;
    };
    // The row that creates nothing must come first. The business made by the other row would still
    // be in the list and would break the check that leaving adds none.
    for (const Row& row : {Row{"left from its first step", false, false}, Row{"created", true, true}}) {
        SCOPED_TRACE(row.what);
        // The view is attached before navigating, so currentPage can hand over the page the push
        // brings up. Going to the dashboard first gives the wizard a page to return to.
        RouterView view(routerProvider());
        routerProvider().go("/dashboard");
        // The outer optional tells "no answer yet" from an answer, even one of false.
        std::optional<QVariant> answered;
        // The target is a parameter rather than a capture because parameters are copied into the
        // coroutine frame, while captures live in the lambda object. The variable pointed to must
        // outlive the wait, which the waitUntil below sees to.
        auto opener = [](std::optional<QVariant>* out) -> QCoro::Task<> { *out = co_await routerProvider().push("/add-business"); };
        startDetached(opener(&answered));
        // Read straight after the detached start, so this relies on push having shown the page by
        // the time it suspends.
        auto* screen = qobject_cast<AddBusinessScreen*>(view.currentPage());
        ASSERT_TRUE(screen);
        EXPECT_FALSE(screen->isFirstBusiness());
        EXPECT_EQ(screen->findChild<QLabel*>("wizardTitle")->text(), "Add New Business");
        if (row.create) {
            fillIn(*screen, "Karachi Sweets", "Bakery / Sweets", "03001234567");
            click(*screen, "wizardNext");
        } else {
            // Going back from the first step leaves the page, and the waiting opener receives
            // false.
            screen->prevStep();
        }
        ASSERT_TRUE(test::waitUntil([&] { return answered.has_value(); }));
        EXPECT_EQ(*answered, row.answer);
        EXPECT_EQ(routerProvider().location(), "/dashboard");
        const auto made = businessNamed("Karachi Sweets");
        EXPECT_EQ(made.has_value(), row.create);
        if (made) {
            EXPECT_EQ(made->businessType, "Bakery / Sweets");
            EXPECT_EQ(made->phone, "+923001234567") << "stored in the one form of every number";
        }
        test::settle();
    }
}

TEST_F(AddBusinessScreenTest, AnUndecodableFileIsRefusedAndOnlyAPickedLogoCanBeRemoved)
{
    AddBusinessScreen screen(true);
    screen.show();
    auto* remove = screen.findChild<QToolButton*>("removeLogo");
    EXPECT_TRUE(remove->isHidden());

    fileSelector().nextAnswers = {writeNotAPicture()};
    click(screen, "logoButton");
    // The refusal arrives as the step's error once the file has been read, and the screen stays
    // without a logo.
    ASSERT_TRUE(test::waitUntil([&] { return screen.stepError() == "Unsupported image format."; }));
    EXPECT_FALSE(screen.logo());
    EXPECT_EQ(button(screen, "logoButton")->text(), "Add Business Logo / Picture (Optional)");
    EXPECT_TRUE(remove->isHidden());

    // Clicking the picture itself picks too.
    fileSelector().nextAnswers = {writePhoto()};
    auto* picker = screen.findChild<AvatarPicker*>();
    QTest::mouseClick(picker->avatar(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return screen.logo().has_value(); }));
    EXPECT_TRUE(picker->avatar()->showsPicture());
    EXPECT_EQ(button(screen, "logoButton")->text(), "Change Business Picture");
    EXPECT_FALSE(remove->isHidden());
    EXPECT_EQ(remove->toolTip(), "Remove Logo");

    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_FALSE(screen.logo());
    EXPECT_TRUE(remove->isHidden());
    EXPECT_FALSE(picker->avatar()->showsPicture());
    EXPECT_EQ(button(screen, "logoButton")->text(), "Add Business Logo / Picture (Optional)");

    // A cancelled pick changes nothing and says nothing.
    SnackBar::clearLast();
    // No new answer is queued for the file selector, so this pick ends without a file.
    test::run(screen.pickBusinessLogo());
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
}

TEST_F(AddBusinessScreenTest, ADeviceWithoutTheAddRightKeepsEverythingOnTheLastStep)
{
    // The restricted role and the sub-device flag are both in place before the screen exists, so
    // the whole walk runs under them.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
    test::fakeSecureStorage().values.insert("is_sub_device", "true");
    AddBusinessScreen screen(true);
    screen.show();
    fillIn(screen, "Madina Store", "Hardware", "03001234567", "Saddar");
    click(screen, "wizardNext");
    ASSERT_TRUE(test::waitUntil([&] { return !screen.isSubmitting(); }));
    EXPECT_EQ(screen.stepError(), "Permission denied: Add not allowed.");
    EXPECT_TRUE(screen.findChild<QLabel*>("wizardError")->isVisible()) << "shown above the buttons";
    EXPECT_EQ(screen.step(), 2);
    // The screen stands outside the router here, so the location stays empty unless the wizard
    // navigates, as it does after a successful creation.
    EXPECT_EQ(routerProvider().location(), QString());
    EXPECT_TRUE(button(screen, "wizardNext")->isEnabled());
    // The entries must survive the refusal so that the user can try again; the phone, given as
    // 03001234567, is kept in its shown form.
    EXPECT_EQ(field(screen, "businessPhone")->text(), "300-1234567");
    EXPECT_EQ(field(screen, "businessAddress")->text(), "Saddar");
    EXPECT_EQ(screen.businessType(), "Hardware");
    EXPECT_FALSE(businessNamed("Madina Store"));
}

TEST_F(AddBusinessScreenTest, Pictures)
{
    const QString photo = writePhoto();
    // A type tile breaks its name into two lines itself and elides what runs over.
    static constexpr test::LayoutAllowance kTilesWrapTheirNames[] = {{"typeChip", "cut"}};
    for (int step = 0; step < AddBusinessScreen::kStepCount; ++step) {
        // The screen comes from a factory and the set-up is a callback, so a screen can be built
        // and prepared afresh for a look. The file answer is queued inside the callback, next to
        // the pick that uses it.
        renderLooks(QStringLiteral("add_business_step%1").arg(step), [] { return new AddBusinessScreen(true); },
                    [&](QWidget& w) -> QWidget* {
                        auto& screen = static_cast<AddBusinessScreen&>(w);
                        field(screen, "businessName")->setText("Madina General Store");
                        if (step == 0) {
                            fileSelector().nextAnswers = {photo};
                            test::run(screen.pickBusinessLogo());
                        }
                        // Steps are taken from the start, as a user would, so the name has to be
                        // set beforehand. The type is chosen after the move to its step.
                        for (int i = 0; i < step; ++i)
                            screen.nextStep();
                        if (step == 1)
                            chooseType(screen, "Medical / Pharmacy");
                        // The picture shows where the slide ends.
                        for (auto* slide : screen.findChildren<QAbstractAnimation*>("pageSlide"))
                            slide->setCurrentTime(slide->totalDuration());
                        return nullptr;
                    },
                    kLooks, kTilesWrapTheirNames);
    }
    // Moving on with no name entered brings up the message under the field, which is the state
    // pictured here.
    renderLooks("add_business_error", [] { return new AddBusinessScreen(false); }, [](QWidget& w) -> QWidget* {
        static_cast<AddBusinessScreen&>(w).nextStep();
        return nullptr;
    });
}

// With Urdu chosen every step speaks Urdu and the tiles name the types in Urdu, while the type
// kept for the business is its English name.
TEST_F(AddBusinessScreenTest, InUrduEveryStepSpeaksUrduAndTheTypeIsKeptInEnglish)
{
    // Restoring English in the destructor covers an early return as well, and the other tests
    // compare English texts. Declared before the screen, it is set before the screen is built and
    // undone after the screen is gone.
    struct Urdu {
        Urdu() { test::chooseLanguage(QStringLiteral("ur")); }
        ~Urdu() { test::chooseLanguage(QStringLiteral("en")); }
    } urdu;
    AddBusinessScreen screen(true);
    screen.resize(1366, 768);
    screen.show();
    test::settle();
    EXPECT_EQ(screen.findChild<QLabel*>("wizardStep")->text(), u"مرحلہ 1 از 3"_qs);
    EXPECT_EQ(screen.findChild<QLabel*>("wizardTitle")->text(), u"اپنا کاروبار رجسٹر کریں"_qs);
    // An empty list means no English text is left on show; on failure the message prints the shown
    // texts to help find the untranslated one.
    EXPECT_EQ(test::englishTextsShown(&screen), QStringList()) << test::textsShown(&screen).join(" | ").toStdString();

    field(screen, "businessName")->setText(u"مدینہ اسٹور"_qs);
    click(screen, "wizardNext");
    test::settle();
    EXPECT_EQ(test::englishTextsShown(&screen), QStringList()) << test::textsShown(&screen).join(" | ").toStdString();
    // The tile is found by its Urdu name, yet businessType must give the English one, so the
    // stored value does not depend on the chosen language. The summary translates it back for
    // display.
    chooseType(screen, u"بیکری / مٹھائی"_qs);
    EXPECT_EQ(screen.businessType(), "Bakery / Sweets");

    click(screen, "wizardNext");
    test::settle();
    EXPECT_EQ(screen.findChild<QLabel*>("summaryType")->text(), u"بیکری / مٹھائی"_qs);
    EXPECT_EQ(button(screen, "wizardNext")->text(), u"کاروبار بنائیں"_qs);
    EXPECT_EQ(test::englishTextsShown(&screen), QStringList()) << test::textsShown(&screen).join(" | ").toStdString();
}

} // namespace
} // namespace tv
