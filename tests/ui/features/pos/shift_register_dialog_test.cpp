// The shift register dialog: opening a shift with its cash, cash put in and taken out, a closing
// count from the notes or a typed total (never none), the refunds the bills show in the figures,
// the stored and the printed difference being one number, the cashier panel, the recent closed
// shifts with their reports, and how the dialog looks.
#include "features/pos/services/shift_amount_text.h"
#include "features/pos/services/shift_bills.h"
#include "features/pos/state/pos_shifts_notifier.h"
#include "features/pos/widgets/pos_shift_register_dialog.h"
#include "features/pos/widgets/pos_shift_register_view.h"

#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/platform/plugin_registry.h"
#include "core/services/cashier_launchers.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/utils/bidi_text.h"
#include "core/widgets/print_or_preview.h"
#include "core/widgets/snack_bar.h"
#include "core/utils/clock.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "support/pdf_tools.h"
#include "support/shift_bill_rows.h"
#include "ui/features/pos/counter_cart_fixture.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QScopeGuard>

#include <functional>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace tv::test {
namespace {

// Works the shift register dialog as a cashier would, typing into fields and pressing buttons, and
// compares three accounts of the same shift: the figures on screen, the shift the notifier holds,
// and the report sent to the fake printer. openDialog() starts the dialog without waiting for its
// end and sets `closed` when it is gone; press() returns the message shown for a button. Some
// tests write shifts or bills straight into the offline tables first, and must do so before the
// dialog reads them. A dialog has to be closed before the next openDialog(), because `dialog`
// points at one view only.
class ShiftRegisterDialogTest : public CounterCartTest {
protected:
    void SetUp() override
    {
        CounterCartTest::SetUp();
        // The fake printer is reached through the plugin registry, so jobs left by an earlier test
        // would upset the counts here.
        printing().jobs.clear();
        printing().dialogAccepts = true;
    }
    void TearDown() override
    {
        // One test puts in a launcher that refers to its own local counter; it must not be
        // callable once that test is over.
        cashierLaunchers() = {};
        CounterCartTest::TearDown();
    }
    static FakePrinting& printing() { return *PluginRegistry::instance().get<FakePrinting>(plugin_names::printing); }
    void openDialog()
    {
        if (!host)
            window();
        closed = false;
        // The fixture is passed as an argument and not captured. A coroutine copies its arguments
        // into its frame, but captures belong to the lambda object, which is gone at the end of
        // this statement while the dialog is still up.
        startDetached([](ShiftRegisterDialogTest* self) -> QCoro::Task<> {
            auto showing = showPosShiftRegisterDialog(self->host.get(), self->symbol() + u' ');
            co_await showing;
            // Reached only when the awaited dialog has finished, so `closed` means really gone and
            // not merely that a button was pressed.
            self->closed = true;
        }(this));
        dialog = waitForDialog<PosShiftRegisterView>("shiftRegisterDialog");
        ASSERT_TRUE(dialog);
    }
    void closeDialog()
    {
        QTest::mouseClick(dialog->findChild<QPushButton*>("shiftDialogClose"), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([this] { return closed; }));
        settle();
    }
    void type(const char* field, const QString& text)
    {
        auto* edit = dialog->findChild<QLineEdit*>(field);
        ASSERT_TRUE(edit) << field;
        // Cleared first, since the fields start with values such as "0". Real keystrokes then pass
        // through the field's own input handling, which setText would partly skip.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Presses the button and waits for the outcome's message.
    QString press(const char* button)
    {
        // Without this, the message of an earlier press would end the wait at once and be returned
        // as this one's.
        SnackBar::clearLast();
        auto* b = dialog->findChild<QPushButton*>(button);
        EXPECT_TRUE(b && b->isVisible()) << button;
        if (!b)
            return {};
        QTest::mouseClick(b, Qt::LeftButton);
        // The result of the wait is not tested here: if no message comes, the method returns an
        // empty text and the caller's comparison fails.
        waitUntil([] { return !SnackBar::lastText().isEmpty(); });
        settle();
        return SnackBar::lastText();
    }
    QString figure(const char* name) const
    {
        auto* label = dialog->findChild<QLabel*>(name);
        return label ? label->text() : QString();
    }
    QString rs(const char* amount) const { return symbol() + ' ' + amount; }
    static PosShiftsNotifier& shifts() { return posShiftsProvider(); }
    static QString business() { return run(BusinessService::instance().getActiveBusinessId()); }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    // The printed report's text with its rows kept on their lines; none without pdftotext.
    static std::optional<QString> printedText(const QByteArray& pdf)
    {
        const auto text = runPdfTool("pdftotext", pdf, {"-layout", "-"});
        // The face joins "ff" into one letter; read as typed.
        return text ? std::optional(text->normalized(QString::NormalizationForm_KC)) : std::nullopt;
    }
    // The first line that starts with the label wins. simplified() shrinks the gap between the
    // columns to one space, so a row can be compared as "Returns -Rs 500" whatever the layout's
    // spacing.
    static QString rowOf(const QString& text, const QString& label)
    {
        for (const QString& line : text.split(u'\n'))
            if (line.trimmed().startsWith(label))
                return line.simplified();
        return {};
    }

    PosShiftRegisterView* dialog = nullptr;
    bool closed = false;
};

TEST_F(ShiftRegisterDialogTest, AShiftOpensTakesDropsAndClosesWithTheCountedCash)
{
    openDialog();
    EXPECT_TRUE(dialog->findChild<QWidget*>("shiftOpenPage")->isVisible());
    EXPECT_FALSE(shifts().activeShift());
    EXPECT_EQ(dialog->findChild<QLineEdit*>("shiftRegisterName")->text(), "Main Counter");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("shiftOpeningCashField")->text(), "0");

