// The POS & Receipt Settings screen: what it shows with nothing stored, how "Save" reads its four
// fields, switches and drop-downs saved as they change, a failed save told as it is, the keys,
// the two roads to it, and its pictures.
#include "app_main.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/widgets/labeled_field.h"
#include "l10n/translate.h"
#include "core/widgets/router_view.h"
#include "core/widgets/toggle_switch.h"
#include "features/pos/screens/pos_settings_screen.h"
#include "features/pos/state/pos_settings_notifier.h"
#include "ui/features/chosen_language.h"
#include "ui/features/pos/counter_cart_fixture.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

using namespace test;

// Each test runs against the one settings store while the fixture puts a fresh screen in the
// window owned by host. storeStart() writes a known record, open() shows the screen, type() edits
// fields, and save() clicks and waits. Tests that open the screen more than once drop the old one
// first by clearing screen and then resetting host.
class PosSettingsScreenTest : public CounterCartTest {
protected:
    // The store is loaded before the test body runs, so a test that opens the screen without
    // storeStart() sees the defaults of an empty table.
    void SetUp() override
    {
        CounterCartTest::SetUp();
        run(posSettingsProvider().loadSettings(false));
    }
    // The screen belongs to the window, so the pointer is only cleared here, and before the base
    // class runs its own teardown.
    void TearDown() override
    {
        screen = nullptr;
        CounterCartTest::TearDown();
    }
    static PosSettingsNotifier& store() { return posSettingsProvider(); }
    // A stored record to start from: a rate of 5 and the notes 10 and 20.
    static void storeStart()
    {
        // Building from the defaults of kCartShopA ties the record to that shop, which is the id
        // the tests later pass to getById(). Only the three values set below differ from the
        // defaults.
        PosSettingsModel start = PosSettingsModel::defaults(kCartShopA);
        start.defaultTaxRate = 5;
        start.quickCashPresetsJson = QStringLiteral("[10, 20]");
        start.receiptHeaderNote = QStringLiteral("NTN 1234567-8");
        ASSERT_TRUE(run(store().saveSettings(start)));
    }
    // The screen is a child of the window and fills it, because the layout has no margins. The
    // settle() lets it finish drawing before a test looks up its controls.
    PosSettingsScreen& open(int width = 1366, int height = 768)
    {
        QWidget& w = window(width, height);
        auto* layout = new QVBoxLayout(&w);
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new PosSettingsScreen(&w);
        layout->addWidget(screen);
        settle();
        return *screen;
    }
    LabeledField* field(const char* name) const { return find<LabeledField>(name); }
    // The text is set in one go rather than key by key, and the screen still counts it as an edit:
    // a field filled this way is not overwritten by a later record. An unknown name fails with
    // that name in the message.
    void type(const char* name, const QString& text) const
    {
        LabeledField* f = field(name);
        ASSERT_TRUE(f) << name;
        f->setText(text);
    }
    // Saving finishes after the click has returned, so the helper waits for isSaving() to drop,
    // then settles so that field texts and the message can be read. It serves saves that succeed,
    // are refused or fail.
    void save()
    {
        QTest::mouseClick(find<QToolButton>("posSettingsSave"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([this] { return !screen->isSaving(); }));
        settle();
    }

    // The page on the router's view is the settings screen, framed or not.
    static bool settingsShown(RouterView* view)
    {
        // There may be no current page yet while the router is changing pages. That gives false
        // rather than a crash, so the function can be polled inside waitUntil().
        QWidget* page = view->currentPage();
        return page && (qobject_cast<PosSettingsScreen*>(page) || page->findChild<PosSettingsScreen*>());
    }

    // Not owned. It dangles once host is reset, so it is set to null just before each reset.
    PosSettingsScreen* screen = nullptr;
};

TEST_F(PosSettingsScreenTest, WithNothingStoredItShowsTheDefaults)
{
    open();
    EXPECT_EQ(field("posSettingsHeaderNote")->text(), "");
    EXPECT_EQ(field("posSettingsFooterNote")->text(), "Thank you for shopping with us!");
    EXPECT_EQ(field("posSettingsTaxRate")->text(), "0.0");
    EXPECT_EQ(field("posSettingsQuickCash")->text(), "100, 500, 1000, 5000");
    // The drop-downs are compared by their item data, the value that gets stored, and not by the
    // label, which depends on the language.
    EXPECT_EQ(find<QComboBox>("posSettingsLayoutMode")->currentData().toString(), "modern");
    EXPECT_EQ(find<QComboBox>("posSettingsPaperSize")->currentData().toString(), "80mm");
    // All fourteen switches of the screen, each with its default. Only negative stock and rounding
    // start off.
    const std::pair<const char*, bool> switches[] = {
        {"posSettingsAutoFocus", true},      {"posSettingsBeep", true},           {"posSettingsWholesale", true},
        {"posSettingsNegativeStock", false}, {"posSettingsWeightCalculator", true}, {"posSettingsCashRegister", true},
        {"posSettingsUrduNames", true},      {"posSettingsRounding", false},      {"posSettingsReceiptLogo", true},
        {"posSettingsReceiptCustomer", true}, {"posSettingsReceiptDiscount", true}, {"posSettingsReceiptTax", true},
        {"posSettingsReceiptCashier", true}, {"posSettingsReceiptBarcode", true},
    };
    for (const auto& [name, on] : switches) {
        auto* toggle = find<ToggleSwitch>(name);
        ASSERT_TRUE(toggle) << name;
        EXPECT_EQ(toggle->isChecked(), on) << name;
    }
    // The stored record's own values, not the defaults, once there is one.
    screen = nullptr;
    // The first window has to go before the record is stored, so the second screen starts from
    // that record instead of being updated by it while open.
    host.reset();
    storeStart();
    open();
    // The rate is shown with a decimal even when it is whole: the stored 5 reads "5.0", as the
    // default 0 reads "0.0" above.
    EXPECT_EQ(field("posSettingsTaxRate")->text(), "5.0");
    EXPECT_EQ(field("posSettingsQuickCash")->text(), "10, 20");
    EXPECT_EQ(field("posSettingsHeaderNote")->text(), "NTN 1234567-8");
}

TEST_F(PosSettingsScreenTest, SaveReadsTheFourFieldsByTheirRules)
{
    // The first four values after the name are typed into the fields, the next four are what the
    // store must hold afterwards, and the last is the quick cash text after the redraw.
    struct Case {
        const char* name;
        const char* quickCash;
        const char* taxRate;
        const char* header;
        const char* footer;
        const char* storedPresets;
        double storedRate;
        const char* storedHeader;
        const char* storedFooter;
        const char* shownQuickCash; // what the field shows once saved
    };
    // In the first case "abc" is no number and -20 and 0 are not above zero, so 100, 500 and 2000
    // remain. In the third, neither 1.5 nor 2.5 is whole, nothing remains, and the stored 10 and
    // 20 stay. An unreadable or empty rate likewise falls back to the stored 5, and the rest of
    // the form is still saved.
    const Case cases[] = {
        {"bad pieces dropped", "100, 500, abc, -20, 0, 2000", "5", "NTN 1234567-8", "Thanks", "[100, 500, 2000]", 5, "NTN 1234567-8",
         "Thanks", "100, 500, 2000"},
        {"repeats kept in order", "500,100, 500", "5", "x", "y", "[500, 100, 500]", 5, "x", "y", "500, 100, 500"},
        {"no whole number keeps the notes", "1.5, 2.5", "5", "x", "y", "[10, 20]", 5, "x", "y", "10, 20"},
        {"empty keeps the notes", "", "5", "x", "y", "[10, 20]", 5, "x", "y", "10, 20"},
        {"unreadable rate keeps it", "10, 20", "abc", "x", "y", "[10, 20]", 5, "x", "y", "10, 20"},
        {"empty rate keeps it", "10, 20", "", "x", "y", "[10, 20]", 5, "x", "y", "10, 20"},
        {"rate trimmed", "10, 20", " 17.5 ", "x", "y", "[10, 20]", 17.5, "x", "y", "10, 20"},
        {"blank header saves empty", "10, 20", "5", "   ", "  Come again  ", "[10, 20]", 5, "", "Come again", "10, 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored anew for each case, because the "keeps" cases need a known earlier value to fall
        // back to: the rate 5 and the notes 10 and 20, whatever the previous case saved.
        storeStart();
        open();
        type("posSettingsQuickCash", QString::fromUtf8(c.quickCash));
        type("posSettingsTaxRate", QString::fromUtf8(c.taxRate));
        type("posSettingsHeaderNote", QString::fromUtf8(c.header));
        type("posSettingsFooterNote", QString::fromUtf8(c.footer));
        // Cleared so that the message checked below can only come from this case's save.
        SnackBar::clearLast();
        save();
        const PosSettingsModel stored = store().state();
        EXPECT_EQ(stored.quickCashPresetsJson.value_or("<none>"), c.storedPresets);
        EXPECT_DOUBLE_EQ(stored.defaultTaxRate, c.storedRate);
        EXPECT_EQ(stored.receiptHeaderNote.value_or("<none>"), c.storedHeader);
        EXPECT_EQ(stored.receiptFooterNote.value_or("<none>"), c.storedFooter);
        // Stored on this device, not only published.
        const auto row = run(OfflineRepository::instance().getById(PosSettingsNotifier::kTable, kCartShopA));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->value("quick_cash_presets_json").toString(), c.storedPresets);
        EXPECT_EQ(SnackBar::lastText(), "POS & Receipt settings synced across all devices!");
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
        // The field is rewritten from the stored list, not left as typed: "500,100, 500" comes
        // back as "500, 100, 500" with even spacing.
        EXPECT_EQ(field("posSettingsQuickCash")->text(), c.shownQuickCash) << "the field shows what was stored";
        screen = nullptr;
        host.reset();
        settle();
    }
}

TEST_F(PosSettingsScreenTest, ARateBelowZeroOrAbove100IsRefusedAndNothingSaved)
{
    // One value on each side of the allowed 0 to 100. Both are readable numbers, which is why they
    // are refused, while text such as "abc" just keeps the old rate.
    for (const char* typed : {"-5", "150"}) {
        SCOPED_TRACE(typed);
        storeStart();
        open();
        // A copy taken before the save, so the whole record can be compared afterwards and not
        // just the rate.
        const PosSettingsModel before = store().state();
        // These notes are valid on their own. They show that a bad rate stops the whole save: they
        // must not reach the store, yet must stay in the field.
        type("posSettingsQuickCash", "50, 100");
        type("posSettingsTaxRate", QString::fromUtf8(typed));
        SnackBar::clearLast();
        save();
        EXPECT_EQ(store().state(), before) << "nothing is written";
        EXPECT_FALSE(field("posSettingsTaxRate")->error().isEmpty()) << "the field says why";
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        EXPECT_EQ(field("posSettingsTaxRate")->text(), QString::fromUtf8(typed)) << "what was typed stays";
        EXPECT_EQ(field("posSettingsQuickCash")->text(), "50, 100");
        screen = nullptr;
        host.reset();
        settle();
    }
}

TEST_F(PosSettingsScreenTest, SwitchesAndDropDownsSaveAtOnceEachOnTopOfTheLast)
{
    storeStart();
    open();
    // Left unsaved on purpose. A switch saves on top of the stored record, so this text must
    // neither be stored along with it nor be wiped from the field when the record changes.
    type("posSettingsHeaderNote", "typed, not saved");
    QTest::mouseClick(find<ToggleSwitch>("posSettingsBeep"), Qt::LeftButton);
    // A second change before the first is stored keeps the first.
    QTest::mouseClick(find<ToggleSwitch>("posSettingsRounding"), Qt::LeftButton);
    QComboBox* paper = find<QComboBox>("posSettingsPaperSize");
    paper->setCurrentIndex(paper->findData("58mm"));
    // Qt emits activated() only when the user picks an item, not on setCurrentIndex(), so the test
    // sends the signal itself to stand for the user's choice.
    emit paper->activated(paper->currentIndex());
    // Three changes were made without waiting in between. The checks below need all of them
    // finished, since each must hold in the final record.
    ASSERT_TRUE(waitUntil([this] { return !screen->isSaving(); }));
    settle();
    const PosSettingsModel stored = store().state();
    EXPECT_FALSE(stored.enableSoundBeep);
    EXPECT_TRUE(stored.enableRounding);
    EXPECT_EQ(stored.defaultPaperSize, "58mm");
    EXPECT_EQ(stored.receiptHeaderNote.value_or(""), "NTN 1234567-8") << "text fields wait for Save";
    const auto row = run(OfflineRepository::instance().getById(PosSettingsNotifier::kTable, kCartShopA));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("default_paper_size").toString(), "58mm");
    EXPECT_FALSE(find<ToggleSwitch>("posSettingsBeep")->isChecked());
    EXPECT_NE(SnackBar::lastKind(), SnackKind::error);
    EXPECT_EQ(field("posSettingsHeaderNote")->text(), "typed, not saved");
}

