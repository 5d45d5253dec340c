// The digital business card sheet: the texts it starts from, every card following the fields,
// turning the designs, the picture of the selected card, and downloading and sharing it with
// what the user is told in each outcome.
#include "core/platform/plugin_registry.h"
#include "core/providers/signed_in_user_notifier.h"
#include "core/widgets/business_card/business_card_canvas.h"
#include "core/widgets/snack_bar.h"
#include "core/utils/whatsapp_links.h"
#include "features/business/state/business_notifier.h"
#include "features/dashboard/widgets/business_card_details.h"
#include "features/dashboard/widgets/business_card_sheet.h"
#include "features/dashboard/widgets/business_card_slider.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"
#include "support/fake_plugins.h"
#include "ui/features/screen_test.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QUrlQuery>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using namespace test;

// A share sheet that takes its time: it answers once released.
class SlowShare : public SharePlugin {
public:
    // Stays shut until the test calls release(), which holds the share in the middle of the
    // sheet's action.
    Gate gate;
    int calls = 0;
    QCoro::Task<PlatformStatus> shareFiles(QStringList, QString, QString) override
    {
        // Counted before the wait, so a test can tell that the sheet has reached the plugin while
        // its action is still unfinished.
        ++calls;
        co_await gate.wait();
        co_return PlatformStatus::success();
    }
    QCoro::Task<PlatformStatus> shareText(QString) override { co_return PlatformStatus::success(); }
};

// The name carries spaces at both ends so that trimming shows in the results. The phone is
// optional because the tests treat a business with no stored phone and one with an empty phone as
// separate cases.
Business shop(std::optional<QString> phone)
{
    Business b;
    b.id = QStringLiteral("b-chai");
    b.name = QStringLiteral("  Chai Corner ");
    b.businessType = QStringLiteral("Tea & Snacks");
    b.address = QStringLiteral("Shop 4, Anarkali Bazaar, Lahore");
    b.phone = std::move(phone);
    return b;
}

SignedInUser user(const QString& mobile)
{
    // The full name is padded like the shop's name, so "Ali Raza" in an expectation also proves
    // the trimming.
    return SignedInUser{.id = QStringLiteral("u-1"), .fullName = QStringLiteral(" Ali Raza "), .mobileNumber = mobile};
}

// Gives each test a shown 400 by 800 window to open the sheet over, with helpers that find the
// sheet's parts by object name. Most helpers read the sheet member, so open() must come first, or
// the test must set that member itself.
class BusinessCardSheetTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(400, 800);
        host->show();
        host->activateWindow();
        // Activation comes later than the call that asks for it. If the platform never grants it
        // the wait times out, and the failed assertion keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }
    void TearDown() override
    {
        // A test may have closed the sheet already, in which case the pointer is null. Otherwise
        // it is closed here and given time to finish before its parent window is destroyed.
        if (sheet)
            sheet->reject();
        settle();
        host.reset();
        ScreenTest::TearDown();
    }

    BusinessCardSheet* open(const BusinessCardTexts& start = chaiCorner())
    {
        sheet = BusinessCardSheet::open(host.get(), start);
        // Laid out before it is returned, because tests click at places worked out from the
        // widgets' sizes.
        settleLayout();
        return sheet;
    }
    // Every field is filled, so no fallback text comes into play. It is static because the picture
    // test calls it from a lambda that has no fixture object.
    static BusinessCardTexts chaiCorner()
    {
        return {.shopName = QStringLiteral("Chai Corner"), .ownerName = QStringLiteral("Ali Raza"),
                .category = QStringLiteral("Tea & Snacks"), .phone = QStringLiteral("03001112223"),
                .address = QStringLiteral("Shop 4, Anarkali Bazaar, Lahore")};
    }
    QLineEdit* field(const char* name) const { return namedChild<QLineEdit>(sheet, name); }
    QToolButton* tool(const char* name) const { return namedChild<QToolButton>(sheet, name); }
    QPushButton* button(const char* name) const { return namedChild<QPushButton>(sheet, name); }
    // Looked up on each call. It may be used only while the registered share plugin is the fake
    // one, so not in the test that registers SlowShare.
    static FakeShare& share() { return *PluginRegistry::instance().get<FakeShare>(plugin_names::share); }
    static FakeUrlLauncher& links() { return fakeUrlLauncher(); }
    void retype(const char* name, const QString& text)
    {
        QLineEdit* f = field(name);
        // With the old text selected, the first key replaces it. Without this the new text would
        // be typed into the old one.
        f->selectAll();
        QTest::keyClicks(f, text);
    }
    void press(const char* name)
    {
        QTest::mouseClick(button(name), Qt::LeftButton);
        // Waits for the whole action, so callers can check its outcome at once. A sheet that
        // closed meanwhile also counts as finished, and the null check keeps it from being used.
        // With a share that never answers, this wait would fail.
        ASSERT_TRUE(waitUntil([this] { return !sheet || !sheet->isProcessing(); }));
    }
    bool turnedTo(int index) const
    {
        // The index alone may change before the slider has come to rest. Asking for the exact
        // position too means that what is checked next is not read halfway through a turn.
        return waitUntil([&] { return sheet->slider()->currentIndex() == index && sheet->slider()->position() == index; });
    }
    static QStringList cardFiles()
    {
        return QDir(businessCardFolder()).entryList({QStringLiteral("BusinessCard_*")}, QDir::Files);
    }

    std::unique_ptr<QWidget> host;
    // Becomes null by itself when the sheet is deleted, which TearDown(), press() and the
    // closed-sheet test rely on.
    QPointer<BusinessCardSheet> sheet;
};

