// The studio's "Printers & Presets" tab inside the real studio screen: the printers a scan finds,
// the one-tap auto-detect, the test print and its fall-back to the preview, the mobile settings
// and the hardware presets.
#include "studio_screen_fixture.h"

#include "features/printer/models/printer_hardware_preset.h"
#include "features/printer/services/printer_discovery.h"
#include "features/printer/state/printer_studio_notifier.h"
#include "features/printer_studio/screens/printer_studio_screen.h"
#include "features/printer_studio/services/studio_sample_receipt.h"
#include "features/printer_studio/widgets/studio_choice_tile.h"
#include "features/printer_studio/widgets/studio_printer_session.h"
#include "features/printer_studio/widgets/studio_printers_tab.h"
#include "features/printer_studio/widgets/studio_switch_row.h"
#include "features/printer_studio/widgets/studio_wrap_button.h"

#include "core/documents/report_theme.h"
#include "core/services/business_service.h"
#include "core/services/entity_media_service.h"
#include "features/business/services/business_logo_storage.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/toggle_switch.h"
#include "support/fake_clock.h"
#include "support/test_paths.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QDialog>
#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <functional>

namespace tv::test {
namespace {

const QString kNoPrinterStatus = QStringLiteral("System Print Dialog active (any printer supported)");

// The fake print service, which also remembers whether each direct job asked for the driver's own
// page settings, and can refuse jobs as a printer out of paper does.
class RecordingPrinting : public FakePrinting {
public:
    QList<bool> driverSettings;
    QString refuseWith;
    QCoro::Task<PlatformStatus> printPdf(QByteArray pdf, QString printerName, QString jobName, bool usePrinterSettings) override
    {
        driverSettings.append(usePrinterSettings);
        if (!refuseWith.isEmpty())
            co_return PlatformStatus::failure(refuseWith);
        auto sent = FakePrinting::printPdf(std::move(pdf), std::move(printerName), std::move(jobName), usePrinterSettings);
        co_return co_await sent;
    }
};

template <typename T = QDialog>
T* visibleDialog(const char* name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* d = qobject_cast<T*>(w); d && d->isVisible() && d->objectName() == QLatin1String(name))
            return d;
    return nullptr;
}

QDialog* previewShown()
{
    return visibleDialog("pdfPreviewDialog");
}

QDialog* guideShown()
{
    return visibleDialog("universalPrinterGuideSheet");
}

class StudioPrintersTabTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        setReportFontDirectory(binDir() + QStringLiteral("/data/fonts"));
        PluginRegistry::instance().registerPlugin(QLatin1String(plugin_names::printing), new RecordingPrinting);
        signIn(owner());
    }
    void TearDown() override
    {
        closeOverlays();
        host.reset();
        settle();
        ScreenTest::TearDown();
    }

    static RecordingPrinting& printing()
    {
        return *static_cast<RecordingPrinting*>(PluginRegistry::instance().get<FakePrinting>(QLatin1String(plugin_names::printing)));
    }
    static PrinterStudioSettingsModel profile() { return printerStudioProvider().state(); }
    static void closeOverlays()
    {
        for (int i = 0; i < 4; ++i) {
            if (QDialog* d = previewShown())
                d->reject();
            else if (QDialog* g = guideShown())
                g->reject();
            settle();
        }
    }

    // The studio as the owner opens it, once its first scan has finished.
    PrinterStudioScreen& open(int width = 1366, int height = 768)
    {
        screen = showStudioIn(host, width, height);
        EXPECT_TRUE(waitUntil([this] { return !session().isDiscovering(); })) << "the first scan ends";
        settleLayout();
        return *screen;
    }
    StudioPrintersTab& tab() const { return *screen->printersTab(); }
    StudioPrinterSession& session() const { return *screen->printerSession(); }
    QToolButton* barButton(const char* name) const { return screen->findChild<QToolButton*>(QLatin1String(name)); }

    static void choosePrinter(const QString& url)
    {
        const std::optional<QString> name = url;
        run(printerStudioProvider().selectSystemPrinter(name, name));
        settle();
    }
    // The tile of the printer listed under that URL, or null.
    StudioChoiceTile* tileOf(const QString& url) const
    {
        for (StudioChoiceTile* tile : tab().printerTiles())
            if (tile->property("printerUrl").toString() == url)
                return tile;
        return nullptr;
    }
    QStringList chosenPrinterTiles() const
    {
        QStringList chosen;
        for (StudioChoiceTile* tile : tab().printerTiles())
            if (tile->isChosen())
                chosen << tile->property("printerUrl").toString();
        return chosen;
    }
    void testPrint()
    {
        QToolButton* button = barButton("studioTestPrint");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->click();
    }
    void waitForTestPrintToEnd()
    {
        EXPECT_TRUE(waitUntil([this] { return previewShown() || !session().isTestPrinting(); }));
        settle();
    }

    std::unique_ptr<QWidget> host;
    PrinterStudioScreen* screen = nullptr;
};

