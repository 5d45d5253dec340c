// The reminders list as the shop meets it: reached from the sidebar; its loading, error, empty
// and list states; each card's look by its state (due today is amber, overdue only after the due
// day, completed has no buttons); sending by WhatsApp and SMS with the number in international
// form, a missing phone and a link nothing opens; a "Done" or a new reminder that was not stored
// says why; the create sheet's defaults; and its pictures at desktop and phone width and in Urdu.
#include "app_main.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/bidi_text.h"
#include "core/utils/clock.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/router_view.h"
#include "features/parties/widgets/reminder_fallback_dialog.h"
#include "features/reminders/screens/reminders_screen.h"
#include "features/reminders/state/reminder_notifier.h"
#include "features/reminders/widgets/reminder_card.h"
#include "features/reminders/widgets/reminder_create_sheet.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/shell/widgets/desktop_sidebar.h"
#include "support/fake_plugins.h"
#include "support/money_printer.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>

namespace tv {
namespace {

// A launcher whose hand-over answers "opened" only once the test lets it go.
class HeldUrlLauncher : public test::FakeUrlLauncher {
public:
    // Single-shot, so one letGo() gives one timeout; a repeating timer with an interval of 0 would
    // fire again on each pass of the event loop.
    HeldUrlLauncher() { gate.setSingleShot(true); }
    // Records the link before it suspends, so a test can wait for launched to fill and then know
    // that the send stands exactly at the hand-over. The caller stays suspended until the gate
    // fires, and the answer is then "opened".
    QCoro::Task<bool> launch(QUrl url) override
    {
        launched.append(url);
        co_await qCoro(&gate, &QTimer::timeout);
        co_return true;
    }
    // The timeout comes from the event loop, not from inside this call, so launch() resumes on a
    // later pass. Call it only once a launch is waiting: a timeout that fires before anything
    // awaits it is lost, and a launch begun afterwards would wait for good.
    void letGo() { gate.start(0); }

private:
    QTimer gate;
};

// Tests here work in a fixed order: store() writes rows straight into the table, reload() makes
// the provider read them, and openScreen() shows the result. A row stored without a reload stays
// unknown to the provider and to the cards. Checks then compare three places: the provider's
// reminder, the table's row through status(), and the card on screen.
class RemindersScreenTest : public test::ScreenTest {
protected:
    // The base fixture comes first, since the business id, the provider and the fakes used below
    // rest on what it sets up.
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        // Kept for store(), which writes it into every row's business_id.
        m_business = test::run(BusinessService::instance().getActiveBusinessId());
        // Lets the provider's first load end before the test body starts; otherwise that load
        // could still finish in the middle of a test and replace the state it has set.
        ASSERT_TRUE(test::waitUntil([] { return remindersProvider().state().loaded(); }));
        // The launcher is reached through one shared accessor, so the links it recorded and its
        // refuse flag are put back here. One test below turns refuse on and leaves it on.
        test::fakeUrlLauncher().launched.clear();
        test::fakeUrlLauncher().refuse = false;
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    // Read from the Clock service, not from the system date. store() and the due dates expected of
    // the create sheet both count from this day.
    static QDate today() { return Clock::instance().now().date(); }
    // A reminder as the table holds it, due that many days from today.
    void store(const char* id, int dueInDays, const char* status = "pending", std::optional<const char*> phone = {},
               std::optional<double> amount = {}, std::optional<const char*> message = {}, const char* name = "Customer",
               const char* entityId = "general")
    {
        // The row goes in past the provider, so no state changes until reload(). An optional left
        // out is bound as an invalid QVariant, which is stored as NULL and not as an empty text or
        // 0. The due date is a plain day such as 2025-03-04 without a time. created_at is the same
        // in every row, so it can't decide their order.
        db().run("INSERT INTO reminders (id, business_id, entity_type, entity_id, entity_name, due_date, message, amount, channel, status,"
                 " phone_number, created_at, _sync_status) VALUES (?, ?, 'customer', ?, ?, ?, ?, ?, 'whatsapp', ?, ?, '2025-03-01T09:00:00.000', 'synced')",
                 {QString::fromLatin1(id), m_business, QString::fromLatin1(entityId), QString::fromUtf8(name),
                  today().addDays(dueInDays).toString(Qt::ISODate), message ? QVariant(QString::fromUtf8(*message)) : QVariant(),
                  amount ? QVariant(*amount) : QVariant(), QString::fromLatin1(status), phone ? QVariant(QString::fromLatin1(*phone)) : QVariant()});
    }
    // Runs the load to its end before returning, so the provider's state can be read on the next
    // line. A screen that is already open follows it too, as the page-state test shows.
    static void reload() { test::run(remindersProvider().loadReminders()); }
    std::unique_ptr<RemindersScreen> openScreen(int width = 1366, int height = 768)
    {
        auto screen = std::make_unique<RemindersScreen>();
        screen->resize(width, height);
        screen->show();
        test::settle();
        return screen;
    }
    // Gives nullptr when no shown card has the id, and most callers use the result at once, so the
    // id must be on screen. Callers look the card up again after each change instead of keeping
    // the pointer, so nothing depends on whether the list reuses its cards.
    static ReminderCard* card(RemindersScreen& screen, const char* id)
    {
        for (ReminderCard* c : screen.shownCards())
            if (c->reminderId() == QLatin1String(id))
                return c;
        return nullptr;
    }
    // Asks the table and not the provider, so a test can tell a change that was stored from one
    // that only reached memory.
    static QString status(const char* id) { return db().scalar("SELECT status FROM reminders WHERE id = ?", {QString::fromLatin1(id)}).toString(); }
    // At phone width every card and each of its buttons stand inside the window's width (the list
    // scrolls down, never sideways), the buttons apart from one another, in either reading direction.
    void expectCardsInsideAPhoneWindow()
    {
        auto screen = openScreen(400, 800);
        test::settleLayout();
        // With no cards the loop below would check nothing and still pass.
        ASSERT_FALSE(screen->shownCards().isEmpty());
        for (ReminderCard* c : screen->shownCards()) {
            SCOPED_TRACE(c->reminderId().toStdString());
            // The card's corner is mapped into the screen's coordinates, since its own position is
            // relative to its parent. QRect::right() is left + width - 1, so in a 400 wide screen
            // the last allowed column is 399, and both sides of the comparison count that way.
            const QRect box(c->mapTo(screen.get(), QPoint(0, 0)), c->size());
            EXPECT_TRUE(box.left() >= 0 && box.right() <= screen->rect().right()) << "card at " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
            // A completed card hides its buttons, and the geometry of hidden widgets says nothing
            // about the layout.
            if (!c->actions()->isVisibleTo(c))
                continue;
            // Holds the buttons already checked on this card. Each new one is compared with those
            // before it, so three buttons give the three pairs: SMS with WhatsApp, then Done with
            // both.
            QList<QRect> buttons;
            for (KitButton* b : {c->whatsAppButton(), c->smsButton(), c->doneButton()}) {
                const QRect at(b->mapTo(screen.get(), QPoint(0, 0)), b->size());
                EXPECT_TRUE(box.contains(at)) << b->objectName().toStdString() << " at " << at.x() << "+" << at.width();
                // A button squeezed below its minimum size hint would have to cut its caption,
                // even if it still lay inside the card.
                EXPECT_GE(at.width(), b->minimumSizeHint().width()) << b->objectName().toStdString() << " keeps its whole caption";
                for (const QRect& other : buttons)
                    EXPECT_FALSE(at.intersects(other)) << b->objectName().toStdString() << " overlaps another button";
                buttons << at;
            }
        }
    }

