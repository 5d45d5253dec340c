// The printer studio's "Receipt Content" tab: the one field each switch and slider writes, which
// rows each switch shows or hides, the notes written as typed (and stored trimmed by the save),
// the logo card for a loaded, missing and cleared logo, and an upload with each of its endings.
#include "studio_tab_fixture.h"

#include "features/printer_studio/screens/printer_studio_screen.h"
#include "features/printer_studio/services/studio_logo.h"
#include "features/printer_studio/widgets/studio_content_tab.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/entity_media_service.h"
#include "core/utils/notice_log.h"
#include "features/business/services/business_logo_storage.h"
#include "features/printer/state/printer_studio_notifier.h"

#include <QCoro/QCoroTimer>
#include <QtCore/QFile>
#include <QtWidgets/QPlainTextEdit>

#include <stdexcept>

namespace tv::test {
namespace {

using Model = PrinterStudioSettingsModel;
using namespace std::chrono_literals;

// A file dialog that stays open until the test lets it answer.
class HeldFileSelector : public FakeFileSelector {
public:
    QString answer;
    bool released = false;
    QCoro::Task<QString> openFile(QString, QStringList) override
    {
        while (!released)
            co_await QCoro::sleepFor(5ms);
        co_return answer;
    }
};

// A file dialog that fails the way a broken platform dialog does.
class BrokenFileSelector : public FakeFileSelector {
public:
    QCoro::Task<QString> openFile(QString, QStringList) override
    {
        throw std::runtime_error("the portal's file chooser went away");
        co_return QString();
    }
};

class ContentTabTest : public StudioTabTest {
protected:
    void TearDown() override
    {
        m_tab.reset();
        m_logo.reset();
        StudioTabTest::TearDown();
    }
    StudioContentTab& open(const Model& profile = Model::defaults(QStringLiteral("b0")))
    {
        if (!m_logo)
            m_logo = std::make_unique<StudioLogo>();
        return showTab<StudioContentTab>(profile, m_logo.get());
    }
    void signInWithBusiness(std::optional<QString> logoUrl = std::nullopt)
    {
        cacheBusinesses({"Madina Store"});
        signIn(owner());
        ASSERT_TRUE(waitUntil([] { return businessProvider().state().activeBusiness().has_value(); }));
        if (logoUrl) {
            BusinessState state = businessProvider().state();
            state.businesses.first().logoUrl = logoUrl;
            businessProvider().setState(state);
        }
    }
    QString cardText(const char* name) const { return m_tab->findChild<QLabel*>(name)->text(); }
    KitButton* logoButton() const { return m_tab->findChild<KitButton*>("studioLogoUpload"); }