TEST_F(PosSettingsScreenTest, AFailedSaveSaysWhyAndKeepsWhatWasTyped)
{
    storeStart();
    open();
    // The device refuses the write, as a full disk would.
    SqliteConnection& db = *run(OfflineDatabase::instance().database());
    // RAISE(ABORT) makes the statement fail and undoes its changes. An update and an insert each
    // get a trigger, so the write fails whichever way the record is saved. Both are created after
    // storeStart(), whose own write has to succeed.
    db.exec("CREATE TRIGGER pos_settings_refused BEFORE UPDATE ON pos_settings BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    db.exec("CREATE TRIGGER pos_settings_refused_new BEFORE INSERT ON pos_settings BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    type("posSettingsQuickCash", "50, 100");
    type("posSettingsFooterNote", "No returns after 7 days");
    SnackBar::clearLast();
    save();
    // The user reads the screen's own sentence, not the "disk full" text raised by the trigger.
    EXPECT_EQ(SnackBar::lastText(), "The settings could not be saved on this device");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    // The published state must still match the last stored record. The typed 50 and 100 live only
    // in the field, where the user can try again.
    EXPECT_EQ(store().state().quickCashPresetsJson.value_or(""), "[10, 20]");
    EXPECT_EQ(field("posSettingsQuickCash")->text(), "50, 100");
    EXPECT_EQ(field("posSettingsFooterNote")->text(), "No returns after 7 days");

    // A switch that could not be stored goes back to what is stored.
    QTest::mouseClick(find<ToggleSwitch>("posSettingsBeep"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !screen->isSaving(); }));
    settle();
    // The beep starts on, from the defaults under storeStart(), so the click tried to turn it off.
    // With the write refused, both the switch and the store must be back at on.
    EXPECT_TRUE(find<ToggleSwitch>("posSettingsBeep")->isChecked());
    EXPECT_TRUE(store().state().enableSoundBeep);
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    // Removed again so that the table takes writes once more after this test.
    db.exec("DROP TRIGGER pos_settings_refused");
    db.exec("DROP TRIGGER pos_settings_refused_new");
}