    QString m_business;
};

TEST_F(RemindersScreenTest, TheSidebarsRemindersEntryOpensTheList)
{
    // The pages have to be registered before the router is sent to one, or the location would have
    // no page to show.
    registerPages();
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    // Starts on another framed page, so the click on the entry is a real change of route and the
    // sidebar is there to be clicked.
    routerProvider().go(QStringLiteral("/customers"));
    DesktopLayoutScaffold* frame = nullptr;
    // The page is looked up anew on each try, because the router may not have built it yet and the
    // frame may exist before it is laid out as one.
    ASSERT_TRUE(test::waitUntil([&] {
        frame = view.currentPage() ? view.currentPage()->findChild<DesktopLayoutScaffold*>() : nullptr;
        return frame && frame->isFramed();
    }));
    QPushButton* entry = frame->sidebar()->entryButton("Reminders");
    ASSERT_NE(entry, nullptr) << "the sidebar has a Reminders entry";
    entry->click();
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/reminders");
    QWidget* page = view.currentPage();
    // The screen may be the routed page itself or sit somewhere inside it; either counts, so the
    // test does not depend on how the route wraps it.
    auto* screen = qobject_cast<RemindersScreen*>(page);
    if (!screen && page)
        screen = page->findChild<RemindersScreen*>();
    ASSERT_NE(screen, nullptr) << "the route shows the list, not the later-version frame";
    EXPECT_FALSE(screen->backButton()->isVisibleTo(screen)) << "the frame's own navigation stands in for it";
}

TEST_F(RemindersScreenTest, ShowsTheStoresLoadingErrorEmptyAndListStates)
{
    auto screen = openScreen();
    // No row has been stored, so the load done in SetUp leaves an empty list, which has its own
    // page rather than a list page without cards.
    EXPECT_EQ(screen->shownPage(), RemindersScreen::emptyPage);
    EXPECT_EQ(test::labelText(screen.get(), "remindersEmptyTitle"), "No Reminders");
    EXPECT_EQ(test::labelText(screen.get(), "remindersEmptyLine"), "Tap + to add a payment reminder");
    // No settle() follows this or the next state change: the screen has to switch its page within
    // the provider's own notification.
    remindersProvider().resetState();
    EXPECT_EQ(screen->shownPage(), RemindersScreen::loadingPage);
    // The error state is set by hand, without any failing load. Its message "offline" is not what
    // the labels are expected to show: they carry fixed texts.
    remindersProvider().setState(ReminderNotifier::State{ReminderNotifier::State::Status::error, std::nullopt, QStringLiteral("offline")});
    EXPECT_EQ(screen->shownPage(), RemindersScreen::errorPage);
    EXPECT_EQ(test::labelText(screen.get(), "remindersErrorTitle"), "No connection");
    EXPECT_EQ(test::labelText(screen.get(), "remindersErrorLine"), "Showing cached reminders");
    store("r-1", 1);
    store("r-2", 2);
    // A load that succeeds must also lead out of the error page, not just out of the loading one.
    reload();
    EXPECT_EQ(screen->shownPage(), RemindersScreen::listPage);
    ASSERT_EQ(screen->shownCards().size(), 2);
    EXPECT_EQ(screen->shownCards().first()->reminderId(), "r-1") << "in the store's order";
    EXPECT_TRUE(screen->newButton()->isEnabled());
}

// The cases pin which rule wins. Due today comes before the status, so a sent and even a completed
// reminder of today look dueToday. Overdue needs both a past day and "pending": sent-yesterday is
// merely waiting. The buttons follow the status alone, so completed-today is amber and still has
// none.
TEST_F(RemindersScreenTest, EachCardLooksItsState)
{
    struct Case {
        const char* id;
        int dueInDays;
        const char* status;
        ReminderCard::Look look;
        const char* chip;
        bool buttons;
        bool redDate;
    };
    const Case cases[] = {
        {"pending-today", 0, "pending", ReminderCard::Look::dueToday, "PENDING", true, false},
        {"pending-yesterday", -1, "pending", ReminderCard::Look::overdue, "PENDING", true, true},
        {"pending-tomorrow", 1, "pending", ReminderCard::Look::waiting, "PENDING", true, false},
        {"sent-today", 0, "sent", ReminderCard::Look::dueToday, "SENT", true, false},
        {"sent-yesterday", -1, "sent", ReminderCard::Look::waiting, "SENT", true, false},
        {"completed-today", 0, "completed", ReminderCard::Look::dueToday, "COMPLETED", false, false},
        {"completed-last-week", -7, "completed", ReminderCard::Look::completed, "COMPLETED", false, false},
    };
    // Every row gets the same message, amount and name, so a difference between two cards can only
    // come from the day or the status.
    for (const Case& c : cases)
        store(c.id, c.dueInDays, c.status, {}, 1500.0, "Bill ka baqaya");
    reload();
    auto screen = openScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ReminderCard* shown = card(*screen, c.id);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->look(), c.look);
        EXPECT_EQ(shown->statusChip()->text(), QString::fromLatin1(c.chip));
        EXPECT_EQ(shown->actions()->isVisibleTo(shown), c.buttons);
        EXPECT_EQ(shown->title()->fullText(), "Customer");
        EXPECT_EQ(shown->messageLabel()->text(), "Bill ka baqaya");
        // The amount is wrapped by bidi_text::leftToRight, so the expected text has to be wrapped
        // the same way; the bare "Rs. 1,500.00" would not be equal.
        EXPECT_EQ(shown->amountLabel()->text(), bidi_text::leftToRight("Rs. 1,500.00"));
        // Compared in both directions: the overdue colour has to be in the date's style when
        // redDate is set and absent when it is not. The border is checked likewise with the same
        // colour at half opacity.
        EXPECT_EQ(shown->dateLabel()->styleSheet().contains(ReminderCard::colorOf(ReminderCard::Look::overdue).name()), c.redDate);
        EXPECT_EQ(shown->styleSheet().contains(KitTheme::rgba(ReminderCard::colorOf(ReminderCard::Look::overdue), 0.5)), c.redDate)
            << "only an overdue card has the red border";
    }
    // Written out as a fixed colour because the other checks use colorOf() itself and would still
    // pass if its value changed.
    EXPECT_EQ(ReminderCard::colorOf(ReminderCard::Look::dueToday), QColor(0xFB, 0xBF, 0x24)) << "amber";
}