// Nothing installed: the tab offers the system dialog, marks it, lists no tile; the test print
// shows the preview and auto-detect opens the guide instead of choosing anything.
TEST_F(StudioPrintersTabTest, WithNoPrinterTheSystemDialogIsTheRoute)
{
    printing().printers.clear();
    open();
    EXPECT_EQ(tab().statusText(), kNoPrinterStatus);
    EXPECT_TRUE(tab().printerTiles().isEmpty());
    EXPECT_TRUE(tab().systemDialogTile()->isChosen());
    EXPECT_TRUE(tab().systemDialogTile()->checkMark()->isVisible());

    testPrint();
    ASSERT_TRUE(waitUntil([] { return previewShown() != nullptr; })) << "the test print opens the preview";
    EXPECT_TRUE(printing().jobs.isEmpty());
    auto* title = previewShown()->findChild<QLabel*>("previewTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text().endsWith(QStringLiteral("Printer Studio Test (39 Items)"))) << title->text().toStdString();
    EXPECT_TRUE(session().isTestPrinting()) << "busy while the preview is open";
    EXPECT_FALSE(barButton("studioPdfPreview")->isEnabled());
    EXPECT_FALSE(tab().systemDialogPrintButton()->isEnabled());
    closeOverlays();
    ASSERT_TRUE(waitUntil([this] { return !session().isTestPrinting(); }));
    EXPECT_TRUE(barButton("studioTestPrint")->isEnabled());
    EXPECT_TRUE(tab().systemDialogPrintButton()->isEnabled());

    SnackBar::clearLast();
    tab().autoDetectButton()->click();
    ASSERT_TRUE(waitUntil([] { return guideShown() != nullptr; })) << "auto-detect opens the guide";
    EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "no message";
    EXPECT_FALSE(profile().preferredPrinterUrl.has_value());
}

// A printer chosen earlier that this scan does not list: nothing is marked, not even the dialog
// tile, and the test print goes to the preview, not to a printer.
TEST_F(StudioPrintersTabTest, AChosenPrinterThatIsNotListedMarksNothing)
{
    printing().printers = {QStringLiteral("Office A4")};
    choosePrinter(QStringLiteral("XP-80C (unplugged)"));
    open();
    ASSERT_EQ(tab().printerTiles().size(), 1);
    EXPECT_TRUE(chosenPrinterTiles().isEmpty());
    EXPECT_FALSE(tab().systemDialogTile()->isChosen());
    EXPECT_EQ(tab().statusText(), QStringLiteral("Detected 1 printer(s) on this device"));

    testPrint();
    ASSERT_TRUE(waitUntil([] { return previewShown() != nullptr; }));
    EXPECT_TRUE(printing().jobs.isEmpty());
    EXPECT_TRUE(printing().driverSettings.isEmpty()) << "nothing was sent to a printer";
}

// Tapping a tile chooses that printer by its URL; tapping the dialog tile chooses none again.
TEST_F(StudioPrintersTabTest, TilesChooseThePrinterAndTheDialogTileClearsIt)
{
    printing().printers = {QStringLiteral("POS-80"), QStringLiteral("Office A4")};
    open();
    ASSERT_EQ(tab().printerTiles().size(), 2);
    EXPECT_TRUE(tab().systemDialogTile()->isChosen());
    StudioChoiceTile* office = tileOf(QStringLiteral("Office A4"));
    ASSERT_NE(office, nullptr);
    QTest::mouseClick(office, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return profile().preferredPrinterUrl == QStringLiteral("Office A4"); }));
    settle();
    EXPECT_EQ(profile().preferredPrinterName, QStringLiteral("Office A4"));
    EXPECT_EQ(chosenPrinterTiles(), QStringList{QStringLiteral("Office A4")});
    EXPECT_FALSE(tab().systemDialogTile()->isChosen());
    EXPECT_EQ(barButton("studioTestPrint")->text(), QStringLiteral("Test Print"));

    QTest::mouseClick(tab().systemDialogTile(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !profile().preferredPrinterUrl.has_value(); }));
    settle();
    EXPECT_FALSE(profile().preferredPrinterName.has_value());
    EXPECT_TRUE(chosenPrinterTiles().isEmpty());
    EXPECT_TRUE(tab().systemDialogTile()->isChosen());
}

