// The bill preview at "/bill_preview": a new bill stored once whatever road is taken through the
// screen, nothing going out for a bill whose save failed, a stored bill never stored again, the
// receipt strip's rows and width, the printer choice and quick print, and its pictures.
#include "features/bill_book/screens/bill_preview_screen.h"
#include "features/bill_book/state/bill_save_once.h"
#include "features/bill_book/widgets/bill_preview_panel.h"
#include "features/bill_book/widgets/bill_preview_printer_dialog.h"
#include "features/bill_book/widgets/bill_preview_receipt.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/printer/state/printer_studio_notifier.h"

#include "core/documents/report_theme.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "core/offline/connectivity_service.h"
#include "support/local_bills.h"
#include "support/fake_plugins.h"
#include "support/render_png.h"
#include "support/test_paths.h"
#include "core/utils/bidi_text.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"
#include "ui/features/pos/counter_cart_fixture.h"

#include <QCoro/QCoroTimer>
#include <QtCore/QFile>
#include <QtCore/QUuid>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <algorithm>

#include <functional>

namespace tv::test {
namespace {

// The session most tests run under. SetUp installs it and TearDown puts it back, so a test that
// switches to a viewer or cashier device does not pass that device on to the next one.
const QVariantMap kOwnerSession{{"role", "owner"}, {"permission_level", 4}, {"is_active", true}};

// Searches every widget in the application, because a dialog the screen opens is not reachable
// from the fixture. Type, visibility and object name must all match, so a dialog that has been
// closed but not yet deleted is not returned. The result is null when none is open, and the caller
// gets no ownership.
template <typename T>
T* visibleDialog(const char* name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* d = qobject_cast<T*>(w); d && d->isVisible() && d->objectName() == QLatin1String(name))
            return d;
    return nullptr;
}

// The index of the first row that begins so, or -1.
qsizetype rowStarting(const QStringList& lines, const QString& start)
{
    // Order checks compare these indices. A missing row gives -1, which is less than every real
    // index, so a caller that tests "comes before" must also test that the earlier row is there.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(start))
            return i;
    return -1;
}

// Fixture for the tests below. open() sends a bill through the router and builds the screen from
// what arrives, click() works the controls by object name, and storedWithNumber() reads the
// outcome from the local bills. The router, session, preferences and printer profile are shared
// state, so tests that change them set or restore them around each case.
class BillPreviewScreenTest : public CounterCartTest {
public:
    using ScreenTest::fileSelector;

protected:
    // The base SetUp has to run first, since the session, cart and product rows below are put on
    // top of what it prepares. The cart is then emptied so that a test starts with only the bill
    // it passes to open().
    void SetUp() override
    {
        CounterCartTest::SetUp();
        // The report fonts must be set before a test makes a PDF; the download and print tests
        // below both check for real PDF bytes.
        setReportFontDirectory(binDir() + QStringLiteral("/data/fonts"));
        DeviceSessionService::instance().setSession(kOwnerSession);
        cart().clearCart();
        // The goods the bills sell are in the shop's stock book, so their sales move stock.
        const QString business = run(BusinessService::instance().getActiveBusinessId());
        // These ids are the productId values that newBill() uses. OR IGNORE leaves a product that
        // is already in the table as it is, where a plain INSERT would fail on its key. Each new
        // row starts with 100 in stock, well above the 2 chai and 4 rice of one bill.
        for (const char* id : {"chai", "rice"})
            OfflineDatabase::instance().connection().run(
                "INSERT OR IGNORE INTO products (id, business_id, name, stock_quantity, selling_price, purchase_price, sale_unit, is_active, "
                "created_at, updated_at) VALUES (?, ?, ?, 100, 100, 80, 'Pcs', 1, '2026-03-01T09:00:00', '2026-03-01T09:00:00')",
                {QString::fromLatin1(id), business, QString::fromLatin1(id)});
    }
    // Dialogs are closed while the screen they belong to still stands. The pointer is cleared
    // next, and the base TearDown comes last, after the owner's session is back.
    void TearDown() override
    {
        closeDialogs();
        screen = nullptr;
        DeviceSessionService::instance().setSession(kOwnerSession);
        CounterCartTest::TearDown();
    }
    // Each round rejects at most one dialog and then settles, so that the code waiting on that
    // dialog can run on, and perhaps open another, before the next look. Four rounds put a bound
    // on this where a loop until nothing is open might not end. With no dialog open it only
    // settles. It is static so that the step lambdas can call it without an object.
    static void closeDialogs()
    {
        for (int i = 0; i < 4; ++i) {
            if (auto* d = visibleDialog<QDialog>("pdfPreviewDialog"))
                d->reject();
            else if (auto* p = visibleDialog<QDialog>("receiptPrinterDialog"))
                p->reject();
            settle();
        }
    }

    // A bill fresh from the payment screen: two chai at 300 and four rice at 100, paid in cash.
    static QVariantMap newBill(const QString& billNo)
    {
        // The figures agree with each other: 2 x 300 + 4 x 100 = 1000, and 1050 received leaves 50
        // change. Tests that alter one of them must alter the others to match. Each call makes a
        // new invoiceId, so two bills in one test are different bills even when their contents are
        // the same.
        return {{"billNo", billNo},
                {"date", QDateTime(QDate(2026, 3, 14), QTime(15, 30))},
                {"partyName", "Khalid"},
                {"partyPhone", "+92 300-1234567"},
                {"paymentMethod", "Cash"},
                {"items", QVariantList{QVariantMap{{"productId", "chai"}, {"name", "Chai"}, {"quantity", 2}, {"rate", 300}},
                                       QVariantMap{{"productId", "rice"}, {"name", "Rice"}, {"quantity", 4}, {"rate", 100}}}},
                {"discount", 0},
                {"isDiscountAmount", true},
                {"total", 1000},
                {"receivedAmount", 1050},
                {"changeAmount", 50},
                {"invoiceId", QUuid::createUuid().toString(QUuid::WithoutBraces)}};
    }

public:
    // The screen as the payment screen reaches it: "/pos", then "/bill_preview" with the map.
    BillPreviewScreen& open(const QVariantMap& map, int width = 1366, int height = 768)
    {
        // The map takes the same way as in the app: it is pushed with the route and read back from
        // the router, and the screen gets the router's copy. An entry the route dropped or changed
        // would therefore show up in the tests.
        AppRouter& router = routerProvider();
        // Going to "/pos" first replaces the stack, so cases in a loop do not pile up, and it
        // gives the back arrow a page to return to.
        router.go(QStringLiteral("/pos"));
        // The push is started without being awaited, because the test has to carry on while the
        // preview route is on the stack. settle() then lets the route arrive before its arguments
        // are read.
        startDetached(router.push(QStringLiteral("/bill_preview"), map));
        settle();
        // The last entry of the stack is the route just pushed. This line relies on the settle()
        // above; before it the last entry could still be "/pos".
        const QVariantMap args = router.stack().last().resolution.page.args;
        QWidget& w = window(width, height);
        auto* column = new QVBoxLayout(&w);
        column->setContentsMargins(0, 0, 0, 0);
        // The window is the parent and owns the screen; the fixture keeps only a plain pointer. A
        // second open() in the same test overwrites it, so child widgets taken from the earlier
        // screen should not be used afterwards.
        screen = new BillPreviewScreen(args, &w);
        column->addWidget(screen);
        settleLayout();
        return *screen;
    }
    // Returns a count and not a yes or no, so that a bill stored twice shows as 2 and fails a test
    // that expects 1. The number must match exactly, which keeps INV-701 apart from INV-7010.
    static int storedWithNumber(const QString& billNo)
    {
        int n = 0;
        for (const InvoiceModel& bill : test::localBills())
            n += bill.invoiceNumber == billNo ? 1 : 0;
        return n;
    }
    // The ASSERTs leave only this helper, not the test that called it, so after a missing button
    // the test runs on and its later checks fail too. A disabled button passes both checks, but
    // Qt's click() does nothing on it.
    void click(const char* name)
    {
        auto* b = find<QAbstractButton>(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible()) << name;
        b->click();
    }
    // These dereference the registry's answer at once, so the fakes must be registered under these
    // plugin names before a test calls them. They return the shared instances, which is why tests
    // clear the recorded jobs and shares before counting.
    static FakePrinting& printing() { return *PluginRegistry::instance().get<FakePrinting>(plugin_names::printing); }
    static FakeShare& share() { return *PluginRegistry::instance().get<FakeShare>(plugin_names::share); }
    static bool previewShown() { return visibleDialog<QDialog>("pdfPreviewDialog") != nullptr; }