    // The third character is a letter o, not a zero. The amount must be refused as a whole rather
    // than read as 12.
    type("shiftOpeningCashField", "12o0");
    EXPECT_EQ(press("shiftOpen"), "Enter the amount as a number, such as 1500.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_FALSE(shifts().activeShift()) << "nothing opened on a bad amount";
    EXPECT_EQ(dialog->findChild<QLineEdit*>("shiftOpeningCashField")->text(), "12o0") << "what was typed stays";

    type("shiftOpeningCashField", "1000");
    EXPECT_EQ(press("shiftOpen"), "Shift opened with " + rs("1000") + ".");
    ASSERT_TRUE(shifts().activeShift());
    EXPECT_EQ(shifts().activeShift()->openingCash, Money::fromRupees(1000));
    EXPECT_EQ(shifts().activeShift()->cashierName, "Owner") << "no cashier allocated to this counter";
    EXPECT_EQ(shifts().activeShift()->registerName, "Main Counter");
    EXPECT_TRUE(dialog->findChild<QWidget*>("shiftOpenedPage")->isVisible());
    EXPECT_FALSE(dialog->findChild<QPushButton*>("shiftOpen")->isVisible());
    EXPECT_EQ(figure("shiftOpeningCash"), rs("1000"));
    EXPECT_EQ(figure("shiftReturns"), rs("0")) << "no refunds: no minus";
    EXPECT_EQ(figure("shiftExpectedCash"), rs("1000"));
    EXPECT_EQ(figure("shiftDrops"), bidi_text::leftToRight("0 / 0")) << "no drops: no signs";

    type("shiftDropAmount", "200");
    type("shiftDropReason", "Change from bank");
    EXPECT_EQ(press("shiftAddCashIn"), "Cash put in: " + rs("200"));
    EXPECT_EQ(figure("shiftDrops"), bidi_text::leftToRight("+200 / 0")) << "nothing taken out: no minus";
    type("shiftDropAmount", "100");
    EXPECT_EQ(press("shiftAddCashOut"), "Cash taken out: " + rs("100"));
    type("shiftDropAmount", "0");
    EXPECT_EQ(press("shiftAddCashOut"), "Enter an amount above 0.");
    // A copy, because after closing there is no active shift to read; its id is what finds the
    // closed one later.
    const PosShiftModel open = *shifts().activeShift();
    EXPECT_EQ(open.cashInDrops, Money::fromRupees(200));
    EXPECT_EQ(open.cashOutDrops, Money::fromRupees(100));
    ASSERT_EQ(open.drops().size(), 2);
    EXPECT_EQ(open.drops()[0].reason, "Change from bank");
    // The reason typed for the first drop was not carried over to the second, which therefore gets
    // the default text.
    EXPECT_EQ(open.drops()[1].reason, "Cash Drop");
    EXPECT_EQ(figure("shiftDrops"), bidi_text::leftToRight("+200 / -100"));
    // 1000 opening + 200 put in - 100 taken out = 1100. The refused drop of 0 changed nothing.
    EXPECT_EQ(figure("shiftExpectedCash"), rs("1100"));

    // Two 500s and one 100 count 1100; with notes counted, a typed total does not count.
    auto* toggle = dialog->findChild<QPushButton*>("shiftCountToggle");
    type("shiftNote500", "2");
    type("shiftNote100", "1");
    type("shiftNote50", "x");
    EXPECT_EQ(toggle->accessibleName(), "Close Shift & Denomination Count (" + bidi_text::leftToRight(rs("1100")) + ")") << "a count that is no number is none";
    // A typed total of 1090 would mean a shortage of 10, so if it were used in place of the notes,
    // both the caption and the closing message would show it.
    type("shiftClosingCash", "1090");
    EXPECT_EQ(toggle->accessibleName(), "Close Shift & Denomination Count (" + bidi_text::leftToRight(rs("1100")) + ")") << "the counts win";
    type("shiftClosingNote", "  one note torn  ");
    EXPECT_EQ(press("shiftClose"), "Shift closed. Expected " + rs("1100") + ", counted " + rs("1100") + ", difference " + rs("0") + ".");
    EXPECT_FALSE(shifts().activeShift());
    const std::optional<PosShiftModel> closedShift = shifts().shiftById(open.id);
    ASSERT_TRUE(closedShift);
    EXPECT_FALSE(closedShift->isOpen());
    EXPECT_EQ(closedShift->closingCash, Money::fromRupees(1100));
    EXPECT_EQ(closedShift->cashDifference, Money{});
    EXPECT_EQ(closedShift->closingNote, "one note torn");
    // A shift stored without a count gives an empty object here, which then fails the comparison
    // instead of stopping the test.
    const QJsonObject notes = QJsonDocument::fromJson(closedShift->denominationsJson.value_or("").toUtf8()).object();
    // Only notes with a valid count are stored: the "x" typed for the 50s leaves no entry, not
    // even a zero.
    EXPECT_EQ(notes.toVariantMap(), QVariantMap({{"500", 2}, {"100", 1}}));

    // Closing prints the Z report on the roll, then the dialog goes.
    ASSERT_TRUE(waitUntil([] { return printing().jobs.size() == 1; }));
    EXPECT_EQ(printing().jobs[0].jobName, "Shift_Z_Report");
    EXPECT_TRUE(printing().jobs[0].printer.isEmpty()) << "through the dialog";
    ASSERT_TRUE(printing().jobs[0].page);
    // Page sizes are in points, 72 to the inch: 78 / 25.4 x 72 = 221.1. The margin of 14.17 is 5
    // mm by the same sum.
    EXPECT_NEAR(printing().jobs[0].page->sizePt.width(), 221.1, 0.01) << "78 mm";
    EXPECT_NEAR(printing().jobs[0].page->marginsPt.left(), 14.17, 0.01);
    // The height can be measured only where the PDF tool is at hand; without it this check is
    // passed over and the others still count.
    if (const auto painted = firstPageHeightPt(printing().jobs[0].pdf))
        EXPECT_NEAR(printing().jobs[0].page->sizePt.height(), *painted, 1) << "the roll cut at the report's own height";
    EXPECT_TRUE(waitUntil([this] { return closed; }));
}

// Every way of closing against every kind of refund: a drawer never counted is refused, and
// otherwise the difference stored with the shift is the one its Z report prints.
TEST_F(ShiftRegisterDialogTest, TheStoredDifferenceIsThePrintedOne)
{
    struct Closing {
        const char* name;
        QMap<int, int> notes;
        const char* typed;
        std::optional<qint64> countedPaisas; // none: refused
    };
    // The notes make 2 x 1000 + 3 x 100 = 2300, which is 230000 paisas. A typed "0" is a real
    // count of an empty drawer, whereas nothing typed at all is no count and must be refused.
    const Closing closings[] = {
        {"notes", {{1000, 2}, {100, 3}}, "", 230000},
        {"a typed total with paisas", {}, "2250.50", 225050},
        {"a typed zero", {}, "0", 0},
        {"nothing", {}, "", std::nullopt},
    };
    // A refund can reach a shift as a recorded transaction, as a return bill that names no shift
    // and is matched by its time, or as a negative line inside a sale bill. All three must end in
    // the same figures.
    enum class Refund { recordedOnly, billWithoutShift, returnedLine };
    const std::pair<const char*, Refund> refunds[] = {
        {"recorded only", Refund::recordedOnly},
        {"a return bill without a shift id", Refund::billWithoutShift},
        {"a returned line", Refund::returnedLine},
    };
    // Each shift an hour after the last, so no bill of one lies in the window of the next.
    FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0))};
    Clock::setInstance(&clock);
    // The fake clock is a local variable, so the global pointer to it has to be reset on every way
    // out, a failed ASSERT included. Declared after the clock, the guard runs before the clock is
    // destroyed.
    const auto restore = qScopeGuard([] { Clock::setInstance(nullptr); });
    int n = 0;
    for (const auto& [refundName, refund] : refunds) {
        for (const Closing& c : closings) {
            SCOPED_TRACE(std::string(refundName) + ", " + c.name);
            // Numbers the bills, so that no round writes over a bill of an earlier one.
            ++n;
            clock.advance(std::chrono::hours(1));
            const auto opened = run(shifts().openShift("", "", Money::fromRupees(1000)));
            ASSERT_TRUE(opened);
            ASSERT_TRUE(run(shifts().recordTransaction(false, "cash", Money::fromRupees(2000))));
            // Half a minute after the opening and well before the closing two minutes on, so the
            // bill falls inside the shift's own window.
            const QDateTime at = opened->openedAt.addSecs(30);
            // Each branch puts the same 500 back to the customer. In the last one the bill sells 2
            // x 500 = 1000 and takes one back for 500, which leaves its total at 500.
            if (refund == Refund::recordedOnly)
                ASSERT_TRUE(run(shifts().recordTransaction(true, "cash", Money::fromRupees(500))));
            else if (refund == Refund::billWithoutShift)
                putShiftBill(db(), business(), {.id = QString("ret-%1").arg(n), .number = QString("R-%1").arg(n), .totalRupees = -500,
                                                .returnedFrom = "INV-0", .createdAt = at});
            else
                putShiftBill(db(), business(), {.id = QString("sale-%1").arg(n), .number = QString("INV-%1").arg(n), .totalRupees = 500,
                                                .shiftId = opened->id, .createdAt = at,
                                                .lines = {{"Chai", 2, 500, 1000}, {"Chai", -1, 500, -500}}});
            // The close comes after the refund: a bill stamped past the closing is not the shift's.
            clock.advance(std::chrono::minutes(2));
            openDialog();
            // Waited for, since refunds found in the bills show only after those have been read.
            // The closing must not be pressed on figures that lack them.
            ASSERT_TRUE(waitUntil([&] { return figure("shiftReturns") == "-" + rs("500"); })) << figure("shiftReturns").toStdString();
            // 1000 opening + 2000 cash sales - 500 refunded = 2500, whichever way the refund was
            // made.
            EXPECT_EQ(figure("shiftExpectedCash"), rs("2500"));
            // The temporary byte array behind constData() lives until the whole call to type() has
            // returned, so the field's name stays valid throughout.
            for (auto it = c.notes.cbegin(); it != c.notes.cend(); ++it)
                type(QString("shiftNote%1").arg(it.key()).toLatin1().constData(), QString::number(it.value()));
            type("shiftClosingCash", c.typed);
            const QString said = press("shiftClose");
            if (!c.countedPaisas) {
                EXPECT_EQ(said, PosShiftRegisterView::kUncounted);
                EXPECT_TRUE(shifts().activeShift()) << "still open";
                closeDialog();
                // The refused shift is still open. It is closed through the notifier, without the
                // dialog, so that the next round can open its own.
                ASSERT_TRUE(run(shifts().closeShift("", {}, Money{})));
                continue;
            }
            ASSERT_TRUE(waitUntil([this] { return closed; }));
            const PosShiftModel stored = *shifts().shiftById(opened->id);
            EXPECT_EQ(stored.closingCash, Money::fromPaisas(*c.countedPaisas));
            EXPECT_EQ(stored.expectedCash, Money::fromRupees(2500));
            // Counted less expected: 2300 - 2500 = -200 for the notes, 2250.50 - 2500 = -249.50
            // for the typed total, and -2500 for the empty drawer.
            EXPECT_EQ(stored.cashDifference, Money::fromPaisas(*c.countedPaisas) - Money::fromRupees(2500));
            ASSERT_FALSE(printing().jobs.isEmpty());
            // The list of jobs grows over the rounds, so the last one belongs to this closing. The
            // printed rows are compared only where pdftotext is available; the stored values are
            // checked either way.
            if (const auto text = printedText(printing().jobs.last().pdf)) {
                EXPECT_EQ(rowOf(*text, "Difference"), "Difference " + shiftAmountText(symbol(), stored.cashDifference)) << text->toStdString();
                EXPECT_EQ(rowOf(*text, "Returns"), "Returns -" + rs("500"));
                EXPECT_EQ(rowOf(*text, "Expected Cash"), "Expected Cash " + rs("2500"));
            }
        }
    }
}