TEST_F(BusinessCardSheetTest, StartingTextsComeFromTheBusinessAndTheUserElseTheFallbacks)
{
    using F = BusinessCardFallbacks;
    // Covers both kinds of blank: text made only of spaces, and a null string. Both must lead to
    // the fallback for the name and the category.
    Business blank;
    blank.name = QStringLiteral("  ");
    blank.businessType = QString();
    blank.address = QStringLiteral(" ");
    // The two phones are treated differently. The user's " 03001112223 " is trimmed and wins,
    // while the business's " 042-3571234 " is used only when the mobile is blank, and then keeps
    // its spaces. Shop name, owner and category have fallbacks; phone and address stay empty.
    const struct {
        const char* name;
        std::optional<Business> business;
        std::optional<SignedInUser> user;
        BusinessCardTexts expected;
    } cases[] = {
        {"the user's mobile wins over the business's phone", shop(QStringLiteral("042-3571234")), user(QStringLiteral(" 03001112223 ")),
         {"Chai Corner", "Ali Raza", "Tea & Snacks", "03001112223", "Shop 4, Anarkali Bazaar, Lahore"}},
        {"no mobile: the business's phone as stored", shop(QStringLiteral(" 042-3571234 ")), user(QStringLiteral("  ")),
         {"Chai Corner", "Ali Raza", "Tea & Snacks", " 042-3571234 ", "Shop 4, Anarkali Bazaar, Lahore"}},
        {"an empty stored phone stays empty", shop(QString()), user(QString()),
         {"Chai Corner", "Ali Raza", "Tea & Snacks", "", "Shop 4, Anarkali Bazaar, Lahore"}},
        {"no stored phone at all: none made up", shop(std::nullopt), std::nullopt,
         {"Chai Corner", F::ownerName, "Tea & Snacks", "", "Shop 4, Anarkali Bazaar, Lahore"}},
        {"blank details: the fallbacks, no address made up", blank, user(QString()), {F::shopName, "Ali Raza", F::category, "", ""}},
        {"no business and no user", std::nullopt, std::nullopt, {F::shopName, F::ownerName, F::category, "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BusinessCardTexts t = businessCardStartingTexts(c.business, c.user);
        EXPECT_EQ(t.shopName, c.expected.shopName);
        EXPECT_EQ(t.ownerName, c.expected.ownerName);
        EXPECT_EQ(t.category, c.expected.category);
        EXPECT_EQ(t.phone, c.expected.phone);
        EXPECT_EQ(t.address, c.expected.address);
    }

    // Opened from the home, the sheet reads the active business and the signed-in user.
    businessProvider().setState(BusinessState{.businesses = {shop(QString())}, .activeBusinessId = QStringLiteral("b-chai")});
    signedInUserProvider().publish(user(QString()));
    showDigitalBusinessCardSheet(host.get());
    settleLayout();
    // This way of opening hands nothing back, so the sheet is found by its object name. Storing it
    // in the member lets the field helpers and TearDown() work on it.
    sheet = host->findChild<BusinessCardSheet*>("businessCardSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(field("businessCardShopName")->text(), "Chai Corner");
    EXPECT_EQ(field("businessCardOwnerName")->text(), "Ali Raza");
    EXPECT_EQ(field("businessCardPhone")->text(), "");
    EXPECT_EQ(labelText(sheet, "businessCardRegisteredPhone"), "No phone yet: add your shop's phone in Business Profile")
        << "an empty stored phone is asked for, never made up";
    EXPECT_EQ(field("businessCardAddress")->text(), "Shop 4, Anarkali Bazaar, Lahore");
    EXPECT_EQ(businessCardMessage(sheet->texts()).count(QStringLiteral("📞")), 0) << "no phone line without a phone";
}

TEST_F(BusinessCardSheetTest, TypingChangesEveryCardAndTheRegisteredNumber)
{
    open();
    // Each row pairs an input field with the member of the card texts it must change, so one loop
    // can check all five.
    const struct {
        const char* field;
        QString typed;
        QString BusinessCardTexts::*text;
    } cases[] = {
        {"businessCardShopName", "Bismillah Cloth House", &BusinessCardTexts::shopName},
        {"businessCardPhone", "03214445556", &BusinessCardTexts::phone},
        {"businessCardOwnerName", "Sana Malik", &BusinessCardTexts::ownerName},
        {"businessCardCategory", "Lawn & Silk", &BusinessCardTexts::category},
        {"businessCardAddress", "Liberty Market, Lahore", &BusinessCardTexts::address},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        retype(c.field, c.typed);
        // Goes through all the cards and not just the selected one, since a card that missed the
        // change would show old text once turned to.
        for (int i = 0; i < sheet->slider()->pageCount(); ++i)
            EXPECT_EQ(sheet->slider()->card(i)->texts().*c.text, c.typed) << "card " << i + 1;
    }
    // Read after the later rows were typed too, so it also shows that editing the other fields
    // leaves the number alone.
    EXPECT_EQ(labelText(sheet, "businessCardRegisteredPhone"), "03214445556");
}

TEST_F(BusinessCardSheetTest, ArrowsDotsAndTheChipFollowTheSelectedDesign)
{
    open();
    // The two pairs of arrows behave differently at the ends: those for the design are hidden,
    // those for the card are only disabled. The index counts from 0 and the chip from 1, so index
    // 9 reads "10 / 10".
    const auto expectAt = [&](int index, bool previous, bool next) {
        SCOPED_TRACE("design " + std::to_string(index + 1));
        EXPECT_EQ(labelText(sheet, "businessCardChip"), QStringLiteral("%1 / 10").arg(index + 1));
        EXPECT_EQ(tool("businessCardPreviousDesign")->isVisible(), previous);
        EXPECT_EQ(tool("businessCardNextDesign")->isVisible(), next);
        EXPECT_EQ(tool("businessCardPreviousCard")->isEnabled(), previous);
        EXPECT_EQ(tool("businessCardNextCard")->isEnabled(), next);
        EXPECT_EQ(tool("businessCardPreviousDesign")->toolTip(), "Previous Design");
        EXPECT_EQ(tool("businessCardNextDesign")->toolTip(), "Next Design");
    };
    expectAt(0, false, true);

    QTest::mouseClick(tool("businessCardNextCard"), Qt::LeftButton);
    ASSERT_TRUE(turnedTo(1));
    expectAt(1, true, true);

    // The last dot turns to the tenth design.
    auto* dots = namedChild<QWidget>(sheet, "businessCardDots");
    // Three pixels in from the right edge falls on the last dot, whatever the width of the row.
    QTest::mouseClick(dots, Qt::LeftButton, {}, QPoint(dots->width() - 3, dots->height() / 2));
    ASSERT_TRUE(turnedTo(9));
    expectAt(9, true, false);

    // Steps back to the ninth design, so that the drag below still has a next one to bring.
    QTest::mouseClick(tool("businessCardPreviousDesign"), Qt::LeftButton);
    ASSERT_TRUE(turnedTo(8));
    expectAt(8, true, true);

    // A drag of half a page to the left brings the next design.
    QWidget* slider = sheet->slider();
    const QPoint middle(slider->width() / 2, slider->height() / 2);
    // The pointer passes a quarter of the width before it reaches half, so the slider sees a
    // movement and not a single jump. Moving left by half a page takes index 8 to 9.
    QTest::mousePress(slider, Qt::LeftButton, {}, middle);
    QTest::mouseMove(slider, middle - QPoint(slider->width() / 4, 0));
    QTest::mouseMove(slider, middle - QPoint(slider->width() / 2, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, middle - QPoint(slider->width() / 2, 0));
    ASSERT_TRUE(turnedTo(9));
    expectAt(9, true, false);
}

TEST_F(BusinessCardSheetTest, ThePictureIsOfTheSelectedDesignAndShowsTheShopName)
{
    open();
    // The second click comes without waiting for the first turn to finish, and must still count:
    // two clicks from index 0 end at index 2.
    QTest::mouseClick(tool("businessCardNextCard"), Qt::LeftButton);
    QTest::mouseClick(tool("businessCardNextCard"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->slider()->position() == 2; }));
    const std::optional<QByteArray> png = sheet->captureCardImage();
    ASSERT_TRUE(png.has_value());
    const QImage picture = QImage::fromData(*png, "PNG");
    ASSERT_FALSE(picture.isNull());
    BusinessCardCanvas* selected = sheet->slider()->selectedCard();
    // At 3.5 picture pixels to one logical pixel, 683 is a card about 195 high. The tolerance of
    // one pixel leaves room for rounding.
    EXPECT_NEAR(picture.height(), 683, 1);
    EXPECT_NEAR(picture.width(), selected->width() * 3.5, 1);
    EXPECT_EQ(selected->design().id, "gold_geometric");

    // QImage counts pictures of different formats as unequal even if they look the same, and a
    // decoded PNG need not have the format the canvas paints in. Both sides are therefore
    // converted first.
    const auto same = [](QImage a, QImage b) {
        return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_TRUE(same(picture, selected->picture(3.5)));
    EXPECT_FALSE(same(picture, sheet->slider()->card(1)->picture(3.5))) << "not the neighbour peeking at the side";
    EXPECT_FALSE(same(picture, sheet->slider()->card(3)->picture(3.5)));

    // Against the same card with another shop name ("-", so nothing else moves): the name's box
    // differs, the card away from it not.
    BusinessCardTexts nameless = sheet->texts();
    nameless.shopName = QStringLiteral("-");
    // The comparison card needs the same size, resolution and pixel ratio as the captured one.
    // Text sized in points depends on the resolution, so a mismatch could move letters all over
    // the card. The PNG does not carry the pixel ratio, so it is set by hand.
    QImage blank(picture.size(), QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    blank.setDotsPerMeterX(picture.dotsPerMeterX());
    blank.setDotsPerMeterY(picture.dotsPerMeterY());
    blank.setDevicePixelRatio(3.5);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&blank);
        BusinessCardCanvas::paintCard(p, selected->size(), selected->design(), nameless);
    }
    // Laid out with the real texts, not the "-", so the box is the one the shop name was drawn in.
    // It is in logical pixels, unlike the pictures.
    const BusinessCardFace face = BusinessCardCanvas::layoutFace(selected->size(), selected->design(), sheet->texts());
    const QRectF nameBox = face.find(BusinessCardFace::Field::shopName)->box;
    const QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage without = blank.convertToFormat(QImage::Format_ARGB32);
    int inName = 0;
    int elsewhere = 0;
    // Dividing by 3.5 turns a picture pixel into the card's own units: column 350 lies at 100. The
    // box is widened by 2 on each side for soft letter edges. The conditional picks which of the
    // two counters is raised.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != without.pixel(x, y))
                ++(nameBox.adjusted(-2, -2, 2, 2).contains(QPointF(x / 3.5, y / 3.5)) ? inName : elsewhere);
    // 400 picture pixels are only about 33 square units of the card (400 / 12.25), so real
    // lettering passes easily while a few stray pixels would not.
    EXPECT_GT(inName, 400) << "the shop name is written in its box";
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(BusinessCardSheetTest, FileNamesKeepOnlyLettersAndDigitsOfTheShopName)
{
    // Each replaced character becomes its own underscore, and runs are not merged. In
    // "Ali/Traders\.." the slash gives one, and the backslash and two dots give three at the end.
    // An empty name still gives a usable file name.
    const struct {
        const char* shopName;
        const char* file;
    } cases[] = {
        {"Chai Corner", "BusinessCard_Chai_Corner.png"},
        {"Ali/Traders\\..", "BusinessCard_Ali_Traders___.png"},
        {"Rehman's: Cloth*House?", "BusinessCard_Rehman_s__Cloth_House_.png"},
        {"", "BusinessCard_.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(businessCardFileName(QString::fromUtf8(c.shopName)), c.file) << c.shopName;
}

TEST_F(BusinessCardSheetTest, DownloadHandsTheFileToTheShareSheetAndReplacesItNextTime)
{
    open();
    retype("businessCardShopName", "Chai Corner Lahore");
    press("businessCardDownload");
    ASSERT_EQ(share().sharedFiles.size(), 1);
    // The spaces of the name turn into underscores in the path only; the caption below keeps them.
    const QString path = businessCardFolder() + QStringLiteral("/BusinessCard_Chai_Corner_Lahore.png");
    EXPECT_EQ(share().sharedFiles.last(), QStringList{path});
    EXPECT_EQ(share().sharedFileTexts.last(), "📇 Chai Corner Lahore Business Card") << "the caption has the name as typed";
    EXPECT_EQ(SnackBar::lastText(), "✓ Business card saved / downloaded successfully! 🎉");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    // Loaded into memory now, because the second download writes over the same path and the two
    // pictures are compared afterwards.
    const QImage written(path);
    EXPECT_NEAR(written.height(), 683, 1);

    // The owner's name is not part of the file name, so the changed card goes to the same path.
    retype("businessCardOwnerName", "Sana Malik");
    press("businessCardDownload");
    EXPECT_EQ(share().sharedFiles.size(), 2);
    // Lists the whole folder, so it also depends on no card file being left there from before the
    // test.
    EXPECT_EQ(cardFiles(), QStringList{"BusinessCard_Chai_Corner_Lahore.png"}) << "the second download replaced the first file";
    EXPECT_NE(QImage(path), written) << "and the file holds the card as it is now";
    EXPECT_TRUE(button("businessCardDownload")->isEnabled());
    EXPECT_TRUE(button("businessCardShare")->isEnabled());
}

TEST_F(BusinessCardSheetTest, ShareSendsTheCardWithTheWhatsAppMessage)
{
    open();
    retype("businessCardShopName", "Chai Corner");
    press("businessCardShare");
    // The shop name is put in capitals and the other texts stay as typed. The asterisks are
    // WhatsApp's marks for bold.
    const QString message = QStringLiteral("🏪 *CHAI CORNER*\n📋 Tea & Snacks\n\n👤 *Ali Raza*\n📞 03001112223\n"
                                           "📍 Shop 4, Anarkali Bazaar, Lahore\n\n✨ *Talvoro Digital Business Card*");
    ASSERT_EQ(share().sharedFiles.size(), 1);
    EXPECT_EQ(share().sharedFiles.last(), QStringList{businessCardFolder() + QStringLiteral("/BusinessCard_Chai_Corner.png")});
    EXPECT_EQ(share().sharedFileTexts.last(), message);
    EXPECT_EQ(SnackBar::lastText(), "✓ Business card shared! 🚀");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);

    // A card that cannot be drawn goes as the message alone, through WhatsApp's link.
    sheet->slider()->selectedCard()->resize(0, BusinessCardCanvas::kHeight);
    press("businessCardShare");
    // Still the one file from the first share: the fallback must not go through the share sheet.
    EXPECT_EQ(share().sharedFiles.size(), 1);
    ASSERT_EQ(links().launched.size(), 1);
    EXPECT_EQ(links().launched.last(), WhatsAppLinks::app(QString(), message));
    // Decoding the link again shows that the message survives whole. The "&" in "Tea & Snacks"
    // would end the value there if it were not escaped, and the line breaks and emoji need
    // escaping too.
    EXPECT_EQ(QUrlQuery(links().launched.last()).queryItemValue("text", QUrl::FullyDecoded), message);
    EXPECT_EQ(SnackBar::lastText(), "✓ Business card shared! 🚀");
}

TEST_F(BusinessCardSheetTest, FailuresSayWhatFailedAndBringTheButtonsBack)
{
    open();
    // Without a picture a download fails at once, but a share falls back to the WhatsApp link.
    // That is why the last row must also have the link refused before an error can appear.
    const struct {
        const char* name;
        const char* button;
        const char* shareError; // the share sheet fails so
        bool drawable;
        bool linkRefused;
        const char* message;
    } cases[] = {
        {"download, share sheet fails", "businessCardDownload", "no application takes pictures", true, false,
         "Download failed: no application takes pictures"},
        {"download, no picture", "businessCardDownload", "", false, false, "Download failed: Exception: Could not render image"},
        {"share, share sheet fails", "businessCardShare", "no application takes pictures", true, false,
         "Share error: no application takes pictures"},
        {"share, no picture and no WhatsApp", "businessCardShare", "", false, true, "Share error: WhatsApp could not be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fakes and the card's width are set anew in each pass, so a failure arranged for one
        // row does not carry over into the next.
        share().failWith = QString::fromUtf8(c.shareError);
        links().refuse = c.linkRefused;
        sheet->slider()->selectedCard()->resize(c.drawable ? 300 : 0, BusinessCardCanvas::kHeight);
        // Cleared so that a message from the previous row cannot pass for this one's.
        SnackBar::clearLast();
        press(c.button);
        EXPECT_EQ(SnackBar::lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        EXPECT_TRUE(button("businessCardDownload")->isEnabled());
        EXPECT_TRUE(button("businessCardShare")->isEnabled());
    }
    // Holds after all four rows: a share that failed must not be recorded as sent, and the rows
    // without a picture must not reach the share sheet with a file.
    EXPECT_TRUE(share().sharedFiles.isEmpty());
}

TEST_F(BusinessCardSheetTest, WhileAnActionRunsBothButtonsWaitAndAClosedSheetShowsNothing)
{
    auto* slow = new SlowShare;
    // Registered under the name of the usual share plugin, so the sheet's own lookup finds the
    // slow one.
    PluginRegistry::instance().registerPlugin(plugin_names::share, slow);
    open();
    // Clicked directly and not through press(), which waits for the action to end. Here it cannot
    // end before the gate is released.
    QTest::mouseClick(button("businessCardDownload"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return slow->calls == 1; }));
    EXPECT_FALSE(button("businessCardDownload")->isEnabled());
    EXPECT_FALSE(button("businessCardShare")->isEnabled());
    // The first action is still waiting at the gate, so this click must start nothing and the
    // count stays at 1.
    QTest::mouseClick(button("businessCardShare"), Qt::LeftButton);
    EXPECT_EQ(slow->calls, 1) << "one action at a time";

    sheet->reject();
    // The order matters: the sheet must be gone before the gate opens, so that the rest of the
    // action runs without it. Releasing first would test an open sheet.
    ASSERT_TRUE(waitUntil([&] { return sheet.isNull(); }));
    slow->gate.release();
    // Lets the resumed action run to its end, so a message shown by mistake would be there to see.
    settle();
    EXPECT_EQ(SnackBar::lastText(), "") << "a closed sheet says nothing";
}

TEST_F(BusinessCardSheetTest, TheSheetStaysLightInTheDarkTheme)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark theme" : "light theme");
        // Set before the sheet is opened, so that it is built under the theme being tested.
        useTheme(dark);
        open();
        const QImage shown = host->grab().toImage();
        // Six pixels in from the panel's left side and 60 down from its top. The geometry is
        // relative to the panel's parent but is read from the host's picture, so the two must
        // share an origin.
        const QPoint panelEdge = sheet->panel()->geometry().topLeft() + QPoint(6, 60);
        EXPECT_EQ(shown.pixelColor(panelEdge), QColor(Qt::white)) << "the sheet's surface";
        QLineEdit* name = field("businessCardShopName");
        // The field sits deeper in the sheet, so its point is mapped to the host. Near the right
        // end and just under the top edge it keeps clear of the shop name, which starts at the
        // left.
        const QPoint inField = name->mapTo(host.get(), QPoint(name->width() - 4, 3));
        EXPECT_EQ(shown.pixelColor(inField), QColor(Qt::white)) << "a field's box";
        // Lightness runs from 0 for black to 255 for white, so below 80 is clearly dark.
        EXPECT_LT(name->palette().color(QPalette::Text).lightness(), 80) << "typed text is dark on white";
        // Closed within the loop, so the second theme gets a new sheet and its grab does not show
        // the old one.
        sheet->reject();
        settle();
    }
    // The theme is shared by the whole application, so it is put back to light.
    useTheme(false);
}

TEST_F(BusinessCardSheetTest, PicturesShowTheSheetWholeInEnglishAndUrdu)
{
    // Opens the sheet over the window that renderLooks passes in and not over the fixture's host,
    // so the sheet member stays unset here.
    const auto sheetOver = [](QWidget& window) -> QWidget* {
        auto* s = BusinessCardSheet::open(&window, BusinessCardSheetTest::chaiCorner());
        return s;
    };
    // The neighbouring designs peek in from the sides of the slider on purpose.
    static constexpr LayoutAllowance kPeeking[] = {{"businessCardPage", "inside"}};
    renderLooks("business_card_sheet", [] { return new QWidget; }, sheetOver, kWindowLooks, kPeeking);
    // Scrolled to its end: the fields and the two buttons.
    const auto sheetAtItsEnd = [sheetOver](QWidget& window) -> QWidget* {
        QWidget* s = sheetOver(window);
        // The scroll bar learns its range from the layout. Before that its maximum may still be 0,
        // and the sheet would stay at the top.
        settleLayout();
        auto* body = s->findChild<QScrollArea*>("businessCardBody");
        body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
        return s;
    };
    renderLooks("business_card_sheet_end", [] { return new QWidget; }, sheetAtItsEnd, kWindowLooks, kPeeking);

    // The change of locale is a coroutine, and run() finishes it before anything is drawn, so the
    // sheets below are built with Urdu texts.
    run(localeProvider().setLocale(QStringLiteral("ur")));
    // A phone of 400 by 800 and a desktop of 1366 by 768, with the phone drawn in the dark theme
    // as well.
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768},
                                          {"urdu_dark_phone", true, true, 400, 800}};
    renderLooks("business_card_sheet", [] { return new QWidget; }, sheetOver, kUrduLooks, kPeeking);
    qApp->setLayoutDirection(Qt::RightToLeft);
    // Opened anew over the host, since the checks below read through the sheet member.
    open();
    EXPECT_EQ(labelText(sheet, "businessCardTitle"), translate(QStringLiteral("Business Card")));
    // The check before compares with translate(), which would also hold if no Urdu text were found
    // and English came back. This one rules that out.
    EXPECT_NE(labelText(sheet, "businessCardTitle"), "Business Card") << "the title speaks Urdu";
    EXPECT_NE(button("businessCardDownload")->text(), "DOWNLOAD");
    EXPECT_EQ(field("businessCardShopName")->placeholderText(), "Business / Shop Name") << "the hints stay English";
    EXPECT_EQ(labelText(sheet, "businessCardChip"), "1 / 10");
    // The locale provider is shared beyond this test, so English is set again for the tests that
    // compare English texts.
    run(localeProvider().setLocale(QStringLiteral("en")));
}

} // namespace
} // namespace tv