    // Null until open() is called and again after TearDown. Wait conditions written as "!screen ||
    // ..." allow for that.
    BillPreviewScreen* screen = nullptr;
};

// Every road through the preview: the outputs, DONE and New bill store the bill once, however
// many of them run and however fast; leaving by the back arrow or Edit Bill stores nothing.
TEST_F(BillPreviewScreenTest, EveryRoadThroughTheBillStoresItOnceOrNotAtAll)
{
    // The lambdas below capture this path by value, so each step queues the same file name as its
    // answer to the save dialog.
    const QString pdfPath = home() + QStringLiteral("/Bill_saved.pdf");
    const struct {
        const char* what;
        std::function<void(BillPreviewScreenTest&)> steps;
        int stored;
        const char* landsOn; // the router's location afterwards
    } cases[] = {
        {"print", [](BillPreviewScreenTest& t) { t.click("billPrintAction"); }, 1, "/bill_preview"},
        {"download",
         [pdfPath](BillPreviewScreenTest& t) {
             // The answer is queued before the click, because the file selector takes it as soon
             // as the download asks for a file name.
             t.fileSelector().nextAnswers = {pdfPath};
             t.click("billDownloadAction");
         },
         1, "/bill_preview"},
        {"share on WhatsApp", [](BillPreviewScreenTest& t) { t.click("billWhatsAppAction"); }, 1, "/bill_preview"},
        {"DONE", [](BillPreviewScreenTest& t) { t.click("billDoneButton"); }, 1, "/bill_book"},
        {"New bill", [](BillPreviewScreenTest& t) { t.click("billNewButton"); }, 1, "/pos"},
        {"back", [](BillPreviewScreenTest& t) { t.click("billPreviewBack"); }, 0, "/pos"},
        {"Edit Bill on a bill not stored yet", [](BillPreviewScreenTest& t) { t.click("billEditAction"); }, 0, "/pos"},
        {"two quick DONEs",
         [](BillPreviewScreenTest& t) {
             // The second DONE calls done() directly and so gets past the button, which is
             // disabled during a save. The single store therefore has to come from the screen and
             // its saver, not from the button's state.
             t.screen->panel()->doneButton()->click();
             startDetached(t.screen->done());
         },
         1, "/bill_book"},
        {"print, then DONE while the print is still open",
         [](BillPreviewScreenTest& t) {
             // settle() lets the save finish and the print preview open, so this DONE arrives with
             // the bill stored but the first action not yet complete. It must still navigate, and
             // it must not store the bill again.
             t.click("billPrintAction");
             settle();
             EXPECT_TRUE(previewShown()) << "the print is still open";
             startDetached(t.screen->done());
         },
         1, "/bill_book"},
        {"print, download, share, then DONE",
         [pdfPath](BillPreviewScreenTest& t) {
             // The three outputs are clicked with no settle() between them, so the later ones can
             // arrive while the first one's save is still running. They have to share that save.
             // The preview is closed before DONE, which is pressed here through its button.
             t.fileSelector().nextAnswers = {pdfPath};
             t.click("billPrintAction");
             t.click("billDownloadAction");
             t.click("billWhatsAppAction");
             settle();
             closeDialogs();
             t.click("billDoneButton");
         },
         1, "/bill_book"},
    };
    // Each case gets its own number, from INV-701 up to INV-7010 for the tenth. All cases write to
    // the same local store, so with one shared number the count of a case would include the bills
    // of the cases before it.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString billNo = QStringLiteral("INV-70%1").arg(++n);
        open(newBill(billNo));
        c.steps(*this);
        settle();
        // A save may still be under way after settle(), and counting then could miss a bill or a
        // second copy of it. The result of the wait is not checked here, as the count below
        // decides the case.
        waitUntil([&] { return !screen || !screen->saver().isSaving(); });
        EXPECT_EQ(storedWithNumber(billNo), c.stored);
        // The location is asked of the router, since the test itself hosts the screen widget in a
        // window. Navigation shows in the router and not in which widget is visible.
        EXPECT_EQ(routerProvider().location(), QLatin1String(c.landsOn));
        closeDialogs();
    }
}

TEST_F(BillPreviewScreenTest, WhileTheBillIsSavingDoneAndNewBillTakeNoTaps)
{
    open(newBill(QStringLiteral("INV-7111")));
    // A slow store: the save runs for a while before the invoice store gets the bill.
    screen->saver().setStore([](NewSale sale) -> QCoro::Task<bool> {
        // The pause keeps isSaving() true while the checks below read the buttons. The bill then
        // goes to the real invoice store, so the count at the end is of a bill truly stored.
        co_await QCoro::sleepFor(std::chrono::milliseconds(150));
        const bool stored = co_await invoicesProvider().createInvoice(std::move(sale));
        co_return stored;
    });
    // Printing is used to start the save, so the disabled DONE and New bill are seen to follow the
    // saver, whichever action began it. There is no settle() before the checks, because they need
    // the state in the middle of the save.
    click("billPrintAction");
    KitButton* done = screen->panel()->doneButton();
    EXPECT_TRUE(screen->saver().isSaving());
    EXPECT_EQ(done->text(), QStringLiteral("SAVING..."));
    EXPECT_FALSE(done->isEnabled());
    EXPECT_FALSE(screen->panel()->newBillButton()->isEnabled());
    // Simulated mouse presses are used so that the tap goes through the widget's own event
    // handling. If either were accepted, the location checked below would change to "/bill_book"
    // or "/pos".
    QTest::mouseClick(done, Qt::LeftButton);
    QTest::mouseClick(screen->panel()->newBillButton(), Qt::LeftButton);
    // The wait is asserted, since the checks after it describe a finished save and would mean
    // nothing if it were still running.
    ASSERT_TRUE(waitUntil([this] { return !screen->saver().isSaving(); }));
    settle();
    EXPECT_EQ(storedWithNumber(QStringLiteral("INV-7111")), 1);
    EXPECT_EQ(routerProvider().location(), QStringLiteral("/bill_preview")) << "the taps while saving did nothing";
    EXPECT_EQ(done->text(), QStringLiteral("DONE"));
    EXPECT_TRUE(done->isEnabled());
}

TEST_F(BillPreviewScreenTest, DoneSaysTheBillWasSavedOnlyWhenThisTapStoredIt)
{
    open(newBill(QStringLiteral("INV-7101")));
    click("billDoneButton");
    // The tap only starts the work. Arrival at "/bill_book" shows that done() has got past the
    // save, so the message and the count can be read.
    ASSERT_TRUE(waitUntil([] { return routerProvider().location() == QLatin1String("/bill_book"); }));
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("Bill saved successfully!"));
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    EXPECT_EQ(storedWithNumber(QStringLiteral("INV-7101")), 1);

    // Offline the bill is kept on this PC only, and the cashier is told so.
    test::fakeConnectivity().online = false;
    // The service is initialised again after the fake goes offline so that it takes up the new
    // state. The ASSERT below confirms this, because if it still counted as online the rest would
    // test the first half again.
    test::run(ConnectivityService::instance().initialize());
    ASSERT_FALSE(ConnectivityService::instance().isOnline());
    open(newBill(QStringLiteral("INV-7102")));
    click("billDoneButton");
    // The wait is on the new message's beginning, as the last text is still the success line of
    // the first bill. Waiting for just some text would end at once with the old one.
    ASSERT_TRUE(waitUntil([] { return SnackBar::lastText().startsWith(QLatin1String("Bill saved on this PC")); })) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("Bill saved on this PC. It reaches the other counters when the shop server is back."));
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::warning);
    EXPECT_EQ(storedWithNumber(QStringLiteral("INV-7102")), 1);
}