TEST_F(ShiftRegisterDialogTest, OnlyTheOwnersCounterChangesTheCashier)
{
    int opened = 0;
    // Stands in for the real allocation dialog and only counts its calls. The co_return makes the
    // lambda a coroutine, and its reference to the counter stays good because the lambda itself is
    // kept in cashierLaunchers() until TearDown.
    cashierLaunchers().allocationDialog = [&opened](QWidget*) -> QCoro::Task<> {
        ++opened;
        co_return;
    };
    DeviceSessionService& device = context().service<DeviceSessionService>();
    device.setSession({{"role", "owner"}});
    openDialog();
    EXPECT_EQ(labelText(dialog, "shiftCashierName"), "Cashier: Owner");
    auto* change = dialog->findChild<QPushButton*>("shiftChangeCashier");
    ASSERT_TRUE(change->isVisible());
    QTest::mouseClick(change, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return opened == 1; }));
    closeDialog();

    // A cashier's counter shows its own cashier and nobody else's details.
    device.setSession({{"role", "cashier"}, {"permission_level", 5}, {"device_name", "Bilal"}});
    openDialog();
    EXPECT_EQ(labelText(dialog, "shiftCashierName"), "Cashier: Bilal");
    EXPECT_FALSE(dialog->findChild<QPushButton*>("shiftChangeCashier")->isVisible());
    // Opens the shift with the values the fields start with. The message is not of interest here,
    // only whose name the shift gets.
    press("shiftOpen");
    ASSERT_TRUE(shifts().activeShift());
    EXPECT_EQ(shifts().activeShift()->cashierName, "Bilal");
    closeDialog();
    // Still the one call from the owner's visit; nothing in the cashier's opened the allocation
    // dialog.
    EXPECT_EQ(opened, 1);
}