// What each tile says a printer is, and which it marks as the system's default.
TEST_F(StudioPrintersTabTest, TileSubtitlesNameTheClassAndTheDefault)
{
    // The fake service's default is its first printer.
    printing().printers = {QStringLiteral("Microsoft Print to PDF"), QStringLiteral("EPSON TM-T82 Receipt"), QStringLiteral("Canon iR2520"),
                           QStringLiteral("Send To OneNote XPS"), QStringLiteral("Black Copier 5800")};
    open();
    const struct {
        const char* name;
        const char* subtitle;
        IconKind icon;
    } expected[] = {
        {"Microsoft Print to PDF", "Virtual PDF · System Default", IconKind::printer},
        {"EPSON TM-T82 Receipt", "Thermal POS", IconKind::receipt},
        {"Canon iR2520", "Laser / Inkjet / Office", IconKind::printer},
        {"Send To OneNote XPS", "Virtual PDF", IconKind::printer},
        // A size marker in the name makes a receipt printer of the label, as the rule says.
        {"Black Copier 5800", "Thermal POS", IconKind::receipt},
    };
    ASSERT_EQ(tab().printerTiles().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        StudioChoiceTile* tile = tab().printerTiles()[qsizetype(i)];
        EXPECT_EQ(tile->title(), QString::fromUtf8(expected[i].name)) << "in the order the service gave";
        EXPECT_EQ(tile->subtitle(), QString::fromUtf8(expected[i].subtitle));
        EXPECT_EQ(tile->iconKind(), expected[i].icon);
    }
    EXPECT_EQ(tab().statusText(), QStringLiteral("Detected 5 printer(s) on this device"));
}