TEST_F(PosSettingsScreenTest, FieldsFollowALaterRecordUntilTheUserTypesInThem)
{
    open();
    type("posSettingsHeaderNote", "Madina Store");
    // The stored record arrives after the first drawing (a load, or another counter's save).
    PosSettingsModel later = PosSettingsModel::defaults(kCartShopA);
    // The record is saved through the store and not through the screen, so the open screen learns
    // of it only by following the store.
    later.defaultTaxRate = 16;
    later.receiptHeaderNote = QStringLiteral("From counter 2");
    later.receiptFooterNote = QStringLiteral("Shukriya");
    ASSERT_TRUE(run(store().saveSettings(later)));
    settle();
    // Following is decided field by field: the untouched rate and footer take the new values,
    // while the header that was typed in keeps its text although the record carries another.
    EXPECT_EQ(field("posSettingsTaxRate")->text(), "16.0");
    EXPECT_EQ(field("posSettingsFooterNote")->text(), "Shukriya");
    EXPECT_EQ(field("posSettingsHeaderNote")->text(), "Madina Store") << "an edit is never overwritten";
}

TEST_F(PosSettingsScreenTest, TabReachesASwitchAndSpaceTogglesAndSavesIt)
{
    storeStart();
    open();
    // A fixed starting point for the keys, since tabTo() moves on from whatever holds the focus.
    field("posSettingsTaxRate")->lineEdit()->setFocus();
    settle();
    ASSERT_TRUE(tabTo("posSettingsRounding"));
    EXPECT_FALSE(find<QWidget>("posSettingsRoundingRow")->styleSheet().isEmpty()) << "the row shows where the keys are";
    QTest::keyClick(focused(), Qt::Key_Space);
    // Waiting on the store proves that Space also saved the change, which the look of the switch
    // alone would not show.
    ASSERT_TRUE(waitUntil([] { return store().state().enableRounding; }));
    EXPECT_TRUE(find<ToggleSwitch>("posSettingsRounding")->isChecked());
    ASSERT_TRUE(tabTo("posSettingsReceiptLogo"));
    EXPECT_TRUE(find<QWidget>("posSettingsRoundingRow")->styleSheet().isEmpty()) << "the mark leaves with the keys";
    QTest::keyClick(focused(), Qt::Key_Space);
    // The logo is on by default, so Space turns it off here, the opposite direction to the
    // rounding switch.
    ASSERT_TRUE(waitUntil([] { return !store().state().showLogoOnReceipt; }));
    EXPECT_TRUE(store().state().enableRounding) << "the earlier switch stays saved";
}