    std::unique_ptr<StudioLogo> m_logo;
};

TEST_F(ContentTabTest, EverySwitchWritesItsOwnField)
{
    struct Case {
        const char* name;
        const char* title;
        bool Model::*field;
    };
    const Case cases[] = {
        {"studioShowLogo", "Show Business Logo", &Model::showLogo},
        {"studioLogoBoost", "Thermal Logo Contrast Boost (Recommended)", &Model::logoThermalBoost},
        {"studioHighContrast", "Jet-Black Thermal Ink Contrast Mode", &Model::thermalHighContrast},
        {"studioShowAddress", "Show Store Address", &Model::showAddress},
        {"studioShowPhone", "Show Store Phone", &Model::showPhone},
        {"studioShowCustomer", "Show Customer Name & Mobile", &Model::showCustomer},
        {"studioShowCashierName", "Show Cashier Name on Slip", &Model::showCashierName},
        {"studioShowCashierSlot", "Show Cashier Shift Time Slot", &Model::showCashierSlot},
        {"studioShowTotalItems", "Show Total Items & Total Qty Summary", &Model::showTotalItemsCount},
        {"studioShowDiscount", "Show Discount Row", &Model::showDiscount},
        {"studioShowTax", "Show Tax Row", &Model::showTax},
        {"studioShowOtherCharges", "Show Other Charges Row", &Model::showOtherCharges},
        {"studioShowReceivedChange", "Show Received & Change Rows", &Model::showReceivedChange},
        {"studioShowPaymentMethod", "Show Payment Method", &Model::showPaymentMethod},
        {"studioShowBarcode", "Print Scannable Bill Barcode", &Model::showBarcode},
        {"studioShowBarcodeDigits", "Show Barcode Digits Under Bars", &Model::showBarcodeDigits},
        {"studioShowQrCode", "Show FBR QR Code", &Model::showQrCode},
        {"studioShowUniqueQr", "Print Unique Shop & Return Slip QR", &Model::showUniqueReceiptQr},
        {"studioShowPoweredBy", "Show Powered by Talvoro", &Model::showPoweredBy},
        {"studioShowPoweredByLogo", "Show Talvoro Mini Logo", &Model::showPoweredByLogo},
    };
    auto& tab = open();
    // In the table's order, top to bottom.
    int above = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Model start = Model::defaults(QStringLiteral("b0"));
        tab.setProfile(start);
        StudioEdits edits(tab);
        EXPECT_EQ(switchRow(c.name)->titleLabel()->text(), c.title);
        EXPECT_TRUE(switchRow(c.name)->isChecked());
        const int y = switchRow(c.name)->mapTo(&tab, QPoint()).y();
        EXPECT_GT(y, above);
        above = y;
        tap(c.name);
        ASSERT_EQ(edits.size(), 1u);
        Model expected = start;
        expected.*c.field = false;
        EXPECT_TRUE(edits.last() == expected) << "a copy with the one field changed";
        QObject::disconnect(&tab, &StudioContentTab::edited, &tab, nullptr);
    }
}

TEST_F(ContentTabTest, EverySliderWritesItsOwnFieldAndReadsItsChip)
{
    struct Case {
        const char* name;
        double Model::*field;
        const char* chip;
        double plus;
        StepperSliderRow::Range range;
    };
    const Case cases[] = {
        {"studioLogoSize", &Model::logoSizePt, "30 pt", 32, {18, 64, 23, 2}},
        {"studioBarcodeWidth", &Model::barcodeWidthPt, "115 pt", 120, {70, 200, 26, 5}},
        {"studioBarcodeHeight", &Model::barcodeHeightPt, "26 pt", 27, {16, 55, 39, 1}},
        {"studioBarcodeDigitsSize", &Model::barcodeTextSizePt, "8.5 pt", 9, {6, 13, 14, 0.5}},
        {"studioPoweredByTextSize", &Model::poweredByFontSizePt, "8.0 pt", 8.5, {6.5, 12, 11, 0.5}},
        {"studioPoweredByLogoSize", &Model::poweredByLogoSizePt, "13 pt", 14, {8, 24, 16, 1}},
    };
    const Model start = Model::defaults(QStringLiteral("b0"));
    auto& tab = open(start);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StudioEdits edits(tab);
        EXPECT_EQ(chip(c.name), c.chip);
        const StepperSliderRow::Range r = row(c.name)->range();
        EXPECT_EQ(r.minimum, c.range.minimum);
        EXPECT_EQ(r.maximum, c.range.maximum);
        EXPECT_EQ(r.divisions, c.range.divisions);
        EXPECT_EQ(r.step, c.range.step);
        plus(c.name);
        drag(c.name, c.range.divisions);
        ASSERT_EQ(edits.size(), 2u);
        Model expected = start;
        expected.*c.field = c.plus;
        EXPECT_TRUE(edits.all[0] == expected);
        EXPECT_EQ(edits.all[1].*c.field, c.range.maximum) << "the slider's last division";
        QObject::disconnect(&tab, &StudioContentTab::edited, &tab, nullptr);
    }
}