// The books refuse the sale's voucher: the bill is stored all the same, and whichever action
// stored it, the cashier is told in amber, in the app's language, that the sale is not in the books yet.
TEST_F(BillPreviewScreenTest, ASaleTheBooksRefuseIsSavedAndTheCashierToldItIsNotInTheBooksYet)
{
    SqliteConnection& db = AppContext::current().service<OfflineDatabase>().connection();
    // RAISE(ABORT) makes each INSERT into voucher_entries fail with an SQL error, while the other
    // tables accept writes as before. The bill can thus be stored and its voucher refused within
    // the same sale.
    db.exec("CREATE TRIGGER refuse_voucher BEFORE INSERT ON voucher_entries BEGIN SELECT RAISE(ABORT, 'books closed'); END");
    const struct {
        const char* what;
        const char* control;
        const char* locale;
        // The text is UTF-16, so that the Urdu sentence can be written as it reads and turned into
        // a QString with fromUtf16.
        const char16_t* said;
        const char* landsOn;
    } cases[] = {
        {"DONE", "billDoneButton", "en", u"Sale saved. It is not in the books yet; it will be posted again.", "/bill_book"},
        {"Print Receipt", "billPrintAction", "en", u"Sale saved. It is not in the books yet; it will be posted again.", "/bill_preview"},
        {"DONE in Urdu", "billDoneButton", "ur", u"فروخت محفوظ ہو گئی۔ یہ ابھی کھاتوں میں درج نہیں ہوئی؛ اسے دوبارہ درج کیا جائے گا۔",
         "/bill_book"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The language is set before open(), so the screen is built in it. The third case then
        // compares the message with its Urdu wording.
        run(localeProvider().setLocale(QString::fromLatin1(c.locale)));
        const QString billNo = QStringLiteral("INV-74%1").arg(++n);
        open(newBill(billNo));
        // Two cases expect the same English sentence, so the text left by the case before must be
        // cleared or it could satisfy the next one.
        SnackBar::clearLast();
        click(c.control);
        settle();
        // Both conditions are needed. The bill can be in the store while the saver is still busy
        // with what follows, and the message about the books belongs to the end of that work.
        ASSERT_TRUE(waitUntil([&] { return storedWithNumber(billNo) == 1 && (!screen || !screen->saver().isSaving()); }));
        EXPECT_EQ(SnackBar::lastText(), QString::fromUtf16(c.said));
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::warning);
        EXPECT_EQ(routerProvider().location(), QLatin1String(c.landsOn));
        closeDialogs();
    }
    // The trigger lives in the database itself, so it stays in force until it is dropped.
    db.exec("DROP TRIGGER refuse_voucher");
}

// The save of a new bill fails: no output goes out for a bill that was never stored, DONE and New
// bill stay on the screen, and the reason is shown in red.
TEST_F(BillPreviewScreenTest, AFailedSaveStopsEveryOutputAndSaysWhy)
{
    // The two tables below are crossed: 2 refusals x 6 actions give 12 cases, numbered INV-721 to
    // INV-7212.
    const QString pdfPath = home() + QStringLiteral("/Bill_refused.pdf");
    const struct {
        const char* what;
        const char* control;
    } actions[] = {
        {"Print Receipt", "billPrintAction"}, {"Quick Thermal Print", "billPreviewQuickPrint"},
        {"Download Bill", "billDownloadAction"}, {"Share on WhatsApp", "billWhatsAppAction"},
        {"DONE", "billDoneButton"}, {"New bill", "billNewButton"},
    };
    const struct {
        const char* what;
        bool refuseByDevice; // else the store itself answers no
    } refusals[] = {{"the store answers no", false}, {"a device without the right to add bills", true}};
    int n = 0;
    for (const auto& refusal : refusals) {
        for (const auto& a : actions) {
            SCOPED_TRACE(std::string(refusal.what) + ", " + a.what);
            const QString billNo = QStringLiteral("INV-72%1").arg(++n);
            // The viewer session of the previous case has to go before the next screen opens, so
            // that the screen is always set up with the owner's rights and only the save meets the
            // refusal.
            DeviceSessionService::instance().setSession(kOwnerSession);
            open(newBill(billNo));
            // A chosen printer is a precondition for Quick Thermal Print. Without this wait, an
            // empty job list could mean that no printer was found and say nothing about the failed
            // save.
            ASSERT_TRUE(waitUntil([this] { return !screen->isLoadingPrinters() && screen->selectedPrinter().has_value(); }))
                << "a receipt printer is chosen when the screen opens";
            // The store lambda below holds this counter by reference, so the save must be over
            // before the loop body ends. The wait on isSaving() further down sees to that.
            int storeCalls = 0;
            if (refusal.refuseByDevice)
                DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
            else
                screen->saver().setStore([&storeCalls](NewSale) -> QCoro::Task<bool> {
                    ++storeCalls;
                    co_return false;
                });
            // The fakes keep what earlier cases recorded. They are emptied after the screen is
            // open and just before the click, so that whatever they hold afterwards came from this
            // action.
            printing().jobs.clear();
            share().sharedTexts.clear();
            share().sharedFiles.clear();
            fakeUrlLauncher().launched.clear();
            // The save dialog is given a usable path for every action. If a download got past the
            // failed save, a file would really appear and the check below would catch it.
            fileSelector().nextAnswers = {pdfPath};
            QFile::remove(pdfPath);
            SnackBar::clearLast();
            click(a.control);
            settle();
            closeDialogs();
            waitUntil([&] { return !screen->saver().isSaving(); });

            EXPECT_EQ(storedWithNumber(billNo), 0);
            // Calls can be counted only where the test put in its own store. In the device case
            // the saver keeps its default one, and the reason is checked through
            // invoicesProvider() further down.
            if (!refusal.refuseByDevice) {
                EXPECT_GE(storeCalls, 1) << "the save was tried";
            }
            EXPECT_FALSE(screen->previewState().isSaved);
            EXPECT_TRUE(printing().jobs.isEmpty()) << "nothing printed";
            EXPECT_FALSE(QFile::exists(pdfPath)) << "nothing downloaded";
            EXPECT_TRUE(share().sharedTexts.isEmpty() && share().sharedFiles.isEmpty()) << "nothing shared";
            EXPECT_TRUE(fakeUrlLauncher().launched.isEmpty()) << "no WhatsApp link opened";
            EXPECT_EQ(routerProvider().location(), QStringLiteral("/bill_preview")) << "the screen stays";
            EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
            // Comparing with the saver's own lastError() ties the message to this failure, where a
            // general sentence about an error would not match.
            EXPECT_EQ(SnackBar::lastText(), screen->saver().lastError()) << "the store's reason";
            if (refusal.refuseByDevice) {
                // The reason is checked for being non-empty first, because contains() is true for
                // an empty string and the next check would then pass with any message.
                const QString reason = invoicesProvider().lastError().value_or(QString());
                EXPECT_FALSE(reason.isEmpty());
                EXPECT_TRUE(SnackBar::lastText().contains(reason)) << SnackBar::lastText().toStdString();
            }
            EXPECT_TRUE(screen->panel()->doneButton()->isEnabled()) << "DONE can be tried again";
        }
    }
}

// The isExistingInvoice flag alone marks the bill as stored; nothing is put into the local store
// for it. The expected count is therefore 0, and a count of 1 would mean the screen had saved it.
TEST_F(BillPreviewScreenTest, AStoredBillIsNeverStoredAgain)
{
    QVariantMap stored = newBill(QStringLiteral("INV-7301"));
    stored.insert("isExistingInvoice", true);
    open(stored);
    int storeCalls = 0;
    // This store would succeed if asked, so a wrongly attempted save is not hidden behind an
    // error. It would show in the counter.
    screen->saver().setStore([&storeCalls](NewSale) -> QCoro::Task<bool> {
        ++storeCalls;
        co_return true;
    });
    fileSelector().nextAnswers = {home() + QStringLiteral("/Bill_INV-7301.pdf")};
    click("billPrintAction");
    settle();
    closeDialogs();
    click("billDownloadAction");
    settle();
    click("billWhatsAppAction");
    settle();
    // Messages from the print, download and share above are cleared, so that the last check
    // concerns the DONE tap only.
    SnackBar::clearLast();
    click("billDoneButton");
    settle();
    EXPECT_EQ(storeCalls, 0);
    EXPECT_EQ(storedWithNumber(QStringLiteral("INV-7301")), 0);
    EXPECT_EQ(routerProvider().location(), QStringLiteral("/bill_book"));
    EXPECT_NE(SnackBar::lastText(), QStringLiteral("Bill saved successfully!")) << "nothing was saved by this tap";
}