TEST_F(PosSettingsScreenTest, ReachedFromTheCounterAndFromTheSettingsPage)
{
    registerPages();
    QWidget& w = window();
    auto* layout = new QVBoxLayout(&w);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new RouterView(routerProvider(), &w);
    layout->addWidget(view);
    // A road is the page to start from and the object name of the button on it that opens the
    // settings.
    struct Road {
        const char* from;
        const char* button;
    };
    for (const Road road : {Road{"/pos", "posHeaderSettings"}, Road{"/pos", "chipSettings"}, Road{"/settings", "settingsPosSettings"}}) {
        SCOPED_TRACE(road.button);
        routerProvider().go(QString::fromLatin1(road.from));
        settle();
        QAbstractButton* button = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // Looked up afresh on each try, because the page may not exist yet or may still be the
            // previous one. The pointer is kept only once the button is found.
            button = view->currentPage() ? view->currentPage()->findChild<QAbstractButton*>(QLatin1String(road.button)) : nullptr;
            return button != nullptr;
        }));
        button->click();
        settle();
        EXPECT_EQ(routerProvider().location(), "/pos-settings");
        ASSERT_TRUE(waitUntil([&] { return settingsShown(view); }));
        // Back leads to where it came from.
        auto* back = view->currentPage()->findChild<QAbstractButton*>("appBarBack");
        ASSERT_TRUE(back);
        back->click();
        settle();
        EXPECT_EQ(routerProvider().location(), QString::fromLatin1(road.from));
    }
    // Opened on its own, back goes to the settings page.
    routerProvider().go(QStringLiteral("/pos-settings"));
    settle();
    ASSERT_TRUE(waitUntil([&] { return settingsShown(view); }));
    // The settings were reached by go() and not by a button, so this covers a back button that has
    // no page the user came from.
    view->currentPage()->findChild<QAbstractButton*>("appBarBack")->click();
    settle();
    EXPECT_EQ(routerProvider().location(), "/settings");
    // The studio card leads to the printer studio.
    routerProvider().go(QStringLiteral("/pos-settings"));
    settle();
    ASSERT_TRUE(waitUntil([&] { return view->currentPage() && view->currentPage()->findChild<QWidget*>("posSettingsStudioCard"); }));
    QWidget* studio = view->currentPage()->findChild<QWidget*>("posSettingsStudioCard");
    // The card gets the focus and then Return, so this road is checked for the keyboard and not
    // for the mouse.
    studio->setFocus();
    QTest::keyClick(studio, Qt::Key_Return);
    settle();
    EXPECT_EQ(routerProvider().location(), "/printer-studio");
}