TEST_F(RemindersScreenTest, SendingHandsTheReminderOverAndMarksItSent)
{
    store("r-national", 1, "pending", "0300-1234567", 1500.0);
    store("r-none", 1, "pending");
    store("r-sms", 1, "pending", "+92 321 7654321", {}, "Kal tak");
    reload();
    auto screen = openScreen();

    // Started without being awaited; the test waits for the snack instead, so it does not depend
    // on when the send itself ends.
    startDetached(screen->sendWhatsApp("r-none"));
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "This reminder has no phone number.");
    EXPECT_TRUE(test::fakeUrlLauncher().launched.isEmpty());
    // Without this the next wait would be satisfied at once by the text the WhatsApp send left
    // behind, and the SMS check would prove nothing.
    SnackBar::clearLast();
    startDetached(screen->sendSms("r-none"));
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "This reminder has no phone number.");

    // The stored 0300-1234567 has to leave as 923001234567: the hyphen goes and the leading 0
    // gives way to the country code 92.
    test::run(screen->sendWhatsApp("r-national"));
    ASSERT_EQ(test::fakeUrlLauncher().launched.size(), 1) << "the app link opened: no web link";
    // Fully encoded, so that the percent escapes themselves can be compared; QUrl's default form
    // would show some of them decoded.
    const QString link = test::fakeUrlLauncher().launched.first().toString(QUrl::FullyEncoded);
    EXPECT_TRUE(link.startsWith("whatsapp://send?phone=923001234567&text=")) << link.toStdString();
    // The row has no message, so the text is built from its amount. Decoded, this part reads
    // "Pending Due: *Rs. 1,500*", where the asterisks are WhatsApp's mark for bold; here the
    // amount has no decimals, unlike on the card.
    EXPECT_TRUE(link.contains("Pending%20Due%3A%20%2ARs.%201%2C500%2A")) << link.toStdString();
    // Waited for, since the new status may arrive after the send has returned. The table is
    // checked next, to see that it was stored as well.
    EXPECT_TRUE(test::waitUntil([] { return remindersProvider().reminder("r-national")->status == "sent"; }));
    EXPECT_EQ(status("r-national"), "sent");
    EXPECT_TRUE(card(*screen, "r-national")->actions()->isVisibleTo(card(*screen, "r-national"))) << "a sent reminder still offers its buttons";

    test::fakeUrlLauncher().launched.clear();
    test::run(screen->sendSms("r-sms"));
    ASSERT_EQ(test::fakeUrlLauncher().launched.size(), 1);
    // "+92 321 7654321" is already international: only the plus and the spaces go. This row has a
    // message, so it is the body word for word, its space written as %20.
    EXPECT_EQ(test::fakeUrlLauncher().launched.first().toString(QUrl::FullyEncoded), "sms:923217654321?body=Kal%20tak");
    EXPECT_TRUE(test::waitUntil([] { return remindersProvider().reminder("r-sms")->status == "sent"; }));
}