// Auto-detect picks the first receipt printer (else the first printer), stores it, applies the
// preset its name asks for and says so.
TEST_F(StudioPrintersTabTest, AutoDetectChoosesAPrinterAndAppliesItsPreset)
{
    const struct {
        const char* what;
        QStringList printers;
        const char* chosen;
        const char* preset;
    } cases[] = {
        {"only an office printer", {"Office A4"}, "Office A4", "thermal_80_head72"},
        {"a 58 mm receipt printer", {"POS-58"}, "POS-58", "thermal_58_safe"},
        {"the receipt printer after an office one", {"Canon iR2520", "XP-80C"}, "XP-80C", "thermal_80_head72"},
        {"the first of two receipt printers", {"Office A4", "Rongta 72mm", "POS-58"}, "Rongta 72mm", "thermal_72"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(printerStudioProvider().resetToSafeDefaults());
        choosePrinter(QStringLiteral("Old Printer"));
        printing().printers = c.printers;
        open();
        SnackBar::clearLast();
        QTest::mouseClick(tab().autoDetectButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
        const QString chosen = QString::fromUtf8(c.chosen);
        const QString preset = QString::fromUtf8(c.preset);
        EXPECT_EQ(SnackBar::lastText(), QStringLiteral("Auto-detected \"%1\" and applied \"%2\" zero-cut profile!").arg(chosen, preset));
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
        EXPECT_EQ(profile().preferredPrinterUrl, chosen);
        EXPECT_EQ(profile().preferredPrinterName, chosen);
        EXPECT_EQ(profile().activePresetId, preset);
        EXPECT_EQ(profile().paperWidthMm, PrinterHardwarePreset::byId(preset).paperWidthMm);
        settle();
        EXPECT_EQ(chosenPrinterTiles(), QStringList{chosen});
        EXPECT_FALSE(guideShown());
        host.reset();
        settle();
    }
}

// While a scan runs, the tab's ways to start another are off; they come back when it ends.
TEST_F(StudioPrintersTabTest, ScanAndAutoDetectWaitForTheRunningScan)
{
    open();
    // The listing's time limit passes only when the test says: a busy machine may take its time.
    FakeClock clock;
    printing().holdListings();
    QTest::mouseClick(tab().scanButton(), Qt::LeftButton);
    EXPECT_TRUE(session().isDiscovering());
    EXPECT_FALSE(tab().scanButton()->isEnabled());
    EXPECT_FALSE(tab().autoDetectButton()->isEnabled());
    printing().releaseListings();
    ASSERT_TRUE(waitUntil([this] { return !session().isDiscovering(); }));
    EXPECT_TRUE(tab().scanButton()->isEnabled());
    EXPECT_TRUE(tab().autoDetectButton()->isEnabled());
    EXPECT_EQ(tab().printerTiles().size(), 2);
}

// The direct test print: to the chosen printer with the job's name and the driver switch as set,
// a green message on success; a refusal, a failure or a printer gone leads to the preview and
// no message at all.
TEST_F(StudioPrintersTabTest, TheDirectTestPrintReachesThePrinterOrFallsBackToThePreview)
{
    const struct {
        const char* what;
        const char* refuseWith;
        bool driverSettings;
        bool printed;
    } cases[] = {
        {"the printer takes the job", "", false, true},
        {"with the driver's page settings", "", true, true},
        {"the printer refuses it", "paper out", false, false},
    };
    printing().printers = {QStringLiteral("POS-80"), QStringLiteral("Office A4")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrinterStudioSettingsModel p = profile();
        p.usePrinterDriverSettings = c.driverSettings;
        p.previewProductCount = 12;
        run(printerStudioProvider().saveSettings(p));
        choosePrinter(QStringLiteral("POS-80"));
        printing().refuseWith = QString::fromUtf8(c.refuseWith);
        printing().jobs.clear();
        printing().driverSettings.clear();
        open();
        SnackBar::clearLast();
        testPrint();
        waitForTestPrintToEnd();
        ASSERT_EQ(printing().driverSettings, QList<bool>{c.driverSettings}) << "one job went to the printer";
        if (c.printed) {
            ASSERT_EQ(printing().jobs.size(), 1);
            EXPECT_EQ(printing().jobs[0].printer, QStringLiteral("POS-80"));
            EXPECT_EQ(printing().jobs[0].jobName, QStringLiteral("PrinterStudio_Test_12"));
            EXPECT_TRUE(printing().jobs[0].pdf.startsWith("%PDF"));
            EXPECT_EQ(SnackBar::lastText(), QStringLiteral("Test bill (12 items) sent to POS-80"));
            EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
            EXPECT_FALSE(previewShown());
        } else {
            EXPECT_TRUE(printing().jobs.isEmpty());
            EXPECT_NE(previewShown(), nullptr) << "the same receipt in the preview";
            EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "no success, no error text";
        }
        closeOverlays();
        ASSERT_TRUE(waitUntil([this] { return !session().isTestPrinting(); }));
        host.reset();
        settle();
    }
}

// The dialog button hands the same receipt to the system dialog, named by the paper.
TEST_F(StudioPrintersTabTest, PrintViaSystemDialogOpensTheDialogOnTheProfilesPage)
{
    open();
    printing().jobs.clear();
    QTest::mouseClick(tab().systemDialogPrintButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !printing().jobs.isEmpty(); }));
    const FakePrinting::Job& job = printing().jobs[0];
    EXPECT_TRUE(job.printer.isEmpty()) << "through the dialog";
    EXPECT_EQ(job.jobName, QStringLiteral("PrinterStudio_Test_80mm"));
    EXPECT_TRUE(job.pdf.startsWith("%PDF"));
    ASSERT_TRUE(job.page.has_value());
    EXPECT_NEAR(job.page->sizePt.width(), 80 * PdfPageFormat::kPtPerMm, 0.5);
    EXPECT_NEAR(job.page->marginsPt.left(), profile().leftMarginMm * PdfPageFormat::kPtPerMm, 0.5);
    EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "its outcome is not reported";
}

// The switch for the driver's own margins: what it stores and what it says under it.
TEST_F(StudioPrintersTabTest, TheDriverSwitchStoresItsValueAndExplainsIt)
{
    open();
    StudioSwitchRow* row = tab().driverSettingsSwitch();
    EXPECT_FALSE(row->isChecked());
    EXPECT_TRUE(row->subtitleLabel()->text().startsWith(QStringLiteral("OFF (Recommended for Thermal)")));
    QTest::mouseClick(row->toggle(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return profile().usePrinterDriverSettings; }));
    settle();
    EXPECT_TRUE(row->isChecked());
    EXPECT_EQ(row->subtitleLabel()->text(), QStringLiteral("ON: Windows/OS driver controls paper form. Turn OFF if right/left edges clip."));
}