TEST_F(ContentTabTest, EachSwitchShowsOnlyTheRowsThatBelongToIt)
{
    const char* const dependents[] = {"studioLogoCard",        "studioLogoSize",          "studioLogoBoost",         "studioBarcodeWidth",
                                      "studioBarcodeHeight",   "studioShowBarcodeDigits", "studioBarcodeDigitsSize", "studioShowPoweredByLogo",
                                      "studioPoweredByTextSize", "studioPoweredByLogoSize"};
    struct Case {
        const char* off;
        QStringList hidden;
    };
    const Case cases[] = {
        {"studioShowLogo", {"studioLogoCard", "studioLogoSize", "studioLogoBoost"}},
        {"studioShowBarcode", {"studioBarcodeWidth", "studioBarcodeHeight", "studioShowBarcodeDigits", "studioBarcodeDigitsSize"}},
        {"studioShowBarcodeDigits", {"studioBarcodeDigitsSize"}},
        {"studioShowPoweredBy", {"studioShowPoweredByLogo", "studioPoweredByTextSize", "studioPoweredByLogoSize"}},
        {"studioShowPoweredByLogo", {"studioPoweredByLogoSize"}},
    };
    Model start = Model::defaults(QStringLiteral("b0"));
    start.logoSizePt = 44;
    start.barcodeTextSizePt = 10.5;
    start.poweredByLogoSizePt = 20;
    auto& tab = open(start);
    for (const char* d : dependents)
        EXPECT_TRUE(shown(d)) << d << " with everything on";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off);
        tab.setProfile(start);
        StudioEdits edits(tab);
        tap(c.off);
        ASSERT_EQ(edits.size(), 1u);
        tab.setProfile(edits.last());
        for (const char* d : dependents)
            EXPECT_EQ(shown(d), !c.hidden.contains(QLatin1String(d))) << d;
        EXPECT_EQ(edits.last().logoSizePt, 44) << "hidden values stay stored";
        EXPECT_EQ(edits.last().barcodeTextSizePt, 10.5);
        EXPECT_EQ(edits.last().poweredByLogoSizePt, 20);
        QObject::disconnect(&tab, &StudioContentTab::edited, &tab, nullptr);
    }
}

TEST_F(ContentTabTest, AStoredValueOutsideItsRangeShowsAtTheEndUntilTheUserMovesIt)
{
    Model p = Model::defaults(QStringLiteral("b0"));
    p.logoSizePt = 72; // the profile allows up to 72, the slider 64
    p.barcodeWidthPt = 60;
    auto& tab = open(p);
    StudioEdits edits(tab);
    EXPECT_EQ(row("studioLogoSize")->slider()->value(), 23);
    EXPECT_EQ(chip("studioLogoSize"), "72 pt");
    EXPECT_EQ(row("studioBarcodeWidth")->slider()->value(), 0);
    tab.setProfile(p);
    EXPECT_TRUE(edits.empty()) << "not written back";
    plus("studioLogoSize");
    minus("studioBarcodeWidth");
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits.all[0].logoSizePt, 64);
    EXPECT_EQ(edits.all[1].barcodeWidthPt, 70);
}

TEST_F(ContentTabTest, NotesAreWrittenAsTypedAndFilledWithoutAnEdit)
{
    auto& tab = open();
    StudioEdits edits(tab);
    EXPECT_EQ(tab.findChild<QLabel*>("studioHeaderNoteLabel")->text(), "Header / Tax / NTN Note");
    EXPECT_EQ(tab.findChild<QLabel*>("studioFooterNoteLabel")->text(), "Footer / Return Policy Message");

    Model stored = Model::defaults(QStringLiteral("b0"));
    stored.footerNote = QStringLiteral("No returns after 7 days\nExchange with receipt\nShukriya");
    tab.fillNotes(stored);
    EXPECT_TRUE(edits.empty());
    EXPECT_EQ(tab.footerNoteText(), stored.footerNote) << "a note of three lines is kept whole";
    EXPECT_EQ(tab.headerNoteText(), "");

    const QString typed = QStringLiteral("  NTN 1234567-8  ");
    tab.headerNoteField()->setFocus();
    QTest::keyClicks(tab.headerNoteField(), typed);
    ASSERT_EQ(edits.size(), size_t(typed.size())) << "every keystroke is written";
    EXPECT_EQ(edits.last().headerNote, typed) << "with its blanks";
    EXPECT_EQ(edits.last().footerNote, Model::defaults(QString()).footerNote) << "the shown profile's, not the field's";
    EXPECT_EQ(tab.headerNoteText(), typed);

    // A profile coming back does not touch what is being typed.
    tab.setProfile(Model::defaults(QStringLiteral("b0")));
    EXPECT_EQ(tab.headerNoteText(), typed);
}