// A send marks the reminder as sent only after the launcher has answered, and the user can press
// "Done" in between. The late mark must then not overwrite "completed". The two cases cover both
// send paths, one from a pending reminder and one from a reminder already sent.
TEST_F(RemindersScreenTest, AReminderClosedWhileTheChatOpensStaysClosed)
{
    store("r-wa", 1, "pending", "03001234567");
    store("r-sms", 1, "sent", "03001234567");
    reload();
    auto screen = openScreen();
    struct Case {
        const char* id;
        bool whatsApp;
    };
    for (const Case c : {Case{"r-wa", true}, Case{"r-sms", false}}) {
        SCOPED_TRACE(c.id);
        // A new launcher for each case, so launched starts empty and the gate has not been
        // released yet. It replaces the usual fake under the same plugin name.
        auto* held = new HeldUrlLauncher;
        PluginRegistry::instance().registerPlugin(plugin_names::urlLauncher, held);
        // The detached coroutine sets this through a pointer, so the case waits for it before the
        // variable goes out of scope.
        bool finished = false;
        const QString id = QString::fromLatin1(c.id);
        // The lambda captures nothing and takes everything as parameters. A coroutine copies its
        // parameters into its own frame, while captures live in the lambda object, here a
        // temporary that is gone once this statement ends and before the coroutine resumes.
        startDetached([](RemindersScreen* s, QString id, bool whatsApp, bool* finished) -> QCoro::Task<> {
            QCoro::Task<> sending = whatsApp ? s->sendWhatsApp(id) : s->sendSms(id);
            co_await std::move(sending);
            *finished = true;
        }(screen.get(), id, c.whatsApp, &finished));
        // Makes sure the send has reached the launcher; a click before that would test a reminder
        // closed before the send, which is another case.
        ASSERT_TRUE(test::waitUntil([&] { return !held->launched.isEmpty(); }));
        // "Done" while the chat is still opening.
        card(*screen, c.id)->doneButton()->click();
        // "Done" must be complete before the launcher answers, since this order is the one under
        // test.
        ASSERT_TRUE(test::waitUntil([&] { return remindersProvider().reminder(id)->status == "completed"; }));
        held->letGo();
        ASSERT_TRUE(test::waitUntil([&] { return finished; }));
        // Gives a status written late a chance to land, so the checks below would see it.
        test::settle();
        EXPECT_EQ(remindersProvider().reminder(id)->status, "completed");
        EXPECT_EQ(status(c.id), "completed");
        EXPECT_FALSE(card(*screen, c.id)->actions()->isVisibleTo(card(*screen, c.id)));
    }
    // Puts the ordinary fakes back, because the registry still holds the launcher of the last case
    // and later tests expect test::fakeUrlLauncher().
    test::installFakePlugins();
}