// The list holds every counter's shifts: only closed ones are offered for their report, newest
// three, and the report printed is of the shift picked.
TEST_F(ShiftRegisterDialogTest, RecentClosedShiftsAreTheNewestThreeClosedOnes)
{
    const QDateTime base(QDate(2026, 3, 2), QTime(9, 0));
    QVariantList rows;
    // Four closed shifts, one more than the list shows, each opened a day after the one before.
    // Their sales run from 1000 to 4000, so every row can be told apart by its amount.
    for (int i = 0; i < 4; ++i) {
        PosShiftModel s;
        s.id = QString("closed-%1").arg(i);
        s.businessId = business();
        s.registerName = QString("Counter %1").arg(i);
        s.status = PosShiftModel::kClosed;
        s.openingCash = Money::fromRupees(100);
        s.cashSales = Money::fromRupees(1000 * (i + 1));
        // Forty paisas short: rounding to whole rupees would make this 0 and hide it.
        s.cashDifference = Money::fromPaisas(-40);
        s.openedAt = base.addDays(i);
        s.closedAt = base.addDays(i).addSecs(3600);
        rows << s.toJson().toVariantMap();
    }
    // Gets no closed status and is opened later than all the others, so it would stand at the top
    // if the list went by date alone.
    PosShiftModel other;
    other.id = "open-elsewhere";
    other.businessId = business();
    other.registerName = "Counter B";
    other.openedAt = base.addDays(5);
    rows << other.toJson().toVariantMap();
    QList<QVariantMap> maps;
    for (const QVariant& r : rows)
        maps << r.toMap();
    // Written to the table as if it came from the server, then loaded into the notifier. The
    // dialog reads the notifier, so both steps have to come before it opens.
    run(OfflineRepository::instance().bulkUpsertFromRemote(PosShiftsNotifier::kTable, maps, business()));
    run(shifts().loadShifts(false));

    openDialog();
    QStringList listed;
    // The rows are named by prefix and shift id. Hidden ones are passed over, since only what the
    // user sees is to be counted.
    for (QWidget* row : dialog->findChildren<QWidget*>(QRegularExpression("^shiftRecent_")))
        if (row->isVisible())
            listed << row->objectName();
    // closed-0 is the oldest and falls off the end; the other three run from newest to oldest.
    EXPECT_EQ(listed, QStringList({"shiftRecent_closed-3", "shiftRecent_closed-2", "shiftRecent_closed-1"}));
    // The middle row is picked, so a report that went by the first or last shift instead of the
    // pressed row would show up.
    auto* row = dialog->findChild<QWidget*>("shiftRecent_closed-2");
    ASSERT_TRUE(row);
    QStringList texts;
    for (QLabel* l : row->findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains("Counter 2 • " + bidi_text::leftToRight(rs("3000")) + " Sales")) << texts.join(" | ").toStdString();
    // Only the beginning is compared, which leaves room for whatever the text says after the
    // amount.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith("Diff: " + bidi_text::leftToRight("-" + rs("0.40"))); }))
        << "a difference below half a rupee still shows";

    QTest::mouseClick(row->findChild<QPushButton*>("shiftRecentReport"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return printing().jobs.size() == 1; }));
    if (const auto text = printedText(printing().jobs[0].pdf)) {
        EXPECT_EQ(rowOf(*text, "Counter"), "Counter Counter 2");
        EXPECT_EQ(rowOf(*text, "Difference"), "Difference -" + rs("0.40"));
        // The first shift is of 2 March and this one is two days later, so it closed on the 4th.
        EXPECT_TRUE(rowOf(*text, "Closed").startsWith("Closed 04 Mar 26"));
    }
    closeDialog();
}