// The route drop-down shows the Bluetooth share only for exactly that stored value.
TEST_F(StudioPrintersTabTest, TheRouteShowsBluetoothShareOnlyForExactlyThatValue)
{
    open();
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"system_dialog", "system_dialog"}, {"bluetooth_share", "bluetooth_share"}, {"Bluetooth_Share", "system_dialog"},
                 {"", "system_dialog"},                {"rawbt", "system_dialog"},           {" bluetooth_share", "system_dialog"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PrinterStudioSettingsModel p = profile();
        p.mobileConnectionMode = QString::fromUtf8(c.stored);
        tab().setProfile(p);
        EXPECT_EQ(tab().routeBox()->currentData().toString(), QString::fromUtf8(c.shown));
    }
    QComboBox* route = tab().routeBox();
    tab().setProfile(profile());
    EXPECT_EQ(route->currentText(), QStringLiteral("OS Print Service (RawBT / MHT / Wi-Fi / AirPrint)"));
    route->setFocus();
    QTest::keyClick(route, Qt::Key_Down);
    ASSERT_TRUE(waitUntil([] { return profile().mobileConnectionMode == QStringLiteral("bluetooth_share"); }));
    settle();
    EXPECT_EQ(route->currentText(), QStringLiteral("1-Tap Bluetooth App Share (RawBT / MLabel)"));
}

// The label is stored trimmed as it is typed; filling it from the profile is no edit.
TEST_F(StudioPrintersTabTest, TheBluetoothLabelIsStoredTrimmed)
{
    open();
    LabeledField* field = tab().bluetoothLabelField();
    EXPECT_EQ(field->params().hint, QStringLiteral("Optional reminder shown on POS Bill Preview"));
    EXPECT_TRUE(field->label()->text().contains(QStringLiteral("MHT-P80")));
    QTest::keyClicks(field->lineEdit(), QStringLiteral("  MHT-P80  "));
    ASSERT_TRUE(waitUntil([] { return profile().bluetoothDeviceName == QStringLiteral("MHT-P80"); }));
    EXPECT_EQ(field->text(), QStringLiteral("  MHT-P80  ")) << "the field keeps what was typed";
    run(printerStudioProvider().flush());

    QSignalSpy edits(&tab(), &StudioPrintersTab::edited);
    PrinterStudioSettingsModel other = profile();
    other.bluetoothDeviceName = QStringLiteral("Xprinter XP-P300");
    tab().fillBluetoothLabel(other);
    EXPECT_EQ(field->text(), QStringLiteral("Xprinter XP-P300"));
    EXPECT_EQ(edits.count(), 0) << "filling reports nothing";
    EXPECT_EQ(profile().bluetoothDeviceName, QStringLiteral("MHT-P80"));
}

// Every preset card applies its preset: the profile takes its id, paper width and roll mode, and
// that card alone is highlighted.
TEST_F(StudioPrintersTabTest, EachPresetCardAppliesItsPreset)
{
    open();
    const QList<StudioChoiceTile*>& cards = tab().presetCards();
    ASSERT_EQ(cards.size(), printerHardwarePresets().size());
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const PrinterHardwarePreset& preset = printerHardwarePresets()[i];
        SCOPED_TRACE(preset.id.toStdString());
        StudioChoiceTile* card = cards[i];
        EXPECT_EQ(card->property("presetId").toString(), preset.id);
        EXPECT_EQ(card->title(), preset.name);
        EXPECT_EQ(card->iconKind(), preset.isContinuousRoll ? IconKind::receipt : IconKind::printer);
        tab().ensureWidgetVisible(card);
        SnackBar::clearLast();
        QTest::mouseClick(card, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return profile().activePresetId == preset.id; }));
        settle();
        EXPECT_EQ(profile().paperWidthMm, preset.paperWidthMm);
        EXPECT_EQ(profile().isContinuousRoll, preset.isContinuousRoll);
        EXPECT_EQ(profile().paperSizeKey, preset.paperSizeKey);
        for (StudioChoiceTile* other : cards)
            EXPECT_EQ(other->isChosen(), other == card) << other->property("presetId").toString().toStdString();
        EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "no message";
    }
}