TEST_F(PosSettingsScreenTest, PicturesAtFullWidthInUrduAndAtPhoneWidth)
{
    storeStart();
    // Every switch and field lies across the window's width, none pushed past its edge.
    const auto wholeWidth = [](QWidget& shown) -> QWidget* {
        QList<QWidget*> controls;
        for (ToggleSwitch* toggle : shown.findChildren<ToggleSwitch*>())
            controls << toggle;
        for (LabeledField* field : shown.findChildren<LabeledField*>())
            controls << field;
        for (QComboBox* box : shown.findChildren<QComboBox*>())
            controls << box;
        // Fourteen switches, four fields and two drop-downs. A control added to the screen has to
        // be counted here, and the count keeps the loop below from passing on an empty list.
        EXPECT_EQ(controls.size(), 14 + 4 + 2);
        for (QWidget* control : controls) {
            // The position is mapped to the shown widget, since controls sit inside nested rows
            // and their own coordinates say nothing about the window's edge.
            const QRect at(control->mapTo(&shown, QPoint(0, 0)), control->size());
            EXPECT_GE(at.left(), 0) << control->objectName().toStdString() << " at " << shown.width() << " px";
            EXPECT_LE(at.right(), shown.width()) << control->objectName().toStdString() << " at " << shown.width() << " px";
        }
        return nullptr;
    };
    renderLooks(QStringLiteral("pos_settings"), [] { return new PosSettingsScreen; }, wholeWidth, kWindowLooks);
    chooseLanguage(QStringLiteral("ur"));
    auto* urdu = new PosSettingsScreen;
    // This screen has no parent, so the pointer owns it and deletes it even if the test leaves
    // early.
    std::unique_ptr<QWidget> keep(urdu);
    EXPECT_EQ(urdu->findChild<QLabel*>("posSettingsTitle")->text(), translate(QStringLiteral("POS & Receipt Settings")));
    // The comparison with translate() would also pass if the text came back untranslated, so the
    // title must differ from the English as well.
    EXPECT_NE(urdu->findChild<QLabel*>("posSettingsTitle")->text(), "POS & Receipt Settings");
    EXPECT_TRUE(englishTextsShown(urdu).isEmpty()) << englishTextsShown(urdu).join(" | ").toStdString();
    // The Urdu screen is deleted before the language changes back, and English is restored because
    // the other tests compare English texts.
    keep.reset();
    chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