// The failure must reach the user as an error message, and no job may have been taken by the
// printer. The dialog stays open afterwards and can be closed as usual.
TEST_F(ShiftRegisterDialogTest, AFailedPrintIsSaidNeverSuccess)
{
    ASSERT_TRUE(run(shifts().openShift("", "", Money::fromRupees(10))));
    openDialog();
    // The print service went away.
    printing().listFails = true;
    SnackBar::clearLast();
    QTest::mouseClick(dialog->findChild<QPushButton*>("shiftPrintReport"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_TRUE(SnackBar::lastText().startsWith("The shift report could not be printed: ")) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    // The fake is set right again before anything else uses it, as it outlives this test's dialog.
    printing().listFails = false;
    EXPECT_TRUE(printing().jobs.isEmpty());
    closeDialog();
}

// Why a report was not printed is said in the user's language, as the rest of the message is.
TEST_F(ShiftRegisterDialogTest, AFailedPrintsReasonIsTranslated)
{
    ASSERT_TRUE(run(shifts().openShift("", "", Money::fromRupees(10))));
    run(localeProvider().setLocale(QStringLiteral("ur")));
    // Set up right after the change of language, so that English comes back even when an ASSERT
    // leaves the test early.
    const auto english = qScopeGuard([] { run(localeProvider().setLocale(QStringLiteral("en"))); });
    // Each case damages one thing printing needs and knows how to put it back, so both can run
    // against the same open dialog.
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> mend;
        QString reason;
    };
    // A plain QObject registered under the printing name is not a print service, so the first case
    // acts as a device without one. Renaming the invoices table makes reading the shift's bills
    // fail while the rest of the database stays usable.
    const Case cases[] = {
        {"no print service on this device", [] { PluginRegistry::instance().registerPlugin(plugin_names::printing, new QObject); },
         [] { installFakePlugins(); }, QStringLiteral("اس ڈیوائس پر پرنٹ کی سہولت موجود نہیں")},
        {"the shift's bills unreadable", [] { db().exec("ALTER TABLE invoices RENAME TO invoices_away"); },
         [] { db().exec("ALTER TABLE invoices_away RENAME TO invoices"); }, QStringLiteral("شفٹ کے بل پڑھے نہ جا سکے")},
    };
    openDialog();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.breakIt();
        SnackBar::clearLast();
        QTest::mouseClick(dialog->findChild<QPushButton*>("shiftPrintReport"), Qt::LeftButton);
        // The outcome is kept and tested only after mending. An ASSERT right here would leave the
        // test with the table still renamed or the plugin still missing.
        const bool said = waitUntil([] { return !SnackBar::lastText().isEmpty(); });
        k.mend();
        ASSERT_TRUE(said);
        // Both halves of the message have to be in Urdu; the reason differs with the case while
        // the opening words stay the same.
        EXPECT_EQ(SnackBar::lastText(), QStringLiteral("شفٹ رپورٹ پرنٹ نہ ہو سکی: ") + k.reason);
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    }
    closeDialog();
}