// The guide applies a preset through the studio: stored, the exact preview made again and said.
TEST_F(StudioPrintersTabTest, ThePresetTheGuideAppliesIsStoredAndConfirmed)
{
    printing().printers = {QStringLiteral("POS-58 Bluetooth")};
    open();
    QSignalSpy applied(&session(), &StudioPrinterSession::presetApplied);
    QTest::mouseClick(tab().guideButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return guideShown() != nullptr; }));
    auto* apply = guideShown()->findChild<KitButton*>("guideApplyPreset");
    ASSERT_NE(apply, nullptr);
    ASSERT_TRUE(apply->isVisible()) << "the guide recommends a preset for the listed printer";
    apply->click();
    ASSERT_TRUE(waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(profile().activePresetId, QStringLiteral("thermal_58_safe"));
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("Applied thermal_58_safe preset cleanly."));
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
}

// The test receipt takes the business logo when the studio's sample has none, and leaves it out
// once the logo was cleared on this device.
TEST_F(StudioPrintersTabTest, TheTestReceiptPrintsTheBusinessLogoUnlessItWasCleared)
{
    const QString shop = QStringLiteral("b0000000-0000-4000-8000-0000000000a1");
    QImage logo(64, 64, QImage::Format_RGB32);
    logo.fill(QColor(0x0E, 0xA5, 0xE9));
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    logo.save(&out, "PNG");
    Business business;
    business.id = shop;
    business.ownerId = *owner().id;
    business.name = QStringLiteral("Bismillah Store");
    business.logoUrl = media_paths::dataUri(QStringLiteral("image/png"), png);
    fakeSecureStorage().values.insert(BusinessNotifier::kCacheKey + u'_' + *owner().id,
                                      QString::fromUtf8(QJsonDocument(QJsonArray{business.toJson()}).toJson(QJsonDocument::Compact)));
    signIn(owner());
    run(BusinessService::instance().setActiveBusinessId(shop));
    ASSERT_TRUE(waitUntil([] { return businessProvider().state().activeBusiness().has_value(); }));

    QWidget host;
    StudioPrinterSession session(&host, [](const PrinterStudioSettingsModel& p) {
        return buildStudioSampleReceipt(p, StudioSampleShop::current(), std::nullopt);
    });
    const auto pictures = [&session] {
        const QByteArray pdf = run(session.buildTestPdf(printerStudioProvider().state()));
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        return pdf.count("/Subtype /Image");
    };
    const qsizetype withLogo = pictures();
    run(BusinessLogoStorage::instance().clearLogo(shop));
    const qsizetype cleared = pictures();
    EXPECT_EQ(withLogo, cleared + 1) << "the shop's logo is the one picture more";
}

