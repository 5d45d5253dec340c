/*
 * Opens the printer guide sheet over a real window, clicks its widgets as a user would and checks
 * what it shows, what it calls back and how it closes. The fixture runs the sheet from a
 * coroutine, hands it callbacks that write into a shared record, and lets a fake print service
 * answer its scans. So a test first sets what the fake reports, then opens the sheet, waits for
 * any scan to end, and only then reads labels, lists and counters. The fake service and the app's
 * locale are shared state, which teardown brings to rest before the next test. Two plain tests
 * check the language choice and the text tables without a sheet, and the last test renders
 * pictures of it.
 */
#include "core/config/build_settings.h"
#include "core/widgets/buttons.h"
#include "core/widgets/spinner.h"
#include "features/printer/services/printer_discovery.h"
#include "features/printer/widgets/universal_printer_guide_sheet.h"
#include "l10n/app_locale.h"
#include "l10n/locale_notifier.h"
#include "support/fake_clock.h"
#include "ui/features/screen_test.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

namespace tv {
// Named, not anonymous: the test sources are built in unity batches.
namespace guide_sheet_test {

using namespace std::chrono_literals;
using test::FakePrinting;
using test::run;

// What a shop's PC typically lists: an office printer, a receipt printer, a PDF writer and a
// pocket printer.
const QStringList kShopPrinters{"Canon iR2520 Office", "POS-80 Receipt", "Microsoft Print to PDF", "XP-58IIH"};

// The name doubles as the url, so entries stay distinct as long as the names differ. An empty list
// gives an empty result, which makes the sheet scan on opening.
QList<ReceiptPrinter> printersNamed(const QStringList& names)
{
    QList<ReceiptPrinter> printers;
    for (const QString& name : names)
        printers.append({.url = name, .name = name});
    return printers;
}

// A label's text as written in the table: without the mark an Urdu line starts with and the
// joiners that keep "A4/A5" on one line.
QString plain(const QLabel* label)
{
    // The text is copied first because remove() edits in place, and the label must keep its marks.
    // Both characters go wherever they stand, not only at the start. The label must not be null.
    return QString(label->text()).remove(QChar(0x200F)).remove(QChar(0x2060));
}

// Written by the callbacks from allActions() and read by the tests. The ids are kept in call
// order, so a preset applied twice shows up as a second entry.
struct Calls {
    QStringList applied;
    int scans = 0;
    int tests = 0;
    // Starts as true so that a test expecting false passes only if the callback really ran and
    // found no visible sheet.
    bool sheetShownAtTest = true;
};

// The printers and actions are taken by value because a coroutine keeps its parameters in its own
// frame, while the caller's temporaries are gone after the first suspension. The context and the
// flag are plain pointers and must outlive the task. The flag is set only once the awaited guide
// has finished, so it tells more than a hidden widget would.
QCoro::Task<> openGuide(QWidget* context, QList<ReceiptPrinter> printers, PrinterGuideActions actions, bool* closed)
{
    auto guide = showUniversalPrinterGuide(context, std::move(printers), std::move(actions));
    co_await guide;
    *closed = true;
}

class UniversalPrinterGuideSheetTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        window.resize(400, 800);
        // A child widget counts as visible only when its ancestors are shown, so without this the
        // isVisible() checks in the tests would fail.
        window.show();
    }
    void TearDown() override
    {
        // A listing still running would outlive the fake print service it reads.
        printing().releaseListings();
        // The wait comes after the release above: a scan whose listing is still held could not end
        // by itself.
        if (UniversalPrinterGuideSheet* sheet = window.findChild<UniversalPrinterGuideSheet*>())
            test::waitUntil([sheet] { return !sheet->isScanning(); });
        // Closing a sheet that a test left open lets the coroutine behind it run to its end during
        // the settle below, while the window and the flag still exist.
        for (UniversalPrinterGuideSheet* sheet : window.findChildren<UniversalPrinterGuideSheet*>())
            sheet->reject();
        test::settle();
        // Some tests switch the app to Urdu. Without this the next test would open its sheet in
        // that language and compare it with English texts.
        run(localeProvider().setLocale(QStringLiteral("en")));
        ScreenTest::TearDown();
    }
    // The service the sheet's scan lists from: a change to its fields shows in the next scan, not
    // in a sheet already filled.
    static FakePrinting& printing() { return *PluginRegistry::instance().get<FakePrinting>(plugin_names::printing); }