TEST_F(BillPreviewScreenTest, DownloadSaysSoOnlyOnceTheFileIsWritten)
{
    const QString good = home() + QStringLiteral("/Bill_INV-7401.pdf");
    const struct {
        const char* what;
        // An empty list stands for a dialog closed without a choice, since the file selector then
        // has no path to return.
        QStringList answers; // what the save dialog answers
        bool written;
        // No value means that the kind of message is not checked, as a cancelled dialog is not
        // expected to show one.
        std::optional<SnackKind> kind;
    } cases[] = {
        {"a file chosen", {good}, true, SnackKind::success},
        {"the dialog cancelled", {}, false, std::nullopt},
        {"a folder that does not exist", {home() + QStringLiteral("/no/such/folder/Bill.pdf")}, false, SnackKind::error},
    };
    open(newBill(QStringLiteral("INV-7401")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the file. Otherwise the one written by the first case would
        // still exist, and the two that write nothing would seem to have succeeded.
        QFile::remove(good);
        SnackBar::clearLast();
        fileSelector().nextAnswers = c.answers;
        click("billDownloadAction");
        settle();
        // The cancelled case has no message to wait for and passes straight through. The others
        // wait until the write has succeeded or failed and a message is up.
        waitUntil([&] { return c.answers.isEmpty() || !SnackBar::lastText().isEmpty(); });
        EXPECT_EQ(QFile::exists(good), c.written);
        if (c.written) {
            // The first bytes are read because a file that merely exists could be empty or hold
            // something else; a PDF begins with "%PDF".
            QFile file(good);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.read(5).startsWith("%PDF")) << "the receipt's PDF";
        }
        if (c.kind) {
            EXPECT_EQ(SnackBar::lastKind(), *c.kind);
        }
        // Compares two truth values, so it works both ways: the success text must be there when
        // the file was written and must be absent when it was not.
        EXPECT_EQ(SnackBar::lastText() == QStringLiteral("Bill downloaded successfully!"), c.written) << SnackBar::lastText().toStdString();
    }
    // All three cases used the same screen. The first download stored the bill, and the two after
    // it found it stored already.
    EXPECT_EQ(storedWithNumber(QStringLiteral("INV-7401")), 1);
}

TEST_F(BillPreviewScreenTest, WhatsAppGetsTheBillTextOnceTheBillIsStored)
{
    open(newBill(QStringLiteral("INV-7501")));
    fakeUrlLauncher().launched.clear();
    share().sharedTexts.clear();
    click("billWhatsAppAction");
    settle();
    EXPECT_EQ(storedWithNumber(QStringLiteral("INV-7501")), 1);
    // Either road is accepted, because which one is taken depends on whether the link can be
    // opened. The test asks only that the text left the app once the bill was stored.
    const bool handed = !fakeUrlLauncher().launched.isEmpty() || !share().sharedTexts.isEmpty();
    EXPECT_TRUE(handed) << "the text went to WhatsApp or the share sheet";
}