// A print service that answers late or not at all never keeps the tab waiting past 3 seconds.
TEST_F(StudioPrintersTabTest, AListingPastTheLimitOrFailingLeavesAnEmptyList)
{
    // Only the limit's time is faked; the clock is back before it goes.
    struct FakeTime {
        FakeClock clock;
        FakeTime() { Clock::setInstance(&clock); }
        ~FakeTime() { Clock::setInstance(nullptr); }
    } time;
    FakeClock& clock = time.clock;
    QWidget host;
    StudioPrinterSession session(&host, [](const PrinterStudioSettingsModel& p) {
        return buildStudioSampleReceipt(p, StudioSampleShop{}, std::nullopt);
    });
    StudioPrintersTab tab(&session, &host);
    const struct {
        const char* what;
        bool answersLate;
        bool fails;
        std::chrono::milliseconds advance;
        int listed;
    } cases[] = {
        {"an answer within the limit", false, false, std::chrono::milliseconds(2999), 2},
        {"an answer past the limit", true, false, std::chrono::milliseconds(3001), 0},
        {"a listing that fails", false, true, std::chrono::milliseconds(0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        printing().holdListings();
        printing().listFails = c.fails;
        startDetached(session.discoverPrinters());
        EXPECT_TRUE(session.isDiscovering());
        clock.advance(c.advance);
        // Only the time given has passed: the service is still busy with its answer.
        if (!c.answersLate)
            printing().releaseListings();
        ASSERT_TRUE(waitUntil([&] { return !session.isDiscovering(); }));
        EXPECT_EQ(session.detectedPrinters().size(), c.listed);
        EXPECT_EQ(tab.printerTiles().size(), c.listed);
        if (c.listed == 0) {
            EXPECT_EQ(tab.statusText(), kNoPrinterStatus);
        }
        // The late answer, once it comes, changes nothing.
        printing().releaseListings();
        ASSERT_TRUE(waitForPrinterListings(std::chrono::seconds(30)));
        settle();
        EXPECT_EQ(session.detectedPrinters().size(), c.listed);
    }
    printing().listFails = false;
}

// Closing the studio while a test print is being prepared leaves nothing behind that touches it.
TEST_F(StudioPrintersTabTest, ClosingTheStudioDuringATestPrintIsSafe)
{
    printing().printers = {QStringLiteral("POS-80")};
    choosePrinter(QStringLiteral("POS-80"));
    open();
    testPrint();
    EXPECT_TRUE(session().isTestPrinting());
    host.reset();
    screen = nullptr;
    SnackBar::clearLast();
    QTest::qWait(300);
    settle();
    EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "no message for a studio that is gone";
    EXPECT_EQ(previewShown(), nullptr);
}

// The tab in the real studio at a phone's and a desktop's width, in English and in Urdu: at the
// top with the printers, and scrolled down to the presets.
TEST_F(StudioPrintersTabTest, Pictures)
{
    printing().printers = {QStringLiteral("POS-80"), QStringLiteral("Microsoft Print to PDF"), QStringLiteral("Canon iR2520 Office")};
    choosePrinter(QStringLiteral("POS-80"));
    const auto build = [] {
        chooseLanguage(qApp->layoutDirection() == Qt::RightToLeft ? QStringLiteral("ur") : QStringLiteral("en"));
        return static_cast<QWidget*>(new PrinterStudioScreen);
    };
    const auto ready = [](QWidget& shown) -> PrinterStudioScreen* {
        auto* studio = qobject_cast<PrinterStudioScreen*>(&shown);
        EXPECT_NE(studio, nullptr);
        if (!studio)
            return nullptr;
        EXPECT_TRUE(waitUntil([studio] { return !studio->printerSession()->isDiscovering(); }));
        settleLayout();
        StudioPrintersTab* tab = studio->printersTab();
        EXPECT_TRUE(tab->isVisible());
        EXPECT_EQ(tab->printerTiles().size(), 3);
        EXPECT_LE(tab->widget()->width(), tab->viewport()->width()) << "nothing scrolls sideways";
        return studio;
    };
    // The studio's own app bar carries five actions, more than a phone's width holds with their
    // names; it is the screen's to lay out, not this tab's.
    // The preview's zoom controls close a wrapping row of badges whose Urdu texts measure a few
    // pixels apart in either direction, so they may end one line or start the next.
    static constexpr LayoutAllowance kAppBar[] = {{"studioGuide", "cut"},    {"studioPdfPreview", "cut"}, {"studioTestPrint", "cut"},
                                                  {"studioTitle", "cut"},    {"studioSubtitle", "cut"},   {"studioZoomControls", "mirror"}};
    const struct {
        const char* name;
        std::function<QWidget*(StudioPrintersTab&)> inSight; // scrolled into view; null: the top
    } views[] = {
        {"printer_studio_printers", nullptr},
        {"printer_studio_mobile", [](StudioPrintersTab& t) -> QWidget* { return t.bluetoothLinksButton(); }},
        {"printer_studio_presets", [](StudioPrintersTab& t) -> QWidget* { return t.presetCards().last(); }},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.name);
        renderLooks(
            QString::fromUtf8(view.name), build,
            [ready, &view](QWidget& shown) -> QWidget* {
                PrinterStudioScreen* studio = ready(shown);
                if (!studio)
                    return nullptr;
                StudioPrintersTab* tab = studio->printersTab();
                if (!view.inSight) {
                    for (QWidget* w : std::initializer_list<QWidget*>{tab->statusLabel(), tab->scanButton(), tab->autoDetectButton(), tab->guideButton()})
                        EXPECT_FALSE(w->visibleRegion().isEmpty()) << w->objectName().toStdString() << " in sight";
                    return nullptr;
                }
                QWidget* target = view.inSight(*tab);
                tab->ensureWidgetVisible(target, 0, 0);
                settleLayout();
                EXPECT_EQ(target->visibleRegion().boundingRect().size(), target->size()) << target->objectName().toStdString() << " wholly in sight";
                return nullptr;
            },
            kWindowLooks, kAppBar);
    }
    chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv::test