TEST_F(ContentTabTest, TheSaveStoresTheNotesTrimmed)
{
    signInWithBusiness();
    auto& store = printerStudioProvider();
    run(store.loadSettings(false));
    ASSERT_FALSE(store.state().businessId.isEmpty()) << "the stored profile has arrived";
    std::unique_ptr<PrinterStudioScreen> screen(new PrinterStudioScreen);
    screen->resize(1366, 768);
    screen->selectTab(PrinterStudioScreen::Tab::content);
    screen->show();
    settleLayout();
    QPlainTextEdit* header = screen->contentTab()->headerNoteField();
    header->setFocus();
    QTest::keyClicks(header, " NTN 42 ");
    EXPECT_EQ(store.state().headerNote, " NTN 42 ") << "shown at once, as typed";

    QTest::mouseClick(screen->findChild<KitButton*>("studioSave"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "Printer Studio settings saved & active for all bills!");
    EXPECT_EQ(store.state().headerNote, "NTN 42");
    EXPECT_EQ(header->toPlainText(), " NTN 42 ") << "the field keeps what was typed";
}

TEST_F(ContentTabTest, TheLogoCardForALoadedAMissingAndAClearedLogo)
{
    EXPECT_EQ(StudioContentTab::logoLoadedTitle(51200), "Business Logo Loaded (50.0 KB)");
    EXPECT_EQ(StudioContentTab::logoLoadedTitle(1536), "Business Logo Loaded (1.5 KB)");

    // A 51,200-byte logo recorded for the business on this PC.
    QByteArray logo;
    {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(QColor(0x16, 0xA3, 0x4A));
        QBuffer buffer(&logo);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    logo.append(QByteArray(51200 - logo.size(), '\0'));
    ASSERT_EQ(logo.size(), 51200);
    const QString uri = media_paths::dataUri(QStringLiteral("image/png"), logo);
    signInWithBusiness(uri);
    run(BusinessLogoStorage::instance().cacheLogoLocally(QStringLiteral("b0"), uri));

    auto& tab = open();
    EXPECT_TRUE(shown("studioLogoCard"));
    EXPECT_EQ(cardText("studioLogoTitle"), "Business Logo Loaded (50.0 KB)");
    EXPECT_EQ(cardText("studioLogoSubtitle"), "Adjust size or upload a darker high-contrast version below.");
    EXPECT_EQ(logoButton()->text(), "Change");
    EXPECT_FALSE(tab.findChild<QLabel*>("studioLogoThumb")->pixmap().isNull());

    // Cleared by the owner while the business record still names the old address.
    run(BusinessLogoStorage::instance().clearLogo(QStringLiteral("b0")));
    ASSERT_EQ(businessProvider().state().activeBusiness()->logoUrl, uri);
    tab.setProfile(Model::defaults(QStringLiteral("b0")));
    settle();
    EXPECT_EQ(cardText("studioLogoTitle"), "No Logo Binary Found — Upload Logo");
    EXPECT_EQ(cardText("studioLogoSubtitle"), "Tap Upload to embed your business logo directly on every bill & preview.");
    EXPECT_EQ(logoButton()->text(), "Upload");
}

TEST_F(ContentTabTest, AnUploadShowsTheLogoAtOnce)
{
    signInWithBusiness();
    auto* dialog = new HeldFileSelector;
    dialog->answer = writePhoto();
    PluginRegistry::instance().registerPlugin(plugin_names::fileSelector, dialog);
    QFile file(dialog->answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray picked = file.readAll();

    auto& tab = open();
    int changes = 0;
    QObject::connect(m_logo.get(), &StudioLogo::changed, &tab, [&] { ++changes; });
    EXPECT_EQ(cardText("studioLogoTitle"), "No Logo Binary Found — Upload Logo");
    QTest::mouseClick(logoButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(logoButton()->isBusy()) << "a small spinner while the upload runs";
    EXPECT_FALSE(logoButton()->isEnabled());
    QTest::mouseClick(logoButton(), Qt::LeftButton);

    dialog->released = true;
    ASSERT_TRUE(waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    // Offline the logo is stored inline, which is still an address the other counters can read.
    EXPECT_EQ(SnackBar::lastText(), "Business logo saved and applied to live receipt!");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    EXPECT_FALSE(logoButton()->isBusy());
    EXPECT_TRUE(logoButton()->isEnabled());
    EXPECT_EQ(m_logo->heldBytes(), picked) << "the picture as picked";
    EXPECT_EQ(changes, 1) << "one change: the preview renders again once";
    EXPECT_EQ(cardText("studioLogoTitle"), StudioContentTab::logoLoadedTitle(picked.size()));
    EXPECT_EQ(logoButton()->text(), "Change");
    const std::optional<QString> stored = BusinessLogoStorage::instance().getLogo(QStringLiteral("b0"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(m_logo->lookupKey(), QStringLiteral("b0|") + *stored);
    EXPECT_EQ(businessProvider().state().activeBusiness()->logoUrl, stored) << "the business record carries it";
}

// A logo the business record could not take prints here only, and the message says so.
TEST_F(ContentTabTest, AnUploadTheBusinessRecordRefusesIsOnlyAppliedHere)
{
    signInWithBusiness();
    PluginRegistry::instance().registerPlugin(plugin_names::fileSelector, new FakeFileSelector);
    PluginRegistry::instance().get<FakeFileSelector>(plugin_names::fileSelector)->nextAnswers = {writePhoto()};
    auto& tab = open();
    fakeSecureStorage().failAll = true;
    OfflineDatabase::instance().connection().exec("DROP TABLE businesses");
    SnackBar::clearLast();
    run(tab.uploadLogo());
    settle();
    fakeSecureStorage().failAll = false;
    EXPECT_EQ(SnackBar::lastText(), "Business logo applied locally (connect internet to sync to cloud).");
    EXPECT_TRUE(m_logo->heldBytes().has_value()) << "the preview still shows it";
}

TEST_F(ContentTabTest, AnUploadThatEndsWithoutALogoSaysSoAndChangesNothing)
{
    struct Case {
        const char* what;
        std::function<void(ContentTabTest&)> arrange;
        QString snack; // empty: none
        int notices;
    };
    const QString notAPicture = writeNotAPicture();
    const Case cases[] = {
        {"the dialog cancelled", [](ContentTabTest&) {}, QString(), 0},
        {"a file that is no picture",
         [notAPicture](ContentTabTest&) {
             PluginRegistry::instance().get<FakeFileSelector>(plugin_names::fileSelector)->nextAnswers = {notAPicture};
         },
         QStringLiteral("That file is not a picture. The business logo was not saved."), 1},
        {"the dialog failing", [](ContentTabTest&) { PluginRegistry::instance().registerPlugin(plugin_names::fileSelector, new BrokenFileSelector); },
         QStringLiteral("The business logo could not be saved. Please try again."), 1},
    };
    signInWithBusiness();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PluginRegistry::instance().registerPlugin(plugin_names::fileSelector, new FakeFileSelector);
        SnackBar::clearLast();
        notice_log::clear();
        c.arrange(*this);
        auto& tab = open();
        run(tab.uploadLogo());
        settle();
        EXPECT_EQ(SnackBar::lastText(), c.snack);
        if (!c.snack.isEmpty()) {
            EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        }
        EXPECT_EQ(notice_log::withPrefix(StudioLogo::kUploadNotice).size(), c.notices);
        EXPECT_FALSE(logoButton()->isBusy());
        EXPECT_TRUE(logoButton()->isEnabled());
        EXPECT_EQ(m_logo->heldBytes(), std::nullopt);
        EXPECT_EQ(cardText("studioLogoTitle"), "No Logo Binary Found — Upload Logo");
        EXPECT_FALSE(BusinessLogoStorage::instance().getLogo(QStringLiteral("b0")).has_value()) << "nothing stored";
    }
}

} // namespace
} // namespace tv::test