// Edit Bill on a stored bill opens the edit-and-return sheet on that bill: the one the store
// holds (just stored by a print here), or, when it is not loaded, the bill as the screen shows it.
TEST_F(BillPreviewScreenTest, EditBillOnAStoredBillOpensTheSheetOnThatBill)
{
    const struct {
        const char* what;
        bool existing; // opened from the bill book, else stored here by a print first
    } cases[] = {{"just stored by a print", false}, {"opened as a stored bill that is not loaded", true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString billNo = QStringLiteral("INV-75%1").arg(++n);
        QVariantMap bill = newBill(billNo);
        // The flag is written in both cases, as false for the new bill, so the two maps differ
        // only in its value.
        bill.insert("isExistingInvoice", c.existing);
        open(bill);
        if (!c.existing) {
            // The print is there for its side effect of storing the bill. Its preview must be
            // closed before Edit Bill is clicked, and the ASSERT makes sure that the case really
            // starts from a stored bill.
            click("billPrintAction");
            settle();
            closeDialogs();
            ASSERT_EQ(storedWithNumber(billNo), 1);
        }
        click("billEditAction");
        settle();
        auto* sheet = waitForDialog<QDialog>("editBillReturnSheet");
        ASSERT_NE(sheet, nullptr) << "the sheet opened";
        // The tooltip is read to find which bill the sheet was opened on.
        EXPECT_TRUE(sheet->findChild<QLabel*>("editBillSubtitle")->toolTip().contains(billNo));
        EXPECT_EQ(routerProvider().location(), QStringLiteral("/bill_preview")) << "the screen stays";
        EXPECT_EQ(storedWithNumber(billNo), c.existing ? 0 : 1) << "editing stores no bill of its own";
        // The sheet is closed so that the next case does not find this one when it waits for a
        // dialog of the same name.
        sheet->reject();
        settle();
    }
}

// The screen's strip carries the route's bill: its lines, figures and payment, for each way of paying.
TEST_F(BillPreviewScreenTest, TheScreensStripCarriesTheRoutesBill)
{
    const struct {
        const char* what;
        // Entries laid over newBill(). insert() replaces a value with the same key, so "on credit"
        // turns 1050 received and 50 change into 0 and leaves the items and the total alone.
        QVariantMap changes;
        QStringList shown;
        QStringList notShown; // rows that begin so
    } cases[] = {
        {"cash with change", {}, {"Received: | 1050.00", "Change: | 50.00", "Payment: | Cash"}, {"Paid Amount:", "Balance Due:"}},
        {"on credit",
         {{"paymentMethod", "Credit"}, {"receivedAmount", 0}, {"changeAmount", 0}},
         {"Payment: | Credit"},
         {"Received:", "Change:"}},
        {"partly paid",
         {{"paymentMethod", "Partial Payment"}, {"receivedAmount", 300}, {"changeAmount", 0}, {"paidAmount", 300},
          {"remainingBalance", 700}},
         {"Paid Amount: | 300.00", "Balance Due: | 700.00", "Payment: | Partial Payment"},
         {"Change:"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QVariantMap bill = newBill(QStringLiteral("INV-76%1").arg(++n));
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            bill.insert(it.key(), it.value());
        open(bill);
        const QStringList lines = screen->receipt()->shownLines();
        // The rows each way of paying has in common are added to those of the case. An item row
        // reads name, quantity, rate and amount, so two chai at 300 give "Chai | 2 | 300 | 600",
        // and the quantities 2 + 4 give the total of 6.
        QStringList expected = c.shown;
        expected << "Chai | 2 | 300 | 600" << "Rice | 4 | 100 | 400" << "Sub Total: | 1000.00" << "Net Amount: | 1000.00"
                 << "Customer: Khalid" << "Mobile: +92 300-1234567" << "Total Items: 2  |  Total Qty: 6";
        for (const QString& row : expected)
            EXPECT_TRUE(lines.contains(row)) << row.toStdString() << "\n" << lines.join(u'\n').toStdString();
        // The start of the row is looked for and not the whole row, so a "Change:" row fails the
        // case whatever amount it carries.
        for (const QString& start : c.notShown)
            EXPECT_EQ(rowStarting(lines, start), -1) << start.toStdString();
        EXPECT_GE(rowStarting(lines, QStringLiteral("Bill # INV-76")), 0) << "the bill row";
    }
}

// The paper strip's rows for the three ways a bill is paid, as the printer profile shows them.
TEST_F(BillPreviewScreenTest, TheReceiptShowsTheRowsOfHowTheBillWasPaid)
{
    // Returns a fresh bill each time, so the fields that one case sets, such as the returned line,
    // are not still there in the next.
    const auto base = [] {
        ReceiptDocumentData d;
        d.billNo = QStringLiteral("INV-12345");
        d.date = QDateTime(QDate(2026, 3, 14), QTime(15, 30));
        d.storeName = QStringLiteral("Raza Traders");
        d.storeAddress = QStringLiteral("Shop 4, Anarkali, Lahore");
        d.storePhone = QStringLiteral("042-1234567");
        d.partyName = QStringLiteral("Khalid");
        d.items = {{QStringLiteral("Chai"), 2, Money::fromRupees(300)}, {QStringLiteral("Rice"), 4, Money::fromRupees(100)}};
        d.subtotal = d.netTotal = Money::fromRupees(1000);
        return d;
    };
    const struct {
        const char* what;
        std::function<void(ReceiptDocumentData&)> edit;
        QStringList shown;
        QStringList notShown; // rows that begin so
    } cases[] = {
        {"cash with change",
         [](ReceiptDocumentData& d) {
             d.paymentMethod = QStringLiteral("Cash");
             d.receivedAmount = Money::fromRupees(1050);
             d.changeAmount = Money::fromRupees(50);
         },
         {"Sub Total: | 1000.00", "Net Amount: | 1000.00", "Received: | 1050.00", "Change: | 50.00", "Payment: | Cash"},
         {"Paid Amount:", "Balance Due:", "Discount", "Tax:", "Returned"}},
        {"on credit",
         [](ReceiptDocumentData& d) {
             // The data carries a paid amount of zero and the full 1000 as balance, yet neither
             // row is expected: a bill wholly on credit shows the net amount and the word Credit
             // only.
             d.paymentMethod = QStringLiteral("Credit");
             d.paidAmount = Money{};
             d.balanceDue = Money::fromRupees(1000);
         },
         {"Net Amount: | 1000.00", "Payment: | Credit"},
         {"Received:", "Change:", "Paid Amount:", "Balance Due:"}},
        {"partly paid, with a discount and a returned line",
         [](ReceiptDocumentData& d) {
             // The sums follow the bill: 1000 less 100 discount less 50 returned is 850 net, and
             // 300 paid leaves 550 due. The returned line is expected with a negative quantity and
             // amount, "-1 | 50 | -50".
             d.paymentMethod = QStringLiteral("Partial Payment");
             d.discount = Money::fromRupees(100);
             d.returnedItems = {{QStringLiteral("Sugar"), 1, Money::fromRupees(50)}};
             d.returnedAmount = Money::fromRupees(50);
             d.netTotal = Money::fromRupees(850);
             d.paidAmount = Money::fromRupees(300);
             d.balanceDue = Money::fromRupees(550);
             d.receivedAmount = Money::fromRupees(300);
         },
         {"Discount: | -100.00", "Returned / Refund: | -50.00", "Net Amount: | 850.00", "Paid Amount: | 300.00",
          "Balance Due: | 550.00", "Payment: | Partial Payment", "Sugar [RETURNED] | -1 | 50 | -50"},
         {"Change:"}},
    };
    // One widget serves all the cases, so setReceipt() has to replace the previous bill
    // completely. A row left over from the case before would be caught by the notShown lists.
    BillPreviewReceipt receipt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReceiptDocumentData d = base();
        c.edit(d);
        receipt.setReceipt(d, PrinterStudioSettingsModel{});
        const QStringList lines = receipt.shownLines();
        for (const QString& row : {QStringLiteral("Raza Traders"), QStringLiteral("Item | Qty | Rate | Amount"),
                                   QStringLiteral("Chai | 2 | 300 | 600"), QStringLiteral("Rice | 4 | 100 | 400"),
                                   QStringLiteral("Customer: Khalid"), QStringLiteral("Total Items: 2  |  Total Qty: 6"),
                                   QStringLiteral("[Code 128: INV-12345]"), QStringLiteral("Powered by: Talvoro")})
            EXPECT_TRUE(lines.contains(row)) << row.toStdString() << "\n" << lines.join(u'\n').toStdString();
        for (const QString& row : c.shown)
            EXPECT_TRUE(lines.contains(row)) << row.toStdString() << "\n" << lines.join(u'\n').toStdString();
        for (const QString& start : c.notShown)
            for (const QString& line : lines)
                EXPECT_FALSE(line.startsWith(start)) << line.toStdString();
        // Summary rows keep the order of the bill's arithmetic.
        EXPECT_GE(rowStarting(lines, QStringLiteral("Sub Total:")), 0);
        // The check above is needed for this one to mean anything: a missing "Sub Total:" would
        // give -1 and pass as the smaller index. A missing "Net Amount:" fails here by itself.
        EXPECT_LT(rowStarting(lines, QStringLiteral("Sub Total:")), rowStarting(lines, QStringLiteral("Net Amount:")));
    }
}

// The payment's wording is read whole on every paper: a long one wraps under itself.
TEST_F(BillPreviewScreenTest, ThePaymentLineIsNeverCutShort)
{
    ReceiptDocumentData d;
    d.billNo = QStringLiteral("INV-12346");
    d.storeName = QStringLiteral("Raza Traders");
    d.items = {{QStringLiteral("Chai"), 2, Money::fromRupees(300)}};
    d.subtotal = d.netTotal = Money::fromRupees(600);
    d.paidAmount = Money::fromRupees(200);
    d.balanceDue = Money::fromRupees(400);
    BillPreviewReceipt receipt;
    // A short and a long wording are each tried on three paper widths, since the narrow 58 mm
    // sheet is where the longer one has the least room.
    for (const char* method : {"Partial Payment", "Partial Payment (Meezan Bank)"}) {
        for (const double paperMm : {58.0, 80.0, 112.0}) {
            SCOPED_TRACE(std::string(method) + " on " + std::to_string(int(paperMm)) + " mm");
            PrinterStudioSettingsModel profile;
            profile.paperWidthMm = paperMm;
            d.paymentMethod = QString::fromLatin1(method);
            receipt.setReceipt(d, profile);
            // The widget is given the size that belongs to the paper before its painted texts are
            // read. Where a text wraps depends on the width, and the height has to be worked out
            // for that same width.
            receipt.resize(BillPreviewReceipt::sheetWidthFor(paperMm), receipt.heightAt(BillPreviewReceipt::sheetWidthFor(paperMm)));
            bool whole = false;
            for (const QString& painted : receipt.paintedTexts()) {
                // U+2026 is the ellipsis that Qt puts in place of text that does not fit, so
                // finding it means something was cut.
                EXPECT_FALSE(painted.contains(QChar(0x2026))) << painted.toStdString();
                // A wrapped wording holds line breaks, so these become spaces before the
                // comparison. "Partial Payment\n(Meezan Bank)" then equals the method's name. The
                // copy is needed because replace() changes the string it is called on.
                whole = whole || QString(painted).replace(u'\n', u' ') == QLatin1String(method);
            }
            EXPECT_TRUE(whole) << receipt.paintedTexts().join(QStringLiteral(" / ")).toStdString();
        }
    }
}

TEST_F(BillPreviewScreenTest, TheProfileDecidesWhatTheStripShows)
{
    // The bill has data for every row that the profile can switch off. A row missing below is
    // therefore missing because of the setting and not for want of data.
    ReceiptDocumentData d;
    d.billNo = QStringLiteral("Bill #55");
    d.partyName = QStringLiteral("Khalid");
    d.partyPhone = QStringLiteral("03001234567");
    d.cashierName = QStringLiteral("Sara");
    d.cashierSlot = QStringLiteral("Counter 2");
    d.invoiceMode = QStringLiteral("fbr");
    d.fbrInvoiceNumber = QStringLiteral("100482-20261217-72491824-045120");
    d.fbrStatus = QStringLiteral("accepted");
    d.netTotal = Money::fromRupees(10);
    const struct {
        const char* what;
        // Each edit is applied to a default profile, in which these rows are on, so a case names
        // only what it turns off.
        std::function<void(PrinterStudioSettingsModel&)> edit;
        QStringList shown;
        QStringList notShownPrefixes;
    } cases[] = {
        {"everything on, a reported bill",
         [](PrinterStudioSettingsModel&) {},
         {"Mobile: 03001234567", "Cashier: Sara (Counter 2)", "FBR Invoice No (IRN): 100482-20261217-72491824-045120", "FBR DIGITAL POS INVOICE 🇵🇰",
          "Verify via FBR Tax Asaan App or SMS 9966"},
         {"Verified Shop & Return Slip QR"}},
        {"no customer, no slot, no barcode",
         [](PrinterStudioSettingsModel& p) {
             // Turning the slot off changes a row and does not remove it: "Cashier: Sara (Counter
             // 2)" becomes "Cashier: Sara". Turning the customer off removes both the name and the
             // mobile row.
             p.showCustomer = false;
             p.showCashierSlot = false;
             p.showBarcode = false;
         },
         {"Cashier: Sara"},
         {"Customer:", "Mobile:", "[Code 128"}},
        {"no cashier, no counts, no powered-by",
         [](PrinterStudioSettingsModel& p) {
             p.showCashierName = false;
             p.showTotalItemsCount = false;
             p.showPoweredBy = false;
         },
         {},
         {"Cashier:", "Total Items:", "Powered by"}},
    };
    BillPreviewReceipt receipt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrinterStudioSettingsModel p;
        c.edit(p);
        receipt.setReceipt(d, p);
        const QStringList lines = receipt.shownLines();
        for (const QString& row : c.shown)
            EXPECT_TRUE(lines.contains(row)) << row.toStdString() << "\n" << lines.join(u'\n').toStdString();
        for (const QString& start : c.notShownPrefixes)
            for (const QString& line : lines)
                EXPECT_FALSE(line.startsWith(start)) << line.toStdString();
        EXPECT_GE(rowStarting(lines, QStringLiteral("Bill #55 | Date:")), 0)
            << "a number that begins with Bill is shown as it is\n" << lines.join(u'\n').toStdString();
    }

    // A bill the authority has not accepted never looks like its invoice.
    const struct {
        const char* status;
        const char* number;
        const char* label;
    } unreported[] = {{"pending_upload", nullptr, "FBR: pending upload"},
                      {"rejected", nullptr, "FBR: not accepted"},
                      {"accepted", "Not Available", "FBR: not accepted"}};
    // The third entry has the status "accepted" but a placeholder text for its number, so the
    // status alone is not enough to show the bill as reported.
    for (const auto& u : unreported) {
        SCOPED_TRACE(u.status);
        // A copy of the accepted bill with only the status and the number changed. The null number
        // becomes an empty optional, not an empty string.
        ReceiptDocumentData pending = d;
        pending.fbrStatus = QString::fromLatin1(u.status);
        pending.fbrInvoiceNumber = u.number ? std::optional(QString::fromLatin1(u.number)) : std::nullopt;
        receipt.setReceipt(pending, PrinterStudioSettingsModel{});
        const QStringList lines = receipt.shownLines();
        EXPECT_TRUE(lines.contains(QString::fromLatin1(u.label))) << lines.join(u'\n').toStdString();
        // The rows are searched anywhere in their text, so an invoice heading with something in
        // front of it is found as well.
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(QStringLiteral("FBR Invoice No")) || line.contains(QStringLiteral("FBR DIGITAL POS INVOICE"))
                         || line.contains(QStringLiteral("Verify via FBR")))
                << line.toStdString();
    }
}