    // Builds the full set of callbacks. They capture the fixture, so they may be called only while
    // it lives. A test that needs fewer actions takes this set and empties some of them.
    PrinterGuideActions allActions()
    {
        return {.onScanPrinters = [this] { ++calls.scans; },
                .onApplyPresetId = [this](QString id) { calls.applied.append(id); },
                .onRunCalibrationTest = [this] {
                    // The sheet is looked up at the moment of the call, so one that is already
                    // deleted and one that is merely hidden both count as not shown.
                    QPointer<UniversalPrinterGuideSheet> sheet = window.findChild<UniversalPrinterGuideSheet*>();
                    calls.sheetShownAtTest = sheet && sheet->isVisible();
                    ++calls.tests;
                }};
    }
    // Starts the coroutine, lets the event loop settle and returns the sheet found under the
    // window, or null if there is none. Without actions given, the full set is used. An earlier
    // sheet must be closed and gone first, because findChild() could return the old one and
    // emplace() replaces the task that ran it.
    UniversalPrinterGuideSheet* open(const QStringList& printers, std::optional<PrinterGuideActions> actions = std::nullopt)
    {
        closed = false;
        task.emplace(openGuide(&window, printersNamed(printers), actions ? std::move(*actions) : allActions(), &closed));
        test::settle();
        return window.findChild<UniversalPrinterGuideSheet*>();
    }
    // Returns quickly when no scan is running, so it can be called whether or not the sheet
    // started one. The assertion leaves only this helper, not the test that called it. The settle
    // afterwards lets work queued by the end of the scan run before the labels are read.
    static void waitForScan(UniversalPrinterGuideSheet* sheet)
    {
        ASSERT_TRUE(test::waitUntil([sheet] { return !sheet->isScanning(); }));
        test::settle();
    }
    // Sends a real mouse click instead of calling the slot. A hidden or disabled button would
    // swallow it and the test would go on as if it had been pressed, so both states are checked
    // first. Deferred deletions and closing run in the settle, which means a button's sheet may be
    // gone when this returns.
    static void click(QAbstractButton* button)
    {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isVisible());
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        test::settle();
    }
    // The state after a scan, whether it succeeded, failed or timed out: the button can be pressed
    // again and is no longer busy.
    static void expectIdle(UniversalPrinterGuideSheet* sheet)
    {
        EXPECT_FALSE(sheet->isScanning());
        EXPECT_TRUE(sheet->rescanButton()->isEnabled());
        EXPECT_FALSE(sheet->rescanButton()->isBusy());
    }

    QWidget window;
    Calls calls;
    bool closed = false;
    // Declared last and so destroyed first, while the window and the flag its coroutine points to
    // are still there.
    std::optional<QCoro::Task<>> task;
};

TEST_F(UniversalPrinterGuideSheetTest, TheStatusNamesWhatWasFound)
{
    const PrinterGuideTexts& en = printerGuideTexts(PrinterGuideLang::en);
    // From the four shop printers only POS-80 and XP-58IIH are named, and the office printer and
    // the PDF writer are left out. When none is a receipt printer the wording changes: five are
    // counted, three are named, and Brother and Fax appear only in the count.
    const struct {
        const char* what;
        QStringList printers;
        QString status;
        const char* tone;
    } cases[] = {
        {"two receipt printers among others: both, in list order, no count",
         kShopPrinters,
         "Detected Thermal Printer(s): POS-80 Receipt, XP-58IIH",
         "found"},
        {"five office printers: the count and the first three",
         {"Canon iR2520", "HP LaserJet Pro M404", "Microsoft Print to PDF", "Brother HL-L2350DW", "Fax"},
         "Detected 5 printer(s): Canon iR2520, HP LaserJet Pro M404, Microsoft Print to PDF",
         "missing"},
        {"nothing reported", {}, en.noPrinter, "missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened with nothing, the sheet lists the print service's printers: none here.
        printing().printers = c.printers;
        UniversalPrinterGuideSheet* sheet = open(c.printers);
        ASSERT_TRUE(sheet);
        waitForScan(sheet);
        EXPECT_EQ(plain(sheet->statusLabel()), c.status);
        // The tone is a property of the widget around the label, not of the label itself.
        EXPECT_EQ(sheet->statusLabel()->parentWidget()->property("guideTone").toString(), QLatin1String(c.tone));
        sheet->reject();
        test::settle();
        // Checks that the coroutine got past its wait, which also leaves the window free for the
        // next case.
        EXPECT_TRUE(closed);
    }
}

TEST_F(UniversalPrinterGuideSheetTest, OpenedWithNoPrintersItScansAtOnce)
{
    // The listing's time limit passes only when the test says: a busy machine may take its time.
    test::FakeClock clock;
    printing().printers = {"Office A4", "POS-80"};
    // Must come before the sheet is opened. The scan starts on opening and could otherwise be over
    // before its busy state is checked.
    printing().holdListings();
    UniversalPrinterGuideSheet* sheet = open({});
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isScanning());
    EXPECT_FALSE(sheet->rescanButton()->isEnabled());
    auto* spinner = sheet->rescanButton()->findChild<Spinner*>();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(sheet->rescanButton()->text(), "Re-Scan") << "the text stays beside the spinner";
    // The opener is not told when a scan starts, only when it has an answer.
    EXPECT_EQ(calls.scans, 0);

    printing().releaseListings();
    waitForScan(sheet);
    expectIdle(sheet);
    EXPECT_FALSE(spinner->isVisible());
    // The list keeps the office printer too. Only the status line below narrows it down to the
    // receipt printer.
    EXPECT_EQ(printerNames(sheet->printers()), (QStringList{"Office A4", "POS-80"}));
    EXPECT_EQ(plain(sheet->statusLabel()), "Detected Thermal Printer(s): POS-80");
    EXPECT_EQ(calls.scans, 1) << "the opener refreshes its own list after the sheet's scan";

    // Opened with printers, it shows them and asks no one.
    sheet->reject();
    test::settle();
    // The service still reports two other printers here, so a scan made by mistake would show in
    // the list as well as in the counter.
    sheet = open({"XP-58IIH"});
    EXPECT_FALSE(sheet->isScanning());
    EXPECT_EQ(printerNames(sheet->printers()), QStringList{"XP-58IIH"});
    EXPECT_EQ(calls.scans, 1);

    // Re-Scan replaces the list with what the print service reports now.
    printing().printers = {"Rongta RP-80"};
    click(sheet->rescanButton());
    waitForScan(sheet);
    EXPECT_EQ(printerNames(sheet->printers()), QStringList{"Rongta RP-80"});
    EXPECT_EQ(calls.scans, 2);
}