// The dialog as the user sees it, with no shift and with one open: at the counter's size and on a
// phone, left to right and mirrored, in English and in Urdu.
TEST_F(ShiftRegisterDialogTest, PicturesWithAndWithoutAShift)
{
    context().service<DeviceSessionService>().setSession({{"role", "owner"}});
    const QDateTime base(QDate(2026, 3, 2), QTime(9, 0));
    QList<QVariantMap> rows;
    // The first shift balances and the second is 150 short, so the pictures show a recent row with
    // and without a difference.
    for (int i = 0; i < 2; ++i) {
        PosShiftModel s;
        s.id = QString("pictured-%1").arg(i);
        s.businessId = business();
        s.registerName = i ? "Counter 2" : "Main Counter";
        s.status = PosShiftModel::kClosed;
        s.cashSales = Money::fromRupees(12500 * (i + 1));
        s.cashDifference = Money::fromRupees(-150 * i);
        s.openedAt = base.addDays(i);
        s.closedAt = base.addDays(i).addSecs(3600);
        rows << s.toJson().toVariantMap();
    }
    run(OfflineRepository::instance().bulkUpsertFromRemote(PosShiftsNotifier::kTable, rows, business()));
    run(shifts().loadShifts(false));
    // The view is a child of the window being pictured and goes away with it. It is waited for
    // until visible, so that no picture is taken of an empty window.
    const auto shown = [this](QWidget& screen) -> QWidget* {
        auto* view = new PosShiftRegisterView(symbol() + u' ', &screen);
        view->open();
        EXPECT_TRUE(waitUntil([view] { return view->isVisible(); }));
        return nullptr;
    };
    const auto build = [] { return new QWidget; };
    // The language is part of the picture's name, so the Urdu set does not replace the English
    // one.
    for (const char* locale : {"en", "ur"}) {
        run(localeProvider().setLocale(QString::fromLatin1(locale)));
        renderLooks(QString("shift_register_no_shift_") + locale, build, shown, kWindowLooks);
    }
    run(localeProvider().setLocale(QStringLiteral("en")));

    // Opened only after the first set of pictures, which need a register without a shift. Cash
    // sales, a bank transfer and cash taken out then give the open page amounts to show.
    ASSERT_TRUE(run(shifts().openShift("", "", Money::fromRupees(5000))));
    ASSERT_TRUE(run(shifts().recordTransaction(false, "cash", Money::fromRupees(1800))));
    ASSERT_TRUE(run(shifts().recordTransaction(false, "Bank Transfer", Money::fromRupees(500))));
    ASSERT_TRUE(run(shifts().addCashDrop("", PosShiftDrop::kCashOut, Money::fromRupees(2500))));
    for (const char* locale : {"en", "ur"}) {
        run(localeProvider().setLocale(QString::fromLatin1(locale)));
        renderLooks(QString("shift_register_open_shift_") + locale, build, shown, kWindowLooks);
    }
}

} // namespace
} // namespace tv::test