// A bill the authority's test service accepted shows as a test bill: none of the authority's
// invoice, though the bill keeps the test number, a QR text and the POS id.
TEST_F(BillPreviewScreenTest, ASandboxAnswerShowsAsATestBill)
{
    // Kept in a variable because it is used twice, first as the bill's QR text and then in the
    // list of things that must not appear on the strip.
    const QString link = QStringLiteral("https://verify.example/?irn=SBX-100482-000077&posid=100482");
    ReceiptDocumentData d;
    d.billNo = QStringLiteral("INV-9001");
    d.date = QDateTime(QDate(2026, 12, 19), QTime(18, 30));
    d.storeName = QStringLiteral("Ali Traders");
    d.partyName = QStringLiteral("Khalid");
    d.items = {{QStringLiteral("Sugar"), 2, Money::fromRupees(150)}};
    d.subtotal = Money::fromRupees(300);
    d.netTotal = Money::fromRupees(300);
    d.invoiceMode = QStringLiteral("fbr");
    d.fbrStatus = QStringLiteral("sandbox_accepted");
    d.fbrInvoiceNumber = QStringLiteral("SBX-100482-000077");
    d.fbrQrCode = link;
    d.fbrPosId = QStringLiteral("100482");
    BillPreviewReceipt receipt;
    receipt.setReceipt(d, PrinterStudioSettingsModel{});
    const QStringList lines = receipt.shownLines();
    // The rows are joined so that one search covers the whole strip, whichever row a forbidden
    // text might be part of.
    const QString all = lines.join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("SANDBOX — not a tax invoice"))) << all.toStdString();
    // A reported bill leaves this row out, as the profile test above expects, so its presence
    // shows that the strip takes the test bill for an ordinary one.
    EXPECT_TRUE(lines.contains(QStringLiteral("Verified Shop & Return Slip QR"))) << "the slip QR of a normal bill\n" << all.toStdString();
    for (const QString& fiscal : {QStringLiteral("FBR DIGITAL POS INVOICE"), QStringLiteral("FEDERAL BOARD OF REVENUE"),
                                  QStringLiteral("FBR Invoice No"), QStringLiteral("POS Registration ID"), QStringLiteral("SBX-100482-000077"),
                                  QStringLiteral("Verify via FBR"), link})
        EXPECT_FALSE(all.contains(fiscal)) << fiscal.toStdString() << "\n" << all.toStdString();

    // 380 is the sheet width of 80 mm paper. Picture and check both use heightAt(380), so the
    // extra rows of this bill have to be counted in the height or the picture would come out
    // different.
    const QString path = renderPng(receipt, QStringLiteral("bill_preview_sandbox_receipt"), 380, receipt.heightAt(380));
    const QImage shot(path);
    ASSERT_FALSE(shot.isNull()) << path.toStdString();
    EXPECT_EQ(shot.height(), receipt.heightAt(380)) << "the whole strip is in the picture, nothing cut";
}

TEST_F(BillPreviewScreenTest, TheSheetIsAsWideAsThePaperAllows)
{
    // Neighbouring papers share a sheet: 58 and 62 mm both give 300, 80 and 88 give 380, 104 and
    // 155 give 470, and 210 gives 560. The pairs fix the width as going up in steps and not in
    // proportion to the paper.
    const struct {
        double paperMm;
        int sheet;
    } widths[] = {{58, 300}, {62, 300}, {80, 380}, {88, 380}, {104, 470}, {155, 470}, {210, 560}};
    for (const auto& w : widths) {
        SCOPED_TRACE(w.paperMm);
        EXPECT_EQ(BillPreviewReceipt::sheetWidthFor(w.paperMm), w.sheet);
    }
    PrinterStudioSettingsModel p;
    p.leftMarginMm = 1;
    p.rightMarginMm = 20;
    p.topMarginMm = 0;
    p.bottomMarginMm = 30;
    // QMargins takes left, top, right, bottom, which is not the order in which the fields are set
    // above. So left 1 mm gives 8, top 0 mm gives 10, right 20 mm gives 42 and bottom 30 mm gives
    // 36; even a zero margin leaves some space.
    EXPECT_EQ(BillPreviewReceipt::innerMargins(p), QMargins(8, 10, 42, 36));

    // On the screen the strip takes the table's width in a wide window.
    PrinterStudioSettingsModel profile = printerStudioProvider().state();
    // The profile belongs to a shared provider, so the original is kept here and put back after
    // the loop for the tests that follow.
    const PrinterStudioSettingsModel kept = profile;
    // One paper from three of the four steps: 58 mm at 300, 80 mm at 380 and 210 mm at 560.
    for (const auto& w : {widths[0], widths[2], widths[6]}) {
        SCOPED_TRACE(w.paperMm);
        profile.paperWidthMm = w.paperMm;
        // The profile is set before open(), so the screen is built with the paper of this case.
        printerStudioProvider().setState(profile);
        open(newBill(QStringLiteral("INV-7601")));
        settle();
        EXPECT_EQ(screen->receipt()->width(), w.sheet);
        // The height must be the one for this width, as narrower paper wraps more text and needs a
        // longer strip.
        EXPECT_EQ(screen->receipt()->height(), screen->receipt()->heightAt(w.sheet));
    }
    printerStudioProvider().setState(kept);
}