TEST_F(UniversalPrinterGuideSheetTest, AFailedScanKeepsTheListAndTellsNoOne)
{
    UniversalPrinterGuideSheet* sheet = open({"XP-58IIH"});
    ASSERT_TRUE(sheet);
    // Set only after opening, so the sheet already holds a list that the failed scan could wrongly
    // clear.
    printing().listFails = true;
    click(sheet->rescanButton());
    waitForScan(sheet);
    expectIdle(sheet);
    EXPECT_EQ(printerNames(sheet->printers()), QStringList{"XP-58IIH"});
    EXPECT_EQ(plain(sheet->statusLabel()), "Detected Thermal Printer(s): XP-58IIH");
    // Unlike a time-out, a failure is not taken as an answer, so the opener has no reason to
    // refresh its own list.
    EXPECT_EQ(calls.scans, 0);
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(UniversalPrinterGuideSheetTest, AScanThatTakesTooLongEmptiesTheList)
{
    // Created before the scan starts, so that the time limit runs on this clock and not on real
    // time.
    test::FakeClock clock;
    UniversalPrinterGuideSheet* sheet = open({"POS-80"});
    ASSERT_TRUE(sheet);
    // With the listing held, only the time limit can end the scan.
    printing().holdListings();
    click(sheet->rescanButton());
    ASSERT_TRUE(sheet->isScanning());
    // One millisecond short of the limit: 2999 must still be scanning, and the 1 added below makes
    // 3000 and ends it.
    clock.advance(2999ms);
    EXPECT_TRUE(sheet->isScanning()) << "three seconds are waited for";
    clock.advance(1ms);
    waitForScan(sheet);
    expectIdle(sheet);
    EXPECT_TRUE(sheet->printers().isEmpty());
    EXPECT_EQ(plain(sheet->statusLabel()), printerGuideTexts(PrinterGuideLang::en).noPrinter);
    EXPECT_EQ(calls.scans, 1) << "a time-out is an empty answer, and the opener hears of it";
    // The late answer changes nothing.
    printing().releaseListings();
    // Waits for the released listing itself to end. Without it the check below could run before
    // the late answer came in and would prove nothing.
    ASSERT_TRUE(waitForPrinterListings(std::chrono::seconds(30)));
    test::settle();
    EXPECT_TRUE(sheet->printers().isEmpty());
}

TEST_F(UniversalPrinterGuideSheetTest, TheActionRowHoldsTheActionsGiven)
{
    const struct {
        const char* what;
        bool apply;
        bool test;
    } cases[] = {{"none", false, false}, {"a preset only", true, false}, {"a test print only", false, true}, {"both", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrinterGuideActions actions = allActions();
        // An empty callback stands for an action the opener does not offer, and the sheet then
        // builds no button for it.
        if (!c.apply)
            actions.onApplyPresetId = {};
        if (!c.test)
            actions.onRunCalibrationTest = {};
        UniversalPrinterGuideSheet* sheet = open({"POS-80"}, std::move(actions));
        ASSERT_TRUE(sheet);
        // The row itself must be missing when neither action is given, not just be empty. With one
        // action it exists and holds one button, and the other getter returns null.
        EXPECT_EQ(sheet->findChild<QWidget*>("guideActions") != nullptr, c.apply || c.test);
        EXPECT_EQ(sheet->applyPresetButton() != nullptr, c.apply);
        EXPECT_EQ(sheet->testSlipButton() != nullptr, c.test);
        if (c.apply) {
            EXPECT_EQ(sheet->applyPresetButton()->kind(), ButtonKind::filled);
            EXPECT_TRUE(sheet->applyPresetButton()->isVisible());
        }
        if (c.test) {
            EXPECT_EQ(sheet->testSlipButton()->kind(), ButtonKind::outlined);
            EXPECT_TRUE(sheet->testSlipButton()->isVisible());
        }
        // The rest works without them.
        EXPECT_TRUE(sheet->rescanButton()->isVisible());
        EXPECT_EQ(sheet->tabBar()->count(), 4);
        test::expectSoundLayout(QString::fromLatin1(c.what), window);
        sheet->reject();
        test::settle();
    }
}

TEST_F(UniversalPrinterGuideSheetTest, AutoApplyPassesTheRecommendedPresetAndCloses)
{
    // An empty list still has a recommended preset, so the button works with no printer found. In
    // the last two rows a 58 model is listed as well, and the 80 preset is still expected.
    const struct {
        QStringList printers;
        const char* presetId;
    } cases[] = {
        {{}, "thermal_80_head72"},
        {{"Microsoft Print to PDF", "XP-72"}, "thermal_72"},
        {{"EPSON TM-T88V", "POS-58"}, "thermal_80_head72"},
        {kShopPrinters, "thermal_80_head72"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.presetId + (u' ' + c.printers.join(", ")).toStdString());
        // The record adds up over the fixture's life, so it is cleared for each case. Otherwise
        // the second case would find two applied ids.
        calls = {};
        printing().printers = c.printers;
        UniversalPrinterGuideSheet* sheet = open(c.printers);
        ASSERT_TRUE(sheet);
        // Needed for the empty case, which scans as soon as it opens.
        waitForScan(sheet);
        // Turns null when the sheet is deleted, so the check below proves deletion and not mere
        // hiding, without touching a dangling pointer.
        QPointer<UniversalPrinterGuideSheet> alive(sheet);
        click(sheet->applyPresetButton());
        // The whole list is compared, so a second call with the same id would fail too.
        EXPECT_EQ(calls.applied, QStringList{QLatin1String(c.presetId)});
        EXPECT_TRUE(closed);
        EXPECT_FALSE(alive);
        EXPECT_EQ(calls.tests, 0);
    }
}

TEST_F(UniversalPrinterGuideSheetTest, PrintTestSlipClosesTheSheetFirst)
{
    UniversalPrinterGuideSheet* sheet = open(kShopPrinters);
    ASSERT_TRUE(sheet);
    click(sheet->testSlipButton());
    EXPECT_EQ(calls.tests, 1);
    // Recorded inside the callback, so this checks the order: the sheet is out of the way before
    // the test print starts, not just afterwards.
    EXPECT_FALSE(calls.sheetShownAtTest);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(calls.applied.isEmpty());
    EXPECT_FALSE(window.findChild<UniversalPrinterGuideSheet*>());
}

// Every text of the sheet against the table of the language it speaks.
void expectSpeaks(UniversalPrinterGuideSheet& sheet, PrinterGuideLang lang)
{
    // The sheet must have been opened with a receipt printer, because the status is compared with
    // the wording for that case, and with both actions, because their buttons are read without a
    // null check.
    const PrinterGuideTexts& t = printerGuideTexts(lang);
    EXPECT_EQ(sheet.lang(), lang);
    EXPECT_EQ(sheet.layoutDirection(), lang == PrinterGuideLang::ur ? Qt::RightToLeft : Qt::LeftToRight);
    EXPECT_EQ(plain(sheet.findChild<QLabel*>("guideTitle")), t.title);
    EXPECT_EQ(plain(sheet.findChild<QLabel*>("guideSubtitle")), t.subtitle);
    EXPECT_EQ(plain(sheet.findChild<QLabel*>("guideLangLabel")), t.languageLabel);
    // The labels come in the order of the widget tree, so comparing the lists checks the order of
    // the chips as well as their texts.
    QStringList chips;
    for (QLabel* chip : sheet.findChildren<QLabel*>("guideChipText"))
        chips << plain(chip);
    EXPECT_EQ(chips, t.chips);
    // Only the start is compared, since the printer names follow it.
    EXPECT_TRUE(plain(sheet.statusLabel()).startsWith(t.thermalFound));
    EXPECT_EQ(sheet.rescanButton()->text(), t.rescan);
    EXPECT_EQ(sheet.applyPresetButton()->text(), t.applyPreset);
    EXPECT_EQ(sheet.testSlipButton()->text(), t.testSlip);
    EXPECT_EQ(sheet.closeButton()->toolTip(), t.close);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sheet.tabBar()->tabText(i), t.tabs[i]) << i;
    // Goes through the pages that are not open as well, so a page that would only be translated
    // when its tab is shown fails here.
    for (int tab = 0; tab < 4; ++tab) {
        QWidget* page = sheet.pages()->widget(tab);
        const QList<QLabel*> titles = page->findChildren<QLabel*>("guideCardTitle");
        const QList<QLabel*> steps = page->findChildren<QLabel*>("guideStepText");
        QStringList expectedSteps;
        for (int card = 0; card < t.cards[tab].size(); ++card) {
            // Guards the index below. It leaves this helper at once, so a missing card ends the
            // comparison of the pages after it.
            ASSERT_GT(titles.size(), card);
            EXPECT_EQ(plain(titles[card]), t.cards[tab][card].title) << tab << "/" << card;
            expectedSteps += t.cards[tab][card].steps;
        }
        QStringList shownSteps;
        for (QLabel* step : steps)
            shownSteps << plain(step);
        // The steps of a page's cards are joined into one list, so a missing step, an extra one or
        // two in the wrong order all show up.
        EXPECT_EQ(shownSteps, expectedSteps) << tab;
    }
    // The link buttons include the makers' too. Only the two store buttons are compared here, as
    // their texts come from the language table.
    QStringList stores;
    for (KitButton* button : sheet.linkButtons())
        if (button->objectName() == QLatin1String("guideStoreLink"))
            stores << button->text();
    EXPECT_EQ(stores, (QStringList{t.rawBtStore, t.moreBluetoothApps}));
    // The pills keep their own labels, and the chosen one is filled.
    for (PrinterGuideLang pill : kPrinterGuideLangs) {
        EXPECT_EQ(sheet.langPill(pill)->text(), printerGuideLangName(pill));
        EXPECT_EQ(sheet.langPill(pill)->kind(), pill == lang ? ButtonKind::filled : ButtonKind::outlined);
    }
}

TEST_F(UniversalPrinterGuideSheetTest, APillChangesEveryTextAndOutlivesTabChanges)
{
    UniversalPrinterGuideSheet* sheet = open(kShopPrinters);
    ASSERT_TRUE(sheet);
    {
        SCOPED_TRACE("opened");
        expectSpeaks(*sheet, PrinterGuideLang::en);
    }
    EXPECT_EQ(sheet->tabBar()->currentIndex(), 0);
    int tab = 0;
    // Ends with English so that the way back is tested too. The tabs go along: Urdu is picked on
    // tab 0, Roman Urdu on tab 1 and English on tab 2, and the loop ends on tab 3.
    for (PrinterGuideLang lang : {PrinterGuideLang::ur, PrinterGuideLang::roman, PrinterGuideLang::en}) {
        SCOPED_TRACE(printerGuideLangName(lang).toStdString());
        click(sheet->langPill(lang));
        expectSpeaks(*sheet, lang);
        // Another tab: the language stays, and the open tab stayed open across the pill.
        EXPECT_EQ(sheet->tabBar()->currentIndex(), tab);
        tab = (tab + 1) % 4;
        sheet->tabBar()->setCurrentIndex(tab);
        test::settle();
        EXPECT_EQ(sheet->pages()->currentIndex(), tab);
        expectSpeaks(*sheet, lang);
    }
}

TEST_F(UniversalPrinterGuideSheetTest, ItFollowsTheAppsLanguageUntilAPillIsPicked)
{
    const struct {
        const char* code;
        PrinterGuideLang lang;
    } apps[] = {{"ur", PrinterGuideLang::ur}, {"ur_roman", PrinterGuideLang::roman}, {"en", PrinterGuideLang::en}};
    for (const auto& app : apps) {
        SCOPED_TRACE(app.code);
        // Set before opening, as the sheet takes its first language from the app.
        run(localeProvider().setLocale(QLatin1String(app.code)));
        UniversalPrinterGuideSheet* sheet = open(kShopPrinters);
        ASSERT_TRUE(sheet);
        expectSpeaks(*sheet, app.lang);
        // Must differ from the app's language, or the click would change nothing: English gives
        // Urdu, and the other two give English.
        const PrinterGuideLang other = app.lang == PrinterGuideLang::en ? PrinterGuideLang::ur : PrinterGuideLang::en;
        click(sheet->langPill(other));
        expectSpeaks(*sheet, other);
        sheet->reject();
        test::settle();
        // Opened again, the pick is forgotten.
        sheet = open(kShopPrinters);
        expectSpeaks(*sheet, app.lang);
        sheet->reject();
        test::settle();
    }
}

TEST(PrinterGuideLanguage, TheAppsLocaleDecides)
{
    EXPECT_EQ(resolvePrinterGuideLang(nullptr), PrinterGuideLang::en);
    // "ROMAN" as the country decides even when the language is "en". "ur" with another country or
    // none stays Urdu, and a language the guide lacks, such as "fr", falls back to English, as a
    // null locale does.
    const struct {
        AppLocale locale;
        PrinterGuideLang lang;
    } cases[] = {
        {{"en", ""}, PrinterGuideLang::en},
        {{"en", "ROMAN"}, PrinterGuideLang::roman},
        {{"ur", "ROMAN"}, PrinterGuideLang::roman},
        {{"ur_roman", ""}, PrinterGuideLang::roman},
        {{"roman", ""}, PrinterGuideLang::roman},
        {{"ur", ""}, PrinterGuideLang::ur},
        {{"ur", "PK"}, PrinterGuideLang::ur},
        {{"fr", ""}, PrinterGuideLang::en},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolvePrinterGuideLang(&c.locale), c.lang) << c.locale.languageCode.toStdString() << "_" << c.locale.countryCode.toStdString();
}

TEST(PrinterGuideTexts, EveryLanguageFillsEveryCardAndRomanUrduBorrowsItsEnglishRows)
{
    const PrinterGuideTexts& en = printerGuideTexts(PrinterGuideLang::en);
    // Counts by Unicode script, so Latin letters, spaces and common punctuation inside an Urdu
    // text add nothing.
    auto arabicLetters = [](const QString& text) {
        return std::count_if(text.begin(), text.end(), [](QChar ch) { return ch.script() == QChar::Script_Arabic; });
    };
    for (PrinterGuideLang lang : kPrinterGuideLangs) {
        const PrinterGuideTexts& t = printerGuideTexts(lang);
        SCOPED_TRACE(printerGuideLangName(lang).toStdString());
        // The sizes are asserted before the entries are indexed. A table that is too short ends
        // the test here instead of being read past its end.
        ASSERT_EQ(t.chips.size(), 4);
        ASSERT_EQ(t.tabs.size(), 4);
        ASSERT_EQ(t.cards.size(), 4);
        QStringList all{t.title, t.subtitle, t.languageLabel, t.thermalFound, t.printersFound, t.noPrinter, t.rescan,
                        t.applyPreset, t.testSlip, t.close, t.rawBtStore, t.moreBluetoothApps};
        all += t.chips + t.tabs;
        for (int tab = 0; tab < 4; ++tab) {
            ASSERT_EQ(t.cards[tab].size(), 2) << tab;
            for (int card = 0; card < 2; ++card) {
                // The same advice, step for step.
                EXPECT_EQ(t.cards[tab][card].steps.size(), en.cards[tab][card].steps.size()) << tab << "/" << card;
                all << t.cards[tab][card].title;
                all += t.cards[tab][card].steps;
            }
        }
        for (const QString& text : all)
            EXPECT_FALSE(text.trimmed().isEmpty());
        // The line needs a place for the count and one for the names. A translation that lost
        // either would drop that value without any error.
        EXPECT_TRUE(t.printersFound.contains("%1") && t.printersFound.contains("%2"));
        // Urdu is written in Arabic script, Roman Urdu and English in Latin letters.
        for (const QString& step : t.cards[3][0].steps) {
            // A minimum of 21 letters, not a purely Arabic line, leaves room for Latin words
            // within an Urdu step. The other two languages may not hold a single Arabic letter.
            if (lang == PrinterGuideLang::ur)
                EXPECT_GT(arabicLetters(step), 20) << step.toStdString();
            else
                EXPECT_EQ(arabicLetters(step), 0) << step.toStdString();
        }
    }

    // Roman Urdu shows the title, chips 3 and 4, "Re-Scan" and tabs 2 and 3 in English, and
    // everything else in its own words.
    const PrinterGuideTexts& roman = printerGuideTexts(PrinterGuideLang::roman);
    // The indexes start at 0, so chips[2] is chip 3 and tabs[1] is tab 2.
    EXPECT_EQ(roman.title, en.title);
    EXPECT_EQ(roman.chips[2], en.chips[2]);
    EXPECT_EQ(roman.chips[3], en.chips[3]);
    EXPECT_EQ(roman.rescan, en.rescan);
    EXPECT_EQ(roman.tabs[1], en.tabs[1]);
    EXPECT_EQ(roman.tabs[2], en.tabs[2]);
    // Texts that must differ from English. An English string copied into one of these rows and
    // left untranslated would fill the table and pass the checks above, but fails here.
    const std::pair<QString, QString> own[] = {
        {roman.subtitle, en.subtitle},       {roman.languageLabel, en.languageLabel}, {roman.chips[0], en.chips[0]},
        {roman.chips[1], en.chips[1]},       {roman.thermalFound, en.thermalFound},   {roman.printersFound, en.printersFound},
        {roman.noPrinter, en.noPrinter},     {roman.applyPreset, en.applyPreset},     {roman.testSlip, en.testSlip},
        {roman.tabs[0], en.tabs[0]},         {roman.tabs[3], en.tabs[3]},             {roman.rawBtStore, en.rawBtStore},
        {roman.moreBluetoothApps, en.moreBluetoothApps},
    };
    for (const auto& [romanText, englishText] : own)
        EXPECT_NE(romanText, englishText);
    for (int tab = 0; tab < 4; ++tab)
        for (int card = 0; card < 2; ++card) {
            EXPECT_NE(roman.cards[tab][card].title, en.cards[tab][card].title);
            // Compared step by step at the same place, so one untranslated step is found and named
            // by tab, card and number.
            for (int i = 0; i < en.cards[tab][card].steps.size(); ++i)
                EXPECT_NE(roman.cards[tab][card].steps[i], en.cards[tab][card].steps[i]) << tab << "/" << card << "/" << i;
        }
}

TEST_F(UniversalPrinterGuideSheetTest, InUrduTheSheetIsMirrored)
{
    window.resize(1366, 768);
    UniversalPrinterGuideSheet* sheet = open(kShopPrinters);
    ASSERT_TRUE(sheet);
    test::expectSoundLayout("guide_en", window);
    // Taken before the language changes, as the picture the Urdu layout is held against. The
    // window keeps its size in between, so differences come from the change of language.
    const test::LayoutSnapshot english = test::snapshotLayout(window);
    // Measured inside the panel, so the place of the panel in the window does not matter.
    const QRect closeEnglish(sheet->closeButton()->mapTo(sheet->panel(), QPoint()), sheet->closeButton()->size());

    click(sheet->langPill(PrinterGuideLang::ur));
    test::expectSoundLayout("guide_ur", window);
    EXPECT_EQ(sheet->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(sheet->tabBar()->layoutDirection(), Qt::RightToLeft);
    test::reportFaults("guide_ur", test::mirrorFaults(english, test::snapshotLayout(window)));
    // The close button moved from the right end of the header to the left one.
    const QRect closeUrdu(sheet->closeButton()->mapTo(sheet->panel(), QPoint()), sheet->closeButton()->size());
    EXPECT_GT(closeEnglish.center().x(), sheet->panel()->width() / 2);
    EXPECT_LT(closeUrdu.center().x(), sheet->panel()->width() / 2);
    // The first tab starts at the right.
    EXPECT_GT(sheet->tabBar()->tabRect(0).center().x(), sheet->tabBar()->tabRect(1).center().x());
}

TEST_F(UniversalPrinterGuideSheetTest, ALinkButtonOpensItsAddressOutside)
{
    UniversalPrinterGuideSheet* sheet = open(kShopPrinters);
    ASSERT_TRUE(sheet);
    const PrinterGuideLinks links = printerGuideLinks();
    // In the order of linkButtons(): six makers, then two stores. The launched addresses are
    // compared with this list as a whole, so two swapped links fail even if both open.
    const QStringList expected{links.epsonPos,   links.xprinter, links.rongta,     links.starMicronics,
                               links.mht,        links.zebraLabel, links.rawBtStore, links.bluetoothPrintApps};
    ASSERT_EQ(sheet->linkButtons().size(), 8);
    QStringList labels;
    for (KitButton* button : sheet->linkButtons()) {
        // Each on its own tab: the makers under the desktop's, the stores under the mobile one.
        const int tab = button->objectName() == QLatin1String("guideBrandLink") ? 0 : 2;
        // A button on a page that is not open is hidden, and click() would reject it.
        sheet->tabBar()->setCurrentIndex(tab);
        test::settle();
        labels << button->text();
        click(button);
    }
    EXPECT_EQ(labels.mid(0, 6), (QStringList{"Epson POS", "Xprinter", "Rongta", "Star Micronics", "MHT P-Series", "Zebra Label"}));
    QList<QUrl> expectedUrls;
    for (const QString& address : expected)
        expectedUrls << QUrl(address);
    EXPECT_EQ(test::fakeUrlLauncher().launched, expectedUrls);
    for (const QString& address : expected)
        EXPECT_TRUE(address.startsWith("https://")) << address.toStdString();

    // An address set to something that is no link opens nothing; an address no application
    // takes says nothing; the sheet stays either way.
    test::fakeUrlLauncher().launched.clear();
    // Set while the sheet is already open and still effective, so the address is looked up at the
    // click and not when the button is built. The space in the host makes it an invalid QUrl.
    qputenv("TALVORO_GUIDE_EPSON_URL", "https://exa mple.com/%zz");
    sheet->tabBar()->setCurrentIndex(0);
    test::settle();
    click(sheet->linkButtons()[0]);
    // Taken back right after the click, so that later clicks and tests get the usual address.
    qunsetenv("TALVORO_GUIDE_EPSON_URL");
    EXPECT_TRUE(test::fakeUrlLauncher().launched.isEmpty());
    test::fakeUrlLauncher().refuse = true;
    qputenv("TALVORO_GUIDE_ZEBRA_URL", "https://support.example.pk/zebra");
    // Index 5 is the sixth maker, on the tab opened above, so no tab change is needed.
    click(sheet->linkButtons()[5]);
    qunsetenv("TALVORO_GUIDE_ZEBRA_URL");
    // The fake notes an address even when it refuses it, so this shows that the click got as far
    // as the launcher.
    ASSERT_EQ(test::fakeUrlLauncher().launched.size(), 1);
    EXPECT_EQ(test::fakeUrlLauncher().launched[0], QUrl("https://support.example.pk/zebra"));
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(closed);
}

TEST_F(UniversalPrinterGuideSheetTest, Pictures)
{
    // The pictures are rendered over hosts of their own, so the fixture's window is not needed.
    window.hide();
    // The app speaks Urdu in the right-to-left looks, so the sheet does too; the tabs are shown
    // from their tops, and the first one also from its end, where the makers' buttons are.
    const struct {
        int tab;
        bool atEnd;
        const char* name;
    } shots[] = {{0, false, "printer_guide_desktop"}, {0, true, "printer_guide_drivers"}, {2, false, "printer_guide_mobile"},
                 {3, false, "printer_guide_fixes"}};
    for (const auto& shot : shots) {
        // Run once the host exists, when the look has set the application's direction, from which
        // the language is chosen. The host is the sheet's parent and so deletes it.
        const auto sheetOver = [tab = shot.tab, atEnd = shot.atEnd](QWidget& host) -> QWidget* {
            const bool urdu = qApp->layoutDirection() == Qt::RightToLeft;
            test::run(localeProvider().setLocale(urdu ? QStringLiteral("ur") : QStringLiteral("en")));
            // Callbacks that do nothing are still set, so both action buttons appear in the
            // pictures.
            PrinterGuideActions actions{.onScanPrinters = [] {}, .onApplyPresetId = [](QString) {}, .onRunCalibrationTest = [] {}};
            auto* sheet = new UniversalPrinterGuideSheet(printersNamed(kShopPrinters), std::move(actions), &host);
            sheet->open();
            sheet->tabBar()->setCurrentIndex(tab);
            // The scroll bar knows its maximum only after the page has been laid out. Read
            // earlier, it could leave the page at its top.
            test::settleLayout();
            if (atEnd) {
                // Relies on each page being a scroll area. The cast does not check it, so a change
                // of page type has to be followed here.
                auto* page = static_cast<QScrollArea*>(sheet->pages()->currentWidget());
                page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
            }
            return sheet;
        };
        renderLooks(QLatin1String(shot.name), [] { return new QWidget; }, sheetOver, kWindowLooks);
        // The dark looks are rendered for the first picture only, in English at phone size and in
        // Urdu at desktop size.
        if (shot.tab == 0 && !shot.atEnd) {
            static constexpr Look kDarkLooks[] = {{"dark_en_phone", true, false, 400, 800}, {"dark_ur_desktop", true, true, 1366, 768}};
            renderLooks(QLatin1String(shot.name), [] { return new QWidget; }, sheetOver, kDarkLooks);
        }
    }
    run(localeProvider().setLocale(QStringLiteral("en")));
}

} // namespace guide_sheet_test
} // namespace tv