// Both cases use the same reminder. That works because a refused link must leave it "pending", so
// the second case starts from the same row as the first.
TEST_F(RemindersScreenTest, ALinkNothingOpensSaysSoAndKeepsTheStatus)
{
    store("r-1", 1, "pending", "03001234567");
    reload();
    auto screen = openScreen();
    test::fakeUrlLauncher().refuse = true;
    // links counts the attempts, not the successes: WhatsApp tries its app link and then the web
    // link, SMS has a single link.
    struct Case {
        const char* what;
        bool whatsApp;
        int links;
        const char* said;
    };
    const Case cases[] = {
        {"WhatsApp: the app link, then the web link", true, 2, "WhatsApp could not be opened. Please check the WhatsApp application."},
        {"SMS", false, 1, "The messaging app could not be opened."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::fakeUrlLauncher().launched.clear();
        test::run(c.whatsApp ? screen->sendWhatsApp("r-1") : screen->sendSms("r-1"));
        EXPECT_EQ(test::fakeUrlLauncher().launched.size(), c.links);
        ReminderFallbackDialog* dialog = nullptr;
        // The dialog may be a top-level window or a child of one, so both are searched. The cast
        // gives null for any other top-level widget, which the check of d skips.
        ASSERT_TRUE(test::waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                for (auto* d : top->findChildren<ReminderFallbackDialog*>() + QList<ReminderFallbackDialog*>{qobject_cast<ReminderFallbackDialog*>(top)})
                    if (d && d->isVisible())
                        dialog = d;
            return dialog != nullptr;
        }));
        EXPECT_TRUE(test::textsShown(dialog).contains(QString::fromLatin1(c.said))) << test::textsShown(dialog).join(" | ").toStdString();
        // Closed and settled before the next case, whose search would otherwise find this dialog
        // still visible.
        dialog->reject();
        test::waitUntil([&] { return !dialog->isVisible(); });
        test::settle();
        EXPECT_EQ(status("r-1"), "pending");
    }
}