TEST_F(BillPreviewScreenTest, TheTitleAndTheBackArrow)
{
    // "Bill #77" is already a full title and is kept, while "Bill-9" still gets the words in
    // front. Beginning with "Bill" is therefore not enough to leave them out.
    const struct {
        const char* billNo;
        const char* title;
    } titles[] = {{"INV-12345", "Bill # INV-12345"}, {"Bill #77", "Bill #77"}, {"Bill-9", "Bill # Bill-9"}};
    for (const auto& t : titles) {
        SCOPED_TRACE(t.billNo);
        open(newBill(QString::fromLatin1(t.billNo)));
        EXPECT_EQ(screen->titleLabel()->text(), QString::fromUtf8(t.title));
    }
    // In Urdu the words are Urdu and the number stays as the bill has it.
    run(localeProvider().setLocale(QStringLiteral("ur")));
    // In Urdu the English words inside a number such as "Bill #77" give way to the Urdu ones and
    // only 77 is kept, while INV-12345 stays whole.
    for (const auto& [billNo, title] : {std::pair{"INV-12345", u"بل نمبر INV-12345"}, std::pair{"Bill #77", u"بل نمبر 77"}}) {
        SCOPED_TRACE(billNo);
        open(newBill(QString::fromLatin1(billNo)));
        EXPECT_EQ(screen->titleLabel()->text(), QString::fromUtf16(title));
        const QStringList lines = screen->receipt()->shownLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u"خالص رقم:"_qs); }))
            << lines.join(u'\n').toStdString();
    }
    // The locale is shared state, so it returns to English for the tests that follow.
    run(localeProvider().setLocale(QStringLiteral("en")));
    // Opened with nothing to go back to, the arrow goes to the bill book.
    routerProvider().go(QStringLiteral("/bill_book"));
    // go() has replaced the stack, so there is no earlier page. leave() is called directly and
    // must fall back to the bill book and not try to step back from the only page.
    screen->leave();
    EXPECT_EQ(routerProvider().location(), QStringLiteral("/bill_book"));
}

TEST_F(BillPreviewScreenTest, ACashierDeviceHasNoStudioIconButKeepsConfigure)
{
    const struct {
        const char* what;
        QVariantMap session;
        // Tells whether the icon that opens the printer studio is expected to be visible.
        bool tuneShown;
    } devices[] = {
        {"the owner's device", kOwnerSession, true},
        {"a cashier's device", {{"role", "cashier"}, {"permission_level", 5}, {"is_active", true}}, false},
    };
    for (const auto& d : devices) {
        SCOPED_TRACE(d.what);
        // The session is set before open(), because the screen is built for the device it opens
        // on.
        DeviceSessionService::instance().setSession(d.session);
        open(newBill(QStringLiteral("INV-7701")));
        auto* tune = find<QToolButton>("billPreviewStudio");
        // The button is expected to exist on both devices. On the cashier's it is hidden, so the
        // check below is on visibility.
        ASSERT_NE(tune, nullptr);
        EXPECT_EQ(tune->isVisible(), d.tuneShown);
        EXPECT_TRUE(find<QWidget>("printerConfigureButton")->isVisible());
        EXPECT_TRUE(find<QWidget>("billPreviewQuickPrint")->isVisible());
        EXPECT_TRUE(find<QWidget>("billPreviewGuide")->isVisible());
    }
}

TEST_F(BillPreviewScreenTest, ThePanelSummarisesTheProfile)
{
    PrinterStudioSettingsModel roll;
    roll.paperWidthMm = 80;
    roll.leftMarginMm = 3.5;
    roll.rightMarginMm = 4.5;
    // The panel's text functions are static and work from a profile alone, so the first part of
    // this test needs no screen.
    const QString summary = BillPreviewPanel::summaryText(roll, 3);
    // Only the fixed words around the figures are compared. The safe width and the estimate are
    // computed from the profile and the number of lines, and stay free to change.
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Printer Studio: 80mm Roll · Safe "))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("mm · Est "))) << summary.toStdString();
    EXPECT_EQ(BillPreviewPanel::marginsText(roll), QStringLiteral("Margins L/R: 3.5/4.5mm · Cols 38:13:22:27"));
    PrinterStudioSettingsModel sheet;
    sheet.isContinuousRoll = false;
    sheet.paperSizeKey = QStringLiteral("a4");
    EXPECT_TRUE(BillPreviewPanel::summaryText(sheet, 3).startsWith(QStringLiteral("Printer Studio: A4 Multi-Page · ~")));

    const ReceiptPrinter pos80{QStringLiteral("POS-80"), QStringLiteral("POS-80"), true, true};
    // While the search is running its message wins, even with a printer already chosen. The chosen
    // printer is named only once the search is over.
    EXPECT_EQ(BillPreviewPanel::printerLineText(true, pos80), QStringLiteral("Detecting USB / Bluetooth printers..."));
    EXPECT_EQ(BillPreviewPanel::printerLineText(false, std::nullopt),
              QStringLiteral("Select USB / Bluetooth Thermal Printer >"));
    EXPECT_EQ(BillPreviewPanel::printerLineText(false, pos80), QStringLiteral("Thermal Printer: POS-80 (Tap to change)"));

    open(newBill(QStringLiteral("INV-7801")));
    const struct {
        const char* name;
        const char* tip;
    } squares[] = {{"billEditAction", "Edit Bill"},
                   {"billWhatsAppAction", "Share on WhatsApp"},
                   {"billDownloadAction", "Download Bill"},
                   {"billPrintAction", "Print Receipt"}};
    for (const auto& s : squares) {
        auto* b = find<QToolButton>(s.name);
        ASSERT_NE(b, nullptr) << s.name;
        EXPECT_EQ(b->toolTip(), QString::fromLatin1(s.tip));
        EXPECT_EQ(b->height(), 52);
        EXPECT_GE(b->width(), 52);
    }
    EXPECT_EQ(screen->panel()->doneButton()->text(), QStringLiteral("DONE"));
    // The saving state is set on the panel directly, with no save running. This tests the panel's
    // own response, apart from the saver that normally drives it.
    screen->panel()->setSaving(true);
    EXPECT_EQ(screen->panel()->doneButton()->text(), QStringLiteral("SAVING..."));
    EXPECT_FALSE(screen->panel()->doneButton()->isEnabled());
    EXPECT_FALSE(screen->panel()->newBillButton()->isEnabled());
}

// The four actions say their words beside their icons where the panel has room; a phone-wide
// window shows the icons alone, and every action still names itself to a tooltip and a reader.
TEST_F(BillPreviewScreenTest, TheActionsSayTheirWordsWhereThereIsRoom)
{
    const struct {
        const char* name;
        const char* word;
        const char* tip;
    } actions[] = {{"billEditAction", "Edit", "Edit Bill"},
                   {"billWhatsAppAction", "WhatsApp", "Share on WhatsApp"},
                   {"billDownloadAction", "Save PDF", "Download Bill"},
                   {"billPrintAction", "Print", "Print Receipt"}};
    for (const int width : {1366, 1024, 400}) {
        SCOPED_TRACE(width);
        open(newBill(QStringLiteral("INV-7802")), width);
        // Both desktop widths have room for the words, and the 400 wide phone window does not.
        const bool worded = width >= 1024;
        QRect row;
        for (const auto& a : actions) {
            auto* b = find<QToolButton>(a.name);
            ASSERT_NE(b, nullptr) << a.name;
            EXPECT_EQ(b->toolTip(), QString::fromLatin1(a.tip)) << a.name;
            EXPECT_EQ(b->accessibleName(), QString::fromLatin1(a.tip)) << a.name;
            // The word stays set on the button at every width; only the button style decides
            // whether it is drawn. A resize therefore has no text to put back.
            EXPECT_EQ(b->text(), QString::fromLatin1(a.word)) << a.name;
            EXPECT_EQ(b->toolButtonStyle(), worded ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly) << a.name;
            if (worded) {
                // sizeHint() is the width Qt needs for the icon and the word together, so anything
                // narrower would cut the word.
                EXPECT_GE(b->width(), b->sizeHint().width()) << a.name << ": the word is not cut";
            }
            // Positions are mapped to the screen, because the buttons' own coordinates are
            // relative to their parent and could not be compared with the screen's rectangle.
            const QRect at(b->mapTo(screen, QPoint(0, 0)), b->size());
            EXPECT_TRUE(screen->rect().contains(at)) << a.name << " lies inside the window";
            // For the first action the rectangle is still empty, and an empty QRect intersects
            // nothing, so that check passes. Each later action is compared with the one just
            // before it.
            EXPECT_FALSE(row.intersects(at)) << a.name << " overlaps the action before it";
            row = at;
        }
    }
}