TEST_F(RemindersScreenTest, DoneClosesTheReminderOrSaysWhyItDidNot)
{
    store("r-1", 1, "pending", "03001234567");
    store("r-2", 1, "sent");
    reload();
    auto screen = openScreen();
    card(*screen, "r-1")->doneButton()->click();
    // The card is looked up again inside the wait, so the test also holds if the list builds new
    // cards when the status changes.
    ASSERT_TRUE(test::waitUntil([&] { return !card(*screen, "r-1")->actions()->isVisibleTo(card(*screen, "r-1")); }));
    EXPECT_EQ(status("r-1"), "completed");
    EXPECT_EQ(card(*screen, "r-1")->statusChip()->text(), "COMPLETED");
    EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "a done reminder needs no message";

    // With the table renamed the write fails in the database itself, while the list already loaded
    // stays on screen, so the button can still be clicked.
    db().run("ALTER TABLE reminders RENAME TO reminders_away");
    card(*screen, "r-2")->doneButton()->click();
    // The result is kept and asserted only after the table has its name back: a failing ASSERT
    // returns from the test at once and would leave the table renamed.
    const bool said = test::waitUntil([] { return !SnackBar::lastText().isEmpty(); });
    db().run("ALTER TABLE reminders_away RENAME TO reminders");
    ASSERT_TRUE(said);
    EXPECT_EQ(SnackBar::lastText(), ReminderNotifier::kNotSaved);
    EXPECT_TRUE(card(*screen, "r-2")->actions()->isVisibleTo(card(*screen, "r-2"))) << "the card keeps its buttons";
    // Needs the renamed table back, as it reads the row from the database.
    EXPECT_EQ(status("r-2"), "sent");
}

TEST_F(RemindersScreenTest, TheCreateSheetSavesWhatWasTypedAndStaysOpenWhenNothingWasStored)
{
    auto screen = openScreen();
    screen->newButton()->click();
    test::settle();
    // The sheet is searched among the screen's children, so it has to be parented to the screen.
    auto* sheet = screen->findChild<ReminderCreateSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->channel(), "whatsapp");
    EXPECT_EQ(sheet->dueDate().date(), today().addDays(1)) << "tomorrow until a day is picked";

    // A file that refuses the row: the sheet stays with what was typed and says why.
    sheet->phoneField()->setText("  0300-1234567 ");
    sheet->amountField()->setText("1,500");
    sheet->chooseChannel("both");
    sheet->pickDueDay(today().addDays(3));
    db().run("ALTER TABLE reminders RENAME TO reminders_away");
    // The failed save still runs to its end: the failure shows up in the sheet's error label and
    // not as a task that never finishes.
    test::run(sheet->save());
    db().run("ALTER TABLE reminders_away RENAME TO reminders");
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->errorLabel()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->errorLabel()->text(), ReminderNotifier::kNotSaved);
    // The field keeps its outer spaces: trimming belongs to the value that is stored, not to what
    // the user sees.
    EXPECT_EQ(sheet->phoneField()->text(), "  0300-1234567 ");

    // An amount below zero is refused with a message; nothing is stored and the sheet stays.
    sheet->amountField()->setText(" -500 ");
    test::run(sheet->save());
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->errorLabel()->text(), "The amount cannot be negative.");
    EXPECT_TRUE(sheet->errorLabel()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    // Covers both refused saves: neither the failed write nor the negative amount has left a row.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM reminders").toInt(), 0);
    // Takes the place of the negative amount, which would be refused again.
    sheet->amountField()->setText("1,500");

    // A QPointer turns null when the sheet is deleted, so the wait below can accept a sheet that
    // is hidden or already gone without touching freed memory.
    QPointer<ReminderCreateSheet> open(sheet);
    test::run(sheet->save());
    ASSERT_TRUE(test::waitUntil([&] { return !open || !open->isVisible(); })) << "the sheet closes once stored";
    ASSERT_EQ(screen->shownCards().size(), 1);
    // A copy, so the checks below do not depend on the provider keeping its list unchanged.
    const ReminderModel made = *remindersProvider().reminder(screen->shownCards().first()->reminderId());
    // Only the outer spaces are removed before storing and the hyphen stays; the international
    // form is made when a reminder is sent.
    EXPECT_EQ(made.phoneNumber, "0300-1234567");
    EXPECT_FALSE(made.amount) << "a grouping comma is no number";
    EXPECT_EQ(made.channel, "both");
    // A picked day is stored as midnight at its start, so three days from today means 00:00 of
    // that day.
    EXPECT_EQ(made.dueDate, QDateTime(today().addDays(3), QTime(0, 0)));
    // No name was entered in the sheet, so this is the name it falls back to.
    EXPECT_EQ(made.entityName, "Customer");
}

// The chosen channel's box is tinted indigo with an indigo label, not filled: the others keep the
// sheet's own surface.
TEST_F(RemindersScreenTest, TheChosenChannelIsTintedIndigo)
{
    auto screen = openScreen();
    screen->newButton()->click();
    test::settle();
    auto* sheet = screen->findChild<ReminderCreateSheet*>();
    ASSERT_NE(sheet, nullptr);
    // The fill inside the box, clear of its border and its label.
    const auto fillOf = [sheet](QWidget* box) {
        // Takes a single pixel, 6 from the left edge and halfway down the box, after mapping that
        // point into the sheet's coordinates. Grabbing from the sheet and not from the box
        // includes the surface behind a translucent tint.
        return sheet->grab(QRect(box->mapTo(sheet, QPoint(6, box->height() / 2)), QSize(1, 1))).toImage().pixelColor(0, 0);
    };
    // WhatsApp is the sheet's default, so SMS is chosen first and WhatsApp afterwards: the tint
    // has to move there and back again.
    for (const QString& channel : {QStringLiteral("sms"), QStringLiteral("whatsapp")}) {
        sheet->chooseChannel(channel);
        test::settle();
        for (KitButton* box : sheet->channelButtons()) {
            const bool chosen = box->objectName() == QStringLiteral("reminderCreateChannel_") + channel;
            const QColor fill = fillOf(box);
            // Lightness runs from 0 to 255, so above 200 lets only pale fills through.
            EXPECT_GT(fill.lightness(), 200) << "a tint or the surface, never a solid fill: " << box->objectName().toStdString();
            // An indigo tint has clearly more blue than green. For example, green 230 and blue 250
            // pass, as 250 > 240, but would fail for a box not chosen, where blue may reach at
            // most 232.
            if (chosen)
                EXPECT_GT(fill.blue(), fill.green() + 10) << "the chosen tint is indigo: " << channel.toStdString();
            else
                EXPECT_LE(fill.blue(), fill.green() + 2) << box->objectName().toStdString();
        }
    }
}