TEST_F(BillPreviewScreenTest, ThePrinterChoiceIsRememberedAndQuickPrintGoesStraightToIt)
{
    printing().printers = {QStringLiteral("Office A4"), QStringLiteral("POS-80")};
    printing().jobs.clear();
    // A printer remembered from elsewhere would decide the first choice, so the preference is
    // removed before the screen opens and looks for one.
    Preferences::instance().remove(kPreferredThermalPrinterUrl);
    open(newBill(QStringLiteral("INV-7901")));
    // The printers are loaded after the screen opens. Clicking the line before that would show the
    // dialog without its rows.
    ASSERT_TRUE(waitUntil([this] { return !screen->isLoadingPrinters() && !screen->printers().isEmpty(); }));

    click("printerLine");
    auto* dialog = waitForDialog<BillPreviewPrinterDialog>("receiptPrinterDialog");
    ASSERT_NE(dialog, nullptr);
    QList<QPushButton*> rows = dialog->findChildren<QPushButton*>("receiptPrinterRow");
    ASSERT_EQ(rows.size(), 2);
    QPushButton* office = nullptr;
    // The row is found by its label, so the test does not depend on the order in which the dialog
    // lists the printers.
    for (QPushButton* r : rows)
        if (r->findChild<QLabel*>("receiptPrinterName")->text() == QLatin1String("Office A4"))
            office = r;
    ASSERT_NE(office, nullptr);
    // The tick is a child widget that only the chosen row has, so counting those children shows
    // that exactly one row is marked.
    int checks = 0;
    for (QPushButton* r : rows)
        checks += r->findChild<QWidget*>("receiptPrinterCheck") ? 1 : 0;
    EXPECT_EQ(checks, 1) << "the current choice is ticked";
    office->click();
    settle();
    ASSERT_TRUE(screen->selectedPrinter().has_value());
    EXPECT_EQ(screen->selectedPrinter()->name, QStringLiteral("Office A4"));
    // The choice is kept in two places, the address in the preferences and the name in the printer
    // profile. Both must name the same printer, as must the line on the panel.
    EXPECT_EQ(Preferences::instance().getString(kPreferredThermalPrinterUrl).value_or(QString()), screen->selectedPrinter()->url);
    EXPECT_EQ(printerStudioProvider().state().preferredPrinterName.value_or(QString()), QStringLiteral("Office A4"));
    EXPECT_EQ(find<QPushButton>("printerLine")->text(), QStringLiteral("Thermal Printer: Office A4 (Tap to change)"));

    click("billPreviewQuickPrint");
    settle();
    // The size is asserted and not just expected, because the lines below read the first job and
    // would go outside an empty list.
    ASSERT_EQ(printing().jobs.size(), 1);
    EXPECT_EQ(printing().jobs[0].printer, QStringLiteral("Office A4"));
    EXPECT_TRUE(printing().jobs[0].pdf.startsWith("%PDF"));
    EXPECT_FALSE(previewShown()) << "no dialog on the way";
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("Sent Bill #INV-7901 to Office A4"));
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    EXPECT_EQ(storedWithNumber(QStringLiteral("INV-7901")), 1);

    // The printer went away meanwhile: the print service says no, and the screen says so.
    printing().printers = {QStringLiteral("POS-80")};
    SnackBar::clearLast();
    click("billPreviewQuickPrint");
    settle();
    // The count is still 1, the job from the first print, so the refused one added nothing and did
    // not go to POS-80, the printer that remains.
    EXPECT_EQ(printing().jobs.size(), 1);
    EXPECT_FALSE(previewShown()) << "a refused print does not fall back to the preview";
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("Print canceled or printer unavailable."));
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::warning);
    EXPECT_EQ(storedWithNumber(QStringLiteral("INV-7901")), 1) << "still the one bill";
    // The choice just made was written to the shared preferences and is removed so that later
    // screens start without it.
    Preferences::instance().remove(kPreferredThermalPrinterUrl);
}

// The pictures: a phone and a desktop window, each in English and in Urdu.
TEST_F(BillPreviewScreenTest, Pictures)
{
    // renderLooks() gets one function that builds the screen and one that checks it once shown.
    // The builder makes a new bill and a new screen at each call, so no look inherits the state of
    // another.
    renderLooks(
        QStringLiteral("bill_preview"),
        [this] {
            QVariantMap bill = newBill(QStringLiteral("INV-8001"));
            return static_cast<QWidget*>(new BillPreviewScreen(bill));
        },
        [](QWidget& shown) -> QWidget* {
            auto* s = qobject_cast<BillPreviewScreen*>(&shown);
            EXPECT_NE(s, nullptr);
            // EXPECT_NE reports a failure but does not stop the function, so the null case has to
            // return here before the pointer is used.
            if (!s)
                return nullptr;
            // Everything of the panel in sight, and the strip no wider than the window.
            EXPECT_LE(s->receipt()->width(), shown.width());
            EXPECT_EQ(s->receipt()->layoutDirection(), Qt::LeftToRight) << "the receipt's columns keep their order in Urdu too";
            // Its own words in the language shown.
            EXPECT_TRUE(s->receipt()->shownLines().contains(translate(QStringLiteral("Powered by: Talvoro"))));
            for (const char* name : {"billDoneButton", "billNewButton", "billPrintAction", "printerLine", "printerSummary"}) {
                QWidget* w = shown.findChild<QWidget*>(QLatin1String(name));
                EXPECT_TRUE(w && w->isVisible()) << name;
            }
            return nullptr;
        },
        kWindowLooks);
}

// Chosen in Urdu, the title and the receipt's own words are Urdu, the shop's data as stored.
TEST_F(BillPreviewScreenTest, PicturesInUrdu)
{
    // The language is chosen before anything is built, and the last line of the test sets it back
    // to English for those that follow.
    chooseLanguage(QStringLiteral("ur"));
    static constexpr Look looks[] = {{"ur_language_phone", false, true, 400, 800}, {"ur_language_desktop", false, true, 1366, 768}};
    renderLooks(
        QStringLiteral("bill_preview"),
        [this] { return static_cast<QWidget*>(new BillPreviewScreen(newBill(QStringLiteral("INV-8001")))); },
        [](QWidget& shown) -> QWidget* {
            auto* s = qobject_cast<BillPreviewScreen*>(&shown);
            if (!s) {
                ADD_FAILURE() << "no preview";
                return nullptr;
            }
            EXPECT_EQ(s->titleLabel()->text(), u"بل نمبر INV-8001"_qs);
            // The rows are joined so that the parts listed below can be found inside longer rows,
            // such as a label with its amount.
            const QString lines = s->receipt()->shownLines().join(u'\n');
            // The bill number is passed through leftToRight() here too, so the expected text
            // carries the same direction marks as the row on the strip. A plain "INV-8001" after
            // the Urdu words would not match if marks stood between them.
            for (const QString& urdu : {u"بل نمبر "_qs + bidi_text::leftToRight("INV-8001"), u"تاریخ:"_qs, u"گاہک: Khalid"_qs, u"آئٹم"_qs,
                                        u"ذیلی میزان:"_qs, u"خالص رقم:"_qs})
                EXPECT_TRUE(lines.contains(urdu)) << urdu.toStdString() << " in\n" << lines.toStdString();
            // The English labels are looked for as well, because a row that showed both languages
            // would pass the check above.
            for (const char* english : {"Sub Total:", "Net Amount:", "Customer:", "Date:", "Verified Shop"})
                EXPECT_FALSE(lines.contains(QLatin1String(english))) << english;
            EXPECT_TRUE(lines.contains(QStringLiteral("Chai"))) << "the goods as the shop named them";
            return nullptr;
        },
        looks);
    chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv::test