TEST_F(RemindersScreenTest, PicturesOfTheListAndTheSheetAndInUrdu)
{
    // The rows differ so that the pictures show an overdue card with a message, one of today
    // without a message, a sent one with a six-figure amount with paisa, and a completed one with
    // neither amount nor phone.
    store("r-overdue", -2, "pending", "03001234567", 2500.0, "Pichle mahine ka udhaar", "Khalid Mehmood");
    store("r-today", 0, "pending", "03001234567", 1500.0);
    store("r-sent", 3, "sent", "03217654321", 125000.5, "Kal tak zaroor ada kar dein, shukriya");
    store("r-done", 5, "completed", {}, {}, {}, "Sara Khan");
    reload();
    renderLooks(QStringLiteral("reminders_list"), [] { return new RemindersScreen; }, {}, kWindowLooks);
    static constexpr Look kDark[] = {{"dark_desktop", true, false, 1366, 768}};
    renderLooks(QStringLiteral("reminders_list"), [] { return new RemindersScreen; }, {}, kDark);
    {
        SCOPED_TRACE("English");
        expectCardsInsideAPhoneWindow();
    }
    // Opens the sheet on the screen just built and hands it back to renderLooks. The static_cast
    // is unchecked and holds because the factories used with it create a RemindersScreen.
    const auto withSheet = [](QWidget& w) -> QWidget* {
        ReminderCreateSheet* sheet = static_cast<RemindersScreen&>(w).openCreateSheet();
        test::settle();
        return sheet;
    };
    renderLooks(QStringLiteral("reminders_sheet"), [] { return new RemindersScreen; }, withSheet, kWindowLooks);

    test::chooseLanguage(QStringLiteral("ur"));
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("reminders_urdu"), [] { return new RemindersScreen; }, {}, kUrdu);
    renderLooks(QStringLiteral("reminders_sheet_urdu"), [] { return new RemindersScreen; }, withSheet, kUrdu);
    {
        // Urdu's captions run longer and the cards read from the right: they wrap, never cut.
        SCOPED_TRACE("Urdu");
        // Chosen again after the pictures, so the layout check does not rest on the language they
        // leave behind.
        test::chooseLanguage(QStringLiteral("ur"));
        // Without this the check could quietly repeat the left-to-right case and pass.
        ASSERT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
        expectCardsInsideAPhoneWindow();
    }
    {
        auto screen = openScreen();
        // Compared with an empty list and not merely tested for emptiness, so a failure prints the
        // texts that were left in English.
        EXPECT_EQ(test::englishTextsShown(screen.get()), QStringList());
        ReminderCreateSheet* sheet = screen->openCreateSheet();
        test::settle();
        EXPECT_EQ(test::englishTextsShown(sheet), QStringList());
        // The sheet is closed while its screen still exists, as the screen is destroyed at the end
        // of this block.
        sheet->reject();
        test::settle();
    }
    // The language holds for the whole application, so it goes back to English for the tests that
    // follow.
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
