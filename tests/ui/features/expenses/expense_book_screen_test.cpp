// The expense book and an account's page: the period's nets written exactly in the shop's
// currency, the range rule, the account dialogs that wait for the store and keep its reason, the
// account's totals, entries, rights and deletes, the ways in, and their pictures on a phone and
// a shop PC, in Urdu.
#include "core/app_context.h"
#include "core/platform/plugin_registry.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/router_view.h"
#include "core/widgets/snack_bar.h"
#include "features/bill_book/screens/bill_book_pages.h"
#include "features/expenses/screens/expense_account_detail_screen.h"
#include "features/expenses/screens/expense_book_screen.h"
#include "features/expenses/screens/expense_entry_detail_screen.h"
#include "features/expenses/screens/expense_pages.h"
#include "features/expenses/screens/expense_range.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/expenses/state/expense_account_page.h"
#include "features/expenses/state/expense_book_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/expenses/widgets/expense_account_card.h"
#include "features/expenses/widgets/expense_account_dialog.h"
#include "features/expenses/widgets/expense_amount_text.h"
#include "features/expenses/widgets/expense_entry_card.h"
#include "features/expenses/widgets/expense_entry_card_list.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

namespace tv {
namespace expense_book_screen_test {

using namespace test;

// Runs the expense book, its account pages and their dialogs against a seeded database, and checks
// the texts shown as well as the rows stored. Three plain tests first cover amounts, refusal texts
// and day ranges without a screen. The others share a fixture: rows go in by SQL, reload() makes
// the notifiers read them, openBook() shows the book and openAccount() taps a card to lay an
// account's page over it. Answers come asynchronously, so many checks wait for a condition first.
// The session maps here set the device's rights, and tests swap them even while a dialog is open.
const QVariantMap kOwnerSession{{"role", "owner"}, {"permission_level", 4}, {"is_active", true}};
// At level 1 saves and deletes must be refused with a reason, which makes this the session for the
// refusal steps.
const QVariantMap kViewerSession{{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}};
// Level 2 sits between the two: it may add entries, but the entry cards give it no menu.
const QVariantMap kAddOnlySession{{"role", "staff"}, {"permission_level", 2}, {"is_active", true}};

// Unwraps the conversion without a check, so pass only amounts that convert, such as the literals
// used here.
Money rupees(double amount)
{
    return *Money::fromDouble(amount);
}

TEST(ExpenseAmountTextTest, AmountsAreExactAndSayTheirWay)
{
    // outLessIn is money out minus money in, so a negative value means that more came in.
    struct Row {
        const char* name;
        Money outLessIn;
        const char* net;
        QColor colour;
    };
    // The first row works out to 199.99 - 0.50 = 199.49. A negative net is written without its
    // minus sign, as "+ Rs. 200.00", and zero counts as money out for the colour.
    for (const Row& r : {Row{"more out, the paisas kept", rupees(199.99) - rupees(0.5), "Rs. 199.49", expense_text::kMoneyOut},
                         Row{"even is red without a sign", Money{}, "Rs. 0.00", expense_text::kMoneyOut},
                         Row{"more in leads with a plus", -rupees(200), "+ Rs. 200.00", expense_text::kMoneyIn},
                         Row{"less than a rupee is no zero", rupees(0.99), "Rs. 0.99", expense_text::kMoneyOut},
                         Row{"a large book is not grouped", rupees(1500000.75), "Rs. 1500000.75", expense_text::kMoneyOut}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(expense_text::netText("Rs.", r.outLessIn), QLatin1String(r.net));
        EXPECT_EQ(expense_text::netColour(r.outLessIn), r.colour);
    }
    // Unlike netText(), the sign here comes from the last argument, true for money in, and money
    // out is marked with a minus.
    EXPECT_EQ(expense_text::signedText("Rs.", rupees(1200.75), false), "- Rs. 1200.75");
    EXPECT_EQ(expense_text::signedText("$", rupees(500), true), "+ $ 500.00");
}

// What the stores say when they refuse reaches the user in his language, not in English.
TEST(ExpenseStoreTextsTest, RefusalsReadInUrduAndRomanUrdu)
{
    for (const QString& text : {ExpenseAccountNotifier::kNotSaved, ExpenseAccountNotifier::kNotFound, ExpenseAccountNotifier::kNameRequired,
                                ExpenseEntryNotifier::kNotSaved, ExpenseEntryNotifier::kNotFound, ExpenseEntryNotifier::kNoAccount,
                                ExpenseEntryNotifier::kAmountRequired, ExpenseEntryNotifier::kDeleteRefused, ExpenseBookNotifier::kUnreadable,
                                ExpenseEntryNotifier::kAddRefused, ExpenseEntryNotifier::kEditRefused, ExpenseAccountNotifier::kDeleteRefused}) {
        // The locale is passed to translate() explicitly, so the test does not touch the language
        // the app is set to.
        for (const char* code : {"ur", "ur_roman"}) {
            SCOPED_TRACE((text + u' ' + QLatin1String(code)).toStdString());
            const QString said = translate(AppLocale::fromCode(QLatin1String(code)), text);
            EXPECT_FALSE(said.isEmpty());
            // A text that comes back unchanged counts as untranslated, even though it is not
            // empty.
            EXPECT_NE(said, text);
        }
    }
}

TEST(ExpenseRangeTest, DaysAreWholeAndReportsCoverTheirPeriod)
{
    // A fixed "now" makes the fallback periods below exact dates.
    const QDateTime now(QDate(2026, 12, 20), QTime(15, 0));
    // A default range has neither end, which is how "no range chosen" is told from a chosen one.
    const ExpenseRange none;
    EXPECT_FALSE(none.from() || none.to());
    // Picked back to front, the range still runs forward; its last day counts to its end.
    const ExpenseRange dec = ExpenseRange::of(QDate(2026, 12, 14), QDate(2026, 12, 1));
    EXPECT_EQ(*dec.from(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    // These two checks pin the end without naming its exact time: it lies at or after 23:30 on the
    // 14th and before midnight of the 15th.
    EXPECT_TRUE(QDateTime(QDate(2026, 12, 14), QTime(23, 30)) <= *dec.to());
    EXPECT_TRUE(QDateTime(QDate(2026, 12, 15), QTime(0, 0)) > *dec.to());
    AppLocale english;
    EXPECT_EQ(dec.label(english), "Dec 1 - Dec 14, 2026");

    const auto entry = [](QDate day) {
        ExpenseEntryModel e;
        e.expenseDate = QDateTime(day, QTime(9, 0));
        return e;
    };
    // The days are out of order on purpose: the first day, 9 March, is in the middle of the list
    // and the last, 3 May, at its head. Taking the list's ends would give the wrong period.
    const QList<ExpenseEntryModel> marchAndMay{entry(QDate(2026, 5, 3)), entry(QDate(2026, 3, 9)), entry(QDate(2026, 4, 1))};
    struct Row {
        const char* name;
        ExpenseReportDays book;
        ExpenseReportDays account;
        ExpenseReportDays wantBook;
        ExpenseReportDays wantAccount;
    };
    // With neither range nor entries the two reports part ways: the book covers the month so far,
    // 1 to 20 December, while the account goes back 3650 days from today.
    for (const Row& r : {Row{"a chosen range", bookReportDays(dec, marchAndMay, now), accountReportDays(dec, marchAndMay, now),
                             {QDate(2026, 12, 1), QDate(2026, 12, 14)}, {QDate(2026, 12, 1), QDate(2026, 12, 14)}},
                         Row{"no range: the entries' first to last day", bookReportDays(none, marchAndMay, now), accountReportDays(none, marchAndMay, now),
                             {QDate(2026, 3, 9), QDate(2026, 5, 3)}, {QDate(2026, 3, 9), QDate(2026, 5, 3)}},
                         Row{"no range, no entries", bookReportDays(none, {}, now), accountReportDays(none, {}, now),
                             {QDate(2026, 12, 1), QDate(2026, 12, 20)}, {QDate(2026, 12, 20).addDays(-3650), QDate(2026, 12, 20)}}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.book, r.wantBook);
        EXPECT_EQ(r.account, r.wantAccount);
    }
}

// Holds one seeded shop per test. Dates are set relative to now, which is read once in SetUp, so
// expected values built from it stay in step with the seeded rows.
class ExpenseBookScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Set offline before the pages are registered, so that the tests run on the local database
        // alone.
        fakeConnectivity().set(false);
        DeviceSessionService::instance().setSession(kOwnerSession);
        registerExpensePages();
        business = run(context().service<BusinessService>().getActiveBusinessId());
        // A failed ASSERT here ends SetUp and keeps the test body from running with an empty
        // business id.
        ASSERT_FALSE(business.isEmpty());
        now = Clock::instance().now().toLocalTime();
        // Kept from the start of the test. After a change of currency it is out of date, so such
        // checks must ask the provider again.
        symbol = currencyProvider().state().symbol();
    }
    void TearDown() override
    {
        // The book is destroyed before the base fixture goes, and settle() lets work it left
        // pending run out while the services still exist.
        book.reset();
        settle();
        // Tests may end as a viewer or in Urdu; both are put back so that the next one does not
        // inherit them.
        DeviceSessionService::instance().setSession(kOwnerSession);
        chooseLanguage(QStringLiteral("en"));
        ScreenTest::TearDown();
    }
    // Tests read and write the tables directly through this, so a check does not rely on the
    // notifiers it is testing.
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    ExpenseBookNotifier& figures() { return expenseBookProvider(context().scope()); }
    ExpenseAccountNotifier& accounts() { return expenseAccountsProvider(context().scope()); }

    // minutesAgo sets the creation time and so the order of the cards. The description is a
    // QVariant because NULL and an empty text are shown differently.
    void account(const QString& id, const QString& name, const QVariant& description, int minutesAgo)
    {
        db().run("INSERT INTO expense_accounts (id, business_id, name, description, created_at) VALUES (?, ?, ?, ?, ?)",
                 {id, business, name, description, now.addSecs(-60 * minutesAgo).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))});
    }
    // Writes one time as both the expense date and the creation time. The direction is not a
    // column here: it must be given as a [Type:...] tag inside the description.
    void entry(const QString& id, const QString& accountId, double amount, const QDateTime& at, const QString& description,
               const QVariant& attachment = {})
    {
        db().run("INSERT INTO expense_entries (id, business_id, expense_account_id, amount, description, attachment_url, expense_date, created_at) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {id, business, accountId, amount, description, attachment, at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")),
                  at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))});
    }
    // Rent, Transport and Electricity (newest first), with entries of this month, the last day of
    // the month before and one of an account that is gone.
    void seedShop()
    {
        account("rent", "Rent", "Shop on Mall Road", 30);
        account("fuel", "Transport", QVariant(), 20);
        account("light", "Electricity", "", 10);
        // The first of the current month is the border of the "This Month" period: r1 is dated on
        // it and r0 on the day before.
        const QDate first(now.date().year(), now.date().month(), 1);
        entry("r1", "rent", 1500.75, QDateTime(first, QTime(9, 0)), "May rent [Type:cash_out]");
        entry("r0", "rent", 999, QDateTime(first.addDays(-1), QTime(18, 0)), "[Type:cash_out]");
        entry("f1", "fuel", 199.99, QDateTime(now.date(), QTime(0, 5)), "Petrol [Type:cash_out]");
        entry("f2", "fuel", 0.5, QDateTime(now.date(), QTime(0, 10)), "Change back [Type:cash_in]");
        // No account has the id "gone", so this entry shows on no card but belongs in the period's
        // total.
        entry("x1", "gone", 40, QDateTime(now.date(), QTime(0, 15)), "[Type:cash_out]");
    }
    // Needed after rows are written by SQL, since such inserts do not go through the notifiers.
    // The accounts are awaited, but readSoon() only asks for a read, so the wait for loaded()
    // follows.
    void reload()
    {
        run(accounts().loadAccounts());
        figures().readSoon();
        settle();
        ASSERT_TRUE(waitUntil([this] { return figures().state().loaded(); }));
    }
    // Reloads before building the book, so call it after seeding. The default size is a shop PC;
    // 400 by 800 gives the phone layout.
    void openBook(int width = 1366, int height = 768)
    {
        reload();
        book = std::make_unique<ExpenseBookScreen>();
        book->resize(width, height);
        book->show();
        ASSERT_TRUE(waitUntil([this] { return labelText(book.get(), "expenseBookTotal") != QString() && book->isVisible(); }));
        settle();
    }
    // Searches the cards as they are now. Call it again after a change and do not keep the
    // pointer, since the cards may be rebuilt; null means that the account has no card.
    ExpenseAccountCard* card(const QString& id) const
    {
        for (ExpenseAccountCard* c : book->accountCards())
            if (c->account().id == id)
                return c;
        return nullptr;
    }
    // Taps the account's card and waits until its page has finished reading. Returns null when
    // there is no card or no page, which callers must check.
    ExpenseAccountDetailScreen* openAccount(const QString& id)
    {
        ExpenseAccountCard* c = card(id);
        if (!c)
            return nullptr;
        // Emitting the signal stands for a click and does not need the card to be scrolled into
        // view. The page is expected to exist as soon as the emit returns, as findChild() runs
        // next without a wait.
        emit c->tapped();
        auto* page = book->findChild<ExpenseAccountDetailScreen*>();
        if (page)
            waitUntil([page] { return !page->reading(); });
        settle();
        return page;
    }
    // Finds a shown dialog by its object name and waits for it to appear. The whole application is
    // searched, because a dialog need not be a child of the book. Null comes back if none shows up
    // in time or if the widget has another type.
    template <typename T>
    static T* overlay(const char* name)
    {
        T* found = nullptr;
        waitUntil([&] {
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == QLatin1String(name) && w->isVisible())
                    found = qobject_cast<T*>(w);
            return found != nullptr;
        });
        return found;
    }
    // Writes an expected amount with the app's own formatter and the shop's symbol, so the
    // expectations hold for whichever currency the shop starts with.
    QString money(double amount) const { return symbol + u' ' + CurrencyNotifier::amountText(rupees(amount)); }

    QString business;
    QDateTime now;
    QString symbol;
    std::unique_ptr<ExpenseBookScreen> book;
};

TEST_F(ExpenseBookScreenTest, TheBookShowsEachAccountsNetAndThePeriodsNetExactly)
{
    // The seeded entries of today run up to 00:15, so the first twenty minutes of a month are left
    // out.
    if (now.date().day() == 1 && now.time() < QTime(0, 20))
        GTEST_SKIP() << "today's entries and the first of the month's would share a day";
    seedShop();
    openBook();
    // Newest account first.
    const QList<ExpenseAccountCard*> cards = book->accountCards();
    ASSERT_EQ(cards.size(), 3);
    // Created 10, 20 and 30 minutes ago, Electricity, Transport and Rent must appear in that
    // order.
    EXPECT_EQ(cards[0]->account().id, "light");
    EXPECT_EQ(cards[2]->account().id, "rent");
    // This month: last month's last day is out; the entries of an account that is gone count.
    EXPECT_EQ(labelText(book.get(), "expenseBookPeriod"), "This Month");
    // 1500.75 + 199.99 - 0.50 + 40 = 1740.24. The 999 of the month before is out, and the 40
    // without an account is in.
    EXPECT_EQ(labelText(book.get(), "expenseBookTotal"), money(1500.75 + 199.99 - 0.5 + 40));
    EXPECT_EQ(card("rent")->netText(), money(1500.75));
    EXPECT_EQ(card("fuel")->netText(), money(199.49)) << "the fraction of the net is kept, not dropped";
    EXPECT_EQ(card("light")->netText(), money(0));
    // Descriptions: absent asks to open the account, empty stays an empty line.
    EXPECT_EQ(card("fuel")->findChild<QLabel*>("expenseAccountCardDescription")->text(), "Tap to view entries");
    EXPECT_EQ(card("light")->findChild<QLabel*>("expenseAccountCardDescription")->text(), "");
    EXPECT_FALSE(namedChild<QWidget>(book.get(), "expenseBookClearRange")->isVisible());

    // A range of days counts its last day whole and nothing after it.
    const QDate day = now.date().addDays(-40);
    entry("late", "light", 300, QDateTime(day, QTime(23, 30)), "Bill [Type:cash_out]");
    entry("next", "light", 700, QDateTime(day.addDays(1), QTime(0, 0)), "Bill [Type:cash_out]");
    // Within the range 500 came in and 300 went out, which leaves 200 in and hence the plus. The
    // 700 at midnight of the next day would turn the result around if it were counted.
    entry("in", "light", 500, QDateTime(day, QTime(12, 0)), "Refund [Type:cash_in]");
    book->applyRange(ExpenseRange::of(day.addDays(-2), day));
    // The card is looked up anew on each try, since the new figures may bring new cards.
    ASSERT_TRUE(waitUntil([&] { return card("light")->netText() == QStringLiteral("+ ") + money(200); }));
    // The colour is read from the style sheet, as the sign alone would not show that the label was
    // recoloured.
    EXPECT_EQ(card("light")->findChild<QLabel*>("expenseAccountCardNet")->styleSheet().contains(expense_text::kMoneyIn.name()), true);
    EXPECT_EQ(labelText(book.get(), "expenseBookTotal"), QStringLiteral("+ ") + money(200));
    EXPECT_EQ(labelText(book.get(), "expenseBookPeriod"), book->range().label(localeProvider().state()));
    EXPECT_TRUE(namedChild<QWidget>(book.get(), "expenseBookClearRange")->isVisible());

    // Cleared: this month again.
    namedChild<QToolButton>(book.get(), "expenseBookClearRange")->click();
    ASSERT_TRUE(waitUntil([&] { return labelText(book.get(), "expenseBookTotal") == money(1500.75 + 199.99 - 0.5 + 40); }));
    EXPECT_EQ(labelText(book.get(), "expenseBookPeriod"), "This Month");

    // The currency the shop chose, not a fixed one.
    run(currencyProvider().setCurrency(CurrencyInfo::fromCode("USD")));
    settle();
    // The fixture's symbol is still the old one at this point, so the provider is asked for the
    // current one.
    EXPECT_EQ(card("rent")->netText(), currencyProvider().state().symbol() + QStringLiteral(" 1500.75"));
    // The currency is put back, so the change does not reach beyond this test.
    run(currencyProvider().setCurrency(CurrencyInfo::fromCode("PKR")));
}

// The router keeps a book page under one the books strip opened: each keeps its own period, and
// the shared figures are read a bounded number of times, not back and forth for ever.
TEST_F(ExpenseBookScreenTest, TwoBookPagesKeepTheirOwnPeriods)
{
    // The same twenty minutes are left out as in the test before, because the totals rest on the
    // same seeded rows.
    if (now.date().day() == 1 && now.time() < QTime(0, 20))
        GTEST_SKIP() << "today's entries and the first of the month's would share a day";
    seedShop();
    const QDate day = now.date().addDays(-40);
    entry("old", "light", 300, QDateTime(day, QTime(12, 0)), "Bill [Type:cash_out]");
    // The first read happens here, before the counter is hooked in, and so is not counted.
    reload();
    // The hook keeps its own share of the counter, so the count cannot be left dangling. Being
    // atomic, it also stays right if the reads happen on another thread.
    auto reads = std::make_shared<std::atomic<int>>(0);
    figures().setBeforeRead([reads] { ++*reads; });
    // A stacked widget shows one page at a time, which gives the state of a page hidden under
    // another. It also takes over the pages added to it.
    QStackedWidget stack;
    stack.resize(1366, 768);
    auto* lower = new ExpenseBookScreen;
    stack.addWidget(lower);
    stack.show();
    // This range is the one cause of the single read counted below.
    lower->applyRange(ExpenseRange::of(day, day));
    ASSERT_TRUE(waitUntil([&] { return labelText(lower, "expenseBookTotal") == money(300); }));
    // Built, not yet shown: it asks for nothing. (Had it asked, an answer come back at once on a
    // busy machine would reach the lower page still shown, which asks for its own period again.)
    auto* upper = new ExpenseBookScreen;
    stack.addWidget(upper);
    settle();
    // One read for the lower page's range and none for the upper page, although it exists already.
    EXPECT_EQ(reads->load(), 1);
    stack.setCurrentWidget(upper);
    const QString thisMonth = money(1500.75 + 199.99 - 0.5 + 40);
    // Counted once the book holds the upper page's answer and reads nothing more.
    ASSERT_TRUE(waitUntil([&] { return labelText(upper, "expenseBookTotal") == thisMonth && figures().state().loaded(); }));
    const int settled = reads->load();
    // Quiet now: a page that is not shown does not ask for its period again.
    QTest::qWait(400);
    EXPECT_EQ(reads->load(), settled);
    EXPECT_EQ(labelText(upper, "expenseBookTotal"), thisMonth);

    // Back to the lower page: its own period again.
    stack.setCurrentWidget(lower);
    ASSERT_TRUE(waitUntil([&] { return labelText(lower, "expenseBookTotal") == money(300); }));
    QTest::qWait(400);
    // Coming back may cost up to two reads. Two pages asking in turn for their own periods would
    // go past that within the wait.
    EXPECT_LE(reads->load(), settled + 2);
    EXPECT_EQ(labelText(lower, "expenseBookPeriod"), lower->range().label(localeProvider().state()));
    // The hook is taken off, so later reads run without it.
    figures().setBeforeRead({});
}

// Pages left open across a business switch write nothing into the new business: the last
// business's accounts and entries are gone for it.
TEST_F(ExpenseBookScreenTest, ActionsOnTheLastBusinesssRecordsAreRefusedAfterASwitch)
{
    seedShop();
    // The notifiers must hold the first business's records before the switch, so that the actions
    // below start from data a page could really have had.
    reload();
    ExpenseEntryNotifier& entries = expenseEntriesProvider(context().scope());
    const std::optional<ExpenseEntryModel> rent = entries.entry("r1");
    ASSERT_TRUE(rent);
    const QString other = QStringLiteral("7b6c5d4e-3f20-4b1c-8d9e-0f1a2b3c4d5e");
    db().run("INSERT INTO businesses (id, name) VALUES (?, 'Second Shop')", {other});
    run(BusinessService::instance().setActiveBusinessId(other));
    // Packs two counts into one number, entries times 100 plus accounts: the seeded shop gives 5 *
    // 100 + 3 = 503. coalesce() matters because NULL <> 'pending_delete' is NULL in SQL, and a row
    // without a status would drop out of the count.
    const auto rowsOf = [this](const QString& b) {
        return db().scalar("SELECT COUNT(*) FROM expense_entries WHERE business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {b}).toInt() * 100 +
               db().scalar("SELECT COUNT(*) FROM expense_accounts WHERE business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {b}).toInt();
    };
    const int before = rowsOf(business);
    // The actions are functions, so that each one runs when its row is reached and its error is
    // read before the next action can replace it.
    struct Row {
        const char* name;
        std::function<bool()> act;
        std::function<std::optional<QString>()> error;
        QString reason;
    };
    // The changed amount would show in the row if the update got through; the stored 1500.75 is
    // checked at the end.
    ExpenseEntryModel edited = *rent;
    edited.amount = rupees(1);
    const auto entryError = [&entries] { return entries.lastError(); };
    const auto accountError = [this] { return accounts().lastError(); };
    // Adding fails for want of the account, while changing and deleting fail because the record is
    // not found in the new business.
    for (const Row& r : {Row{"an entry booked in its account", [&] { return run(entries.addEntry("rent", std::nullopt, QString("x"), now, rupees(5), std::nullopt, std::nullopt)); },
                             entryError, ExpenseEntryNotifier::kNoAccount},
                         Row{"an entry edited", [&] { return run(entries.updateEntry(edited)); }, entryError, ExpenseEntryNotifier::kNotFound},
                         Row{"an entry deleted", [&] { return run(entries.deleteEntry("r1")); }, entryError, ExpenseEntryNotifier::kNotFound},
                         Row{"the account renamed", [&] { return run(accounts().editAccount("rent", "Shop rent", std::nullopt)); }, accountError,
                             ExpenseAccountNotifier::kNotFound},
                         Row{"the account deleted", [&] { return run(accounts().deleteAccount("rent")); }, accountError, ExpenseAccountNotifier::kNotFound}}) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(r.act());
        EXPECT_EQ(r.error(), r.reason);
        settle();
    }
    EXPECT_EQ(rowsOf(business), before);
    // The old business's rows are unchanged, and nothing was written under the new one either.
    EXPECT_EQ(rowsOf(other), 0);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT amount FROM expense_entries WHERE id = 'r1'").toDouble(), 1500.75);
    EXPECT_EQ(db().scalar("SELECT name FROM expense_accounts WHERE id = 'rent'").toString(), "Rent");
    // The first business is made active again before the fixture is taken down.
    run(BusinessService::instance().setActiveBusinessId(business));
    settle();
}

TEST_F(ExpenseBookScreenTest, AnEmptyBookSaysSoAndANewAccountWaitsForTheStore)
{
    openBook(400, 800);
    EXPECT_TRUE(namedChild<QWidget>(book.get(), "expenseBookEmpty")->isVisible());
    EXPECT_EQ(labelText(book.get(), "expenseBookTotal"), money(0));

    namedChild<QPushButton>(book.get(), "expenseBookAdd")->click();
    auto* dialog = overlay<ExpenseAccountDialog>("expenseNewAccountDialog");
    ASSERT_TRUE(dialog);
    // The dialog may delete itself on closing, so the raw pointer must not be touched before alive
    // is checked; the && below keeps that order.
    QPointer<ExpenseAccountDialog> alive(dialog);
    // Blanks only: nothing is asked of the store and the dialog stays.
    dialog->nameField()->setText("   ");
    dialog->saveButton()->click();
    settle();
    EXPECT_TRUE(alive && dialog->isVisible());
    EXPECT_EQ(db().scalar("SELECT count(*) FROM expense_accounts").toInt(), 0);

    // Refused: the dialog stays open with the store's reason and what was typed.
    DeviceSessionService::instance().setSession(kViewerSession);
    dialog->nameField()->setText("  Rent ");
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->reasonLabel()->isVisible(); }));
    // Without a reason from the store there would be nothing to compare, and reading an empty
    // optional would be undefined.
    ASSERT_TRUE(accounts().lastError());
    EXPECT_EQ(dialog->reasonLabel()->text(), *accounts().lastError());
    EXPECT_TRUE(alive && dialog->isVisible());
    EXPECT_EQ(dialog->nameField()->text(), "  Rent ");

    // Allowed: stored trimmed, and the dialog closes.
    DeviceSessionService::instance().setSession(kOwnerSession);
    dialog->descriptionField()->setText(" Shop on Mall Road ");
    dialog->saveButton()->click();
    // Hidden or already deleted both count as closed.
    ASSERT_TRUE(waitUntil([&] { return !alive || !alive->isVisible(); }));
    EXPECT_EQ(db().scalar("SELECT name FROM expense_accounts").toString(), "Rent");
    EXPECT_EQ(db().scalar("SELECT description FROM expense_accounts").toString(), "Shop on Mall Road");
    // The book shows the new account without a reload() from the test, so the store's change must
    // have reached it.
    ASSERT_TRUE(waitUntil([&] { return book->accountCards().size() == 1; }));
    EXPECT_EQ(book->accountCards()[0]->account().name, "Rent");
}

TEST_F(ExpenseBookScreenTest, AnAccountShowsItsAllTimeTotalsAndItsEntriesOfTheRange)
{
    seedShop();
    // The one entry with a file; its date is three days ago, whatever the month.
    entry("clip", "rent", 1200.75, now.addDays(-3), "Shutter repair [Type:cash_out]", "https://files.example/bill.jpg");
    openBook();
    ExpenseAccountDetailScreen* page = openAccount("rent");
    ASSERT_TRUE(page);
    EXPECT_EQ(labelText(page, "expenseAccountName"), "Rent");
    EXPECT_EQ(labelText(page, "expenseAccountDescription"), "Shop on Mall Road");
    EXPECT_EQ(labelText(page, "expenseAccountRange"), "All Time");
    EXPECT_EQ(labelText(page, "expenseAccountTotalIn"), QStringLiteral("+ ") + money(0));
    // All time means last month's entry counts too: 1500.75 + 999 + 1200.75 = 3700.50.
    EXPECT_EQ(labelText(page, "expenseAccountTotalOut"), QStringLiteral("- ") + money(1500.75 + 999 + 1200.75));
    QList<ExpenseEntryCard*> cards = page->entryCards();
    ASSERT_EQ(cards.size(), 3);
    // Keyed by id, because the order of r1 and clip depends on the day of the month on which the
    // test runs.
    QHash<QString, ExpenseEntryCard*> byId;
    for (ExpenseEntryCard* c : cards)
        byId.insert(c->entry().id, c);
    EXPECT_EQ(byId["clip"]->amountText(), QStringLiteral("- ") + money(1200.75));
    EXPECT_EQ(byId["clip"]->noteText(), "Shutter repair");
    // Asks whether the label would show if its card did, so a card outside the visible part still
    // gives a true answer.
    const auto clipShown = [](ExpenseEntryCard* c) { return c->findChild<QLabel*>("expenseEntryAttachment")->isVisibleTo(c); };
    EXPECT_TRUE(clipShown(byId["clip"]));
    EXPECT_EQ(byId["r0"]->noteText(), "") << "the type tag alone is no note";
    EXPECT_FALSE(clipShown(byId["r1"]));

    // A range narrows the list; the header keeps counting every entry.
    page->applyRange(ExpenseRange::of(now.date().addDays(-5), now.date()));
    ASSERT_TRUE(waitUntil([&] { return !page->reading() && page->entryCards().size() == 1; }));
    EXPECT_EQ(page->entryCards()[0]->entry().id, "clip");
    // Still 3700.50, although the list holds a single entry now.
    EXPECT_EQ(labelText(page, "expenseAccountTotalOut"), QStringLiteral("- ") + money(1500.75 + 999 + 1200.75));
    EXPECT_NE(labelText(page, "expenseAccountRange"), "All Time");
    // A day three years back has no entries, which brings up the text for an empty list.
    page->applyRange(ExpenseRange::of(now.date().addYears(-3), now.date().addYears(-3)));
    ASSERT_TRUE(waitUntil([&] { return !page->reading() && namedChild<QWidget>(page, "expenseAccountNoEntries")->isVisible(); }));
    EXPECT_EQ(labelText(page, "expenseAccountNoEntriesText"), "No entries found.");
}

// An account of thousands of entries: a screenful of cards bound to the rows in sight, a stretch
// of the entries held, the header's all-time figures an SQL sum; the oldest entry is reached by
// scrolling, a range narrows the count, a delete far down shows at once.
TEST_F(ExpenseBookScreenTest, ALongAccountShowsOnlyTheCardsInSightAndReadsTheRestAsItScrolls)
{
    account("big", "Stall", QVariant(), 5);
    constexpr int kEntries = 2500;
    Money out, in;
    // One transaction for the 2500 inserts; without it each would be committed by itself, which is
    // far slower.
    db().run("BEGIN");
    for (int i = 0; i < kEntries; ++i) {
        // Newest first is e0000; every fifth one is money in, every seventh names a party and
        // every ninth has a bill file: the cards still have one height.
        const bool cashIn = i % 5 == 0;
        // The quarter is exact in binary, so the sums have no rounding to hide. The amounts run
        // from 10.25 to 106.25 and then repeat.
        const double amount = 10 + i % 97 + 0.25;
        QString note = QStringLiteral("Entry %1").arg(i);
        if (i % 7 == 0)
            note += QStringLiteral(" [Party:customer:c1:Ali]");
        note += cashIn ? QStringLiteral(" [Type:cash_in]") : QStringLiteral(" [Type:cash_out]");
        // Ids are padded to four digits, as in e0007. Each entry is a minute older than the one
        // before, so e2499 lies 2500 minutes back, a little under 42 hours.
        entry(QStringLiteral("e%1").arg(i, 4, 10, QLatin1Char('0')), "big", amount, now.addSecs(-60 * (i + 1)), note,
              i % 9 == 0 ? QVariant(QStringLiteral("https://files.example/%1.jpg").arg(i)) : QVariant());
        (cashIn ? in : out) += *Money::fromText(QString::number(amount, 'f', 2));
    }
    db().run("COMMIT");
    openBook();
    ExpenseAccountDetailScreen* page = openAccount("big");
    ASSERT_TRUE(page);
    // Reading may be over before the cards are laid out, so both are waited for.
    ASSERT_TRUE(waitUntil([&] { return !page->reading() && !page->entryCards().isEmpty(); }));
    // The count covers the whole account, although only a stretch of it is held.
    EXPECT_EQ(page->entryCount(), kEntries);
    EXPECT_EQ(labelText(page, "expenseAccountTotalIn"), QStringLiteral("+ ") + symbol + u' ' + CurrencyNotifier::amountText(in));
    EXPECT_EQ(labelText(page, "expenseAccountTotalOut"), QStringLiteral("- ") + symbol + u' ' + CurrencyNotifier::amountText(out));
    QList<ExpenseEntryCard*> cards = page->entryCards();
    // entryCards() goes by position, newest at the front, so first() and last() name the two ends
    // of what is in sight.
    EXPECT_EQ(cards.first()->entry().id, "e0000") << "newest first";
    EXPECT_EQ(cards.first()->noteText(), "Entry 0");
    // The number of cards must follow the height of the window and not the number of entries; the
    // same limit is checked again at the bottom.
    EXPECT_LT(page->entryList()->cardCount(), 30) << "a screenful of cards, not one per entry";
    EXPECT_LE(page->entries().size(), ExpenseAccountPageNotifier::kStretch) << "a stretch held, not the account";
    // Equal heights are what lets a row's place be worked out from its number, without building
    // the cards above it.
    for (ExpenseEntryCard* c : cards)
        EXPECT_EQ(c->height(), cards.first()->height()) << c->entry().id.toStdString();

    // To the bottom: the oldest entry shows once its stretch is read.
    page->entryList()->scrollToRow(kEntries - 1);
    ASSERT_TRUE(waitUntil([&] { return !page->entryCards().isEmpty() && page->entryCards().last()->entry().id == "e2499"; }));
    // 2499 % 97 is 74, so the oldest entry is 10 + 74 + 0.25 = 84.25, and 2499 is not a multiple
    // of five, so it is money out.
    EXPECT_EQ(page->entryCards().last()->amountText(), QStringLiteral("- ") + money(10 + 2499 % 97 + 0.25));
    EXPECT_LT(page->entryList()->cardCount(), 30);
    EXPECT_LE(page->entries().size(), ExpenseAccountPageNotifier::kStretch);

    // A delete down there: the list and the header follow.
    ExpenseEntryModel last = page->entryCards().last()->entry();
    // Started and not awaited: the deletion waits for an answer to its question, which the next
    // line gives.
    startDetached(page->deleteEntry(last));
    overlay<AppDialog>("entryConfirm")->findChild<KitButton*>("confirmOk")->click();
    ASSERT_TRUE(waitUntil([&] { return page->entryCount() == kEntries - 1 && !page->reading(); }));
    ASSERT_TRUE(waitUntil([&] { return !page->entryCards().isEmpty() && page->entryCards().last()->entry().id == "e2498"; }));
    // The expected total is lowered by the deleted 84.25, which shows that the header was summed
    // again.
    out -= last.amount;
    EXPECT_EQ(labelText(page, "expenseAccountTotalOut"), QStringLiteral("- ") + symbol + u' ' + CurrencyNotifier::amountText(out));

    // A range of the last day: its entries only, the header unchanged.
    page->applyRange(ExpenseRange::of(now.date(), now.date()));
    // How many entries fall on today depends on the time of day, so the expected number is asked
    // of the database. The first ten characters of the stored time are its date.
    const int today = db().scalar("SELECT count(*) FROM expense_entries WHERE expense_account_id = 'big' AND coalesce(_sync_status, '') <> "
                                  "'pending_delete' AND substr(expense_date, 1, 10) = ?",
                                  {now.date().toString(Qt::ISODate)})
                          .toInt();
    ASSERT_TRUE(waitUntil([&] { return !page->reading() && page->entryCount() == today; }));
    EXPECT_EQ(labelText(page, "expenseAccountTotalOut"), QStringLiteral("- ") + symbol + u' ' + CurrencyNotifier::amountText(out));
    // Just after midnight the newest entry, a minute old, still belongs to yesterday, and the list
    // may rightly be empty.
    if (today > 0)
        EXPECT_EQ(page->entryCards().first()->entry().id, "e0000");
}

// An unreadable row keeps its place: the rows after it stay at theirs and the oldest entry still
// shows at the bottom (a dense stretch left the last slot blank for good).
TEST_F(ExpenseBookScreenTest, AnUnreadableEntryInTheLastStretchKeepsItsPlace)
{
    // With 200 entries, the bad row at place 190 shares the end of the list with the last one,
    // where a lost place would show.
    account("big", "Stall", QVariant(), 5);
    constexpr int kEntries = 200;
    db().run("BEGIN");
    for (int i = 0; i < kEntries; ++i)
        entry(QStringLiteral("e%1").arg(i, 4, 10, QLatin1Char('0')), "big", 10 + i, now.addSecs(-60 * (i + 1)),
              QStringLiteral("Entry %1 [Type:cash_out]").arg(i), QVariant());
    db().run("COMMIT");
    // SQLite keeps a text it cannot turn into a number, even in a numeric column, so the row stays
    // in the table but its amount cannot be read.
    db().run("UPDATE expense_entries SET amount = 'not a number' WHERE id = 'e0190'");
    openBook();
    ExpenseAccountDetailScreen* page = openAccount("big");
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return !page->reading() && !page->entryCards().isEmpty(); }));
    EXPECT_EQ(page->entryCount(), kEntries) << "the unreadable row keeps its place in the count";

    // The target is a place in the list and not an id, so it is right only while the bad row is
    // counted.
    page->entryList()->scrollToRow(kEntries - 1);
    ASSERT_TRUE(waitUntil([&] { return !page->entryCards().isEmpty() && page->entryCards().last()->entry().id == "e0199"; }))
        << page->entryCards().last()->entry().id.toStdString();
    // The card in sight and the entry held for the slot are checked apart, because a blank slot
    // could hide behind an older card.
    ASSERT_TRUE(waitUntil([&] { return page->entryList()->entryAt(kEntries - 1) != nullptr; })) << "the last slot is filled";
    EXPECT_EQ(page->entryList()->entryAt(kEntries - 1)->id, "e0199");
    // Places 189, 190 and 191 show the rule: the neighbours keep their own numbers around the gap.
    // Closing it would put e0191 at 190 and leave 199 blank.
    EXPECT_EQ(page->entryList()->entryAt(189)->id, "e0189");
    EXPECT_EQ(page->entryList()->entryAt(190), nullptr) << "the unreadable row's place stays blank";
    EXPECT_EQ(page->entryList()->entryAt(191)->id, "e0191") << "the rows after it stay at their places";
    // The gap must not be filled by a card made from half-read data.
    for (ExpenseEntryCard* c : page->entryCards())
        EXPECT_NE(c->entry().id, "e0190");
    // Skipping a row is not silent: a notice with this prefix must be left behind.
    EXPECT_FALSE(notice_log::withPrefix("Skipped unreadable expense entry row: ").isEmpty()) << "logged";
}

TEST_F(ExpenseBookScreenTest, TheDevicesRightsDecideTheButtonsAndMenus)
{
    seedShop();
    openBook();
    struct Row {
        const char* name;
        QVariantMap session;
        bool bottomBar;
        int menuItems;
    };
    // The owner gets two menu items per entry. The level 2 session keeps the bottom bar, which
    // starts new entries, but gets no items, and the viewer has neither.
    for (const Row& r : {Row{"owner", kOwnerSession, true, 2}, Row{"add right only", kAddOnlySession, true, 0},
                         Row{"viewer", kViewerSession, false, 0}}) {
        SCOPED_TRACE(r.name);
        // The session changes before the page is opened, so the page is built with the rights of
        // its row.
        DeviceSessionService::instance().setSession(r.session);
        ExpenseAccountDetailScreen* page = openAccount("rent");
        ASSERT_TRUE(page);
        ASSERT_FALSE(page->entryCards().isEmpty());
        EXPECT_EQ(namedChild<QWidget>(page, "expenseAccountBottomBar")->isVisible(), r.bottomBar);
        // A card without rights may have no menu at all, so a null menu counts as zero items.
        QMenu* menu = page->entryCards()[0]->menuButton()->menu();
        EXPECT_EQ(menu ? int(menu->actions().size()) : 0, r.menuItems);
        // The page is closed before the next row; otherwise openAccount() could find this one and
        // test the old rights.
        page->close_();
        settle();
    }
}

TEST_F(ExpenseBookScreenTest, RenamingAndDeletingTheAccountWaitForTheStore)
{
    seedShop();
    openBook();
    ExpenseAccountDetailScreen* page = openAccount("rent");
    ASSERT_TRUE(page);
    // The page goes away by itself after the delete at the end, and this pointer is how the test
    // sees it.
    QPointer<ExpenseAccountDetailScreen> pageAlive(page);

    // Started detached, because the edit waits on its dialog and awaiting it here would block the
    // test from filling it in.
    startDetached(page->editAccount());
    auto* edit = overlay<ExpenseAccountDialog>("expenseEditAccountDialog");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->nameField()->text(), "Rent");
    EXPECT_EQ(edit->descriptionField()->text(), "Shop on Mall Road");
    QPointer<ExpenseAccountDialog> editAlive(edit);
    edit->nameField()->setText("");
    edit->saveButton()->click();
    settle();
    EXPECT_TRUE(editAlive && edit->isVisible()) << "an empty name leaves the dialog open";
    DeviceSessionService::instance().setSession(kViewerSession);
    edit->nameField()->setText(" Shop Rent ");
    edit->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return edit->reasonLabel()->isVisible(); }));
    // The save was refused, so the page behind the dialog must not show the new name yet.
    EXPECT_EQ(labelText(page, "expenseAccountName"), "Rent");
    DeviceSessionService::instance().setSession(kOwnerSession);
    // The same dialog is saved again without retyping, so the refusal must have kept its input.
    // The blanks around the name are trimmed on the way.
    edit->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !editAlive || !editAlive->isVisible(); }));
    settle();
    // The bar, the header and the frame's title at once; the book through the store.
    EXPECT_EQ(labelText(page, "expenseAccountName"), "Shop Rent");
    EXPECT_EQ(page->account().name, "Shop Rent");
    // The renamed account keeps its creation time, on which its place in the book's order rests.
    EXPECT_EQ(page->account().createdAt, accounts().account("rent")->createdAt);
    // The title is read through textShownBy() and not through the label's plain text.
    EXPECT_EQ(textShownBy(page->findChild<AppBar*>("expenseAccountDetailAppBar")->titleLabel()), "Shop Rent");
    // The card is looked up on each try and checked for null first, as the book may be rebuilding
    // its cards.
    ASSERT_TRUE(waitUntil([&] { return card("rent") && card("rent")->account().name == "Shop Rent"; }));
    // An entry opened now is shown under the account's new name, over the account's page.
    ASSERT_FALSE(page->entryCards().isEmpty());
    emit page->entryCards().first()->tapped();
    auto* detail = book->findChild<ExpenseEntryDetailScreen*>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->account().name, "Shop Rent");
    EXPECT_EQ(detail->shownEntry().id, page->entryCards().first()->entry().id);
    // Closed again, so that the account's page lies on top for the delete that follows.
    detail->leave();
    settle();

    // A refused delete keeps the question open with the reason; the account stays.
    DeviceSessionService::instance().setSession(kViewerSession);
    startDetached(page->deleteAccount());
    auto* question = overlay<AppDialog>("expenseDeleteAccount");
    ASSERT_TRUE(question);
    EXPECT_EQ(labelText(question, "expenseDeleteAccountText"), "Are you sure you want to delete this expense account and all its records?");
    // The refusal comes back asynchronously, so the reason label is waited for before the dialog
    // is checked.
    question->findChild<KitButton*>("expenseDeleteAccountConfirm")->click();
    ASSERT_TRUE(waitUntil([&] { return question->findChild<QLabel*>("expenseDeleteAccountReason")->isVisible(); }));
    EXPECT_TRUE(question->isVisible());
    EXPECT_TRUE(pageAlive);
    EXPECT_TRUE(accounts().account("rent"));

    // Allowed: the account and its records go, the page closes onto the book without it.
    DeviceSessionService::instance().setSession(kOwnerSession);
    // The same question is answered again with the right restored; it has to work after a refusal
    // without being reopened.
    question->findChild<KitButton*>("expenseDeleteAccountConfirm")->click();
    // The page's own deletion is the sign that the delete went through.
    ASSERT_TRUE(waitUntil([&] { return !pageAlive; }));
    ASSERT_TRUE(waitUntil([&] { return !card("rent") && book->accountCards().size() == 2; }));
    // A deleted entry may stay in the table marked pending_delete until it is synced, so only rows
    // without that mark count as left.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM expense_entries WHERE expense_account_id = 'rent' AND coalesce(_sync_status, '') <> 'pending_delete'").toInt(), 0);
}

TEST_F(ExpenseBookScreenTest, AnEntryDeleteAsksFirstAndSaysHowItWent)
{
    seedShop();
    openBook();
    ExpenseAccountDetailScreen* page = openAccount("fuel");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->entryCards().size(), 2);
    // Takes f1 wherever it stands in the list. It is copied because the list changes once the
    // entry is deleted.
    const ExpenseEntryModel petrol = page->entries().last().id == "f1" ? page->entries().last() : page->entries().first();

    // Cancelled: nothing changes.
    startDetached(page->deleteEntry(petrol));
    auto* question = overlay<AppDialog>("entryConfirm");
    ASSERT_TRUE(question);
    EXPECT_TRUE(textsShown(question).contains("Are you sure you want to move this expense entry to the Recycle Bin?"));
    question->findChild<KitButton*>("confirmCancel")->click();
    settle();
    // Cancelling must leave both entries in the list, f1 and f2.
    EXPECT_EQ(page->entryCards().size(), 2);

    // Refused: the store's reason, the entry stays.
    DeviceSessionService::instance().setSession(kViewerSession);
    startDetached(page->deleteEntry(petrol));
    overlay<AppDialog>("entryConfirm")->findChild<KitButton*>("confirmOk")->click();
    ASSERT_TRUE(waitUntil([] { return SnackBar::lastKind() == SnackKind::error; }));
    // The snack bar must show the reason the notifier kept and not a general failure text.
    EXPECT_EQ(SnackBar::lastText(), *expenseEntriesProvider(context().scope()).lastError());
    // The row is read from the table, since the list alone could still show an entry that is
    // already marked as deleted.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM expense_entries WHERE id = 'f1' AND coalesce(_sync_status, '') <> 'pending_delete'").toInt(), 1);

    // Allowed: into the recycle bin, the list and the header follow.
    DeviceSessionService::instance().setSession(kOwnerSession);
    // Cleared so that the wait ends on this delete's own message.
    SnackBar::clearLast();
    startDetached(page->deleteEntry(petrol));
    overlay<AppDialog>("entryConfirm")->findChild<KitButton*>("confirmOk")->click();
    ASSERT_TRUE(waitUntil([] { return SnackBar::lastKind() == SnackKind::success; }));
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("\u2713 Moved expense entry to Recycle Bin"));
    ASSERT_TRUE(waitUntil([&] { return !page->reading() && page->entryCards().size() == 1; }));
    // f1 was this account's only money out, so the total falls to zero, while the 0.50 of f2 stays
    // under money in.
    EXPECT_EQ(labelText(page, "expenseAccountTotalOut"), QStringLiteral("- ") + money(0));
    EXPECT_EQ(labelText(page, "expenseAccountTotalIn"), QStringLiteral("+ ") + money(0.5));
}

// A second tap on an entry's delete while the first is asked or stored starts no second delete.
TEST_F(ExpenseBookScreenTest, AnEntryIsDeletedOnceHoweverOftenItsDeleteIsTapped)
{
    seedShop();
    openBook();
    ExpenseAccountDetailScreen* page = openAccount("rent");
    ASSERT_TRUE(page);
    const std::optional<ExpenseEntryModel> rent = expenseEntriesProvider(context().scope()).entry("r1");
    ASSERT_TRUE(rent);
    // Counts the questions in sight across the whole application; a hidden one that is not yet
    // deleted does not count.
    const auto questions = [] {
        int shown = 0;
        for (QWidget* w : QApplication::allWidgets())
            shown += w->objectName() == QLatin1String("entryConfirm") && w->isVisible();
        return shown;
    };
    startDetached(page->deleteEntry(*rent));
    ASSERT_TRUE(overlay<AppDialog>("entryConfirm"));
    // The second call comes while the first still waits for its answer. It must end without a
    // question of its own, which the count of one shows.
    startDetached(page->deleteEntry(*rent));
    settle();
    EXPECT_EQ(questions(), 1);
    SnackBar::clearLast();
    overlay<AppDialog>("entryConfirm")->findChild<KitButton*>("confirmOk")->click();
    ASSERT_TRUE(waitUntil([] { return SnackBar::lastKind() == SnackKind::success; }));
    settle();
    // None may be left over: a second question waiting behind the first would show up now.
    EXPECT_EQ(questions(), 0);
    // The quotes inside the pattern match the id as a whole value in the stored JSON, so that r1
    // does not also match a longer id.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM recycle_bin_items WHERE original_data LIKE '%\"r1\"%'").toInt(), 1);
    // Done, it may be asked again (and is refused: it is gone).
    startDetached(page->deleteEntry(*rent));
    ASSERT_TRUE(overlay<AppDialog>("entryConfirm"));
    overlay<AppDialog>("entryConfirm")->findChild<KitButton*>("confirmOk")->click();
    ASSERT_TRUE(waitUntil([] { return SnackBar::lastKind() == SnackKind::error; }));
    // Still one: the refused delete must not put a second copy into the bin.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM recycle_bin_items WHERE original_data LIKE '%\"r1\"%'").toInt(), 1);
}

TEST_F(ExpenseBookScreenTest, TheReportsCoverTheirPeriodAndReachThePrinter)
{
    seedShop();
    openBook();
    // The fake stands in the plugin registry under the printing plugin's name and keeps the jobs
    // sent to it, so nothing is printed.
    auto& printing = *PluginRegistry::instance().get<FakePrinting>(plugin_names::printing);
    printing.jobs.clear();
    // Builds the period part of a file name, such as 01_May_2026_14_May_2026. The month names are
    // English whatever the language of the machine.
    const auto days = [](QDate start, QDate end) {
        const QLocale english(QLocale::English);
        // The days' blanks are made safe in the file name.
        return english.toString(start, QStringLiteral("dd_MMM_yyyy")) + u'_' + english.toString(end, QStringLiteral("dd_MMM_yyyy"));
    };
    const QDate first(now.date().year(), now.date().month(), 1);
    // No range: every entry of every date, from the oldest to the newest.
    namedChild<QToolButton>(book.get(), "expenseBookPdf")->click();
    ASSERT_TRUE(waitUntil([&] { return printing.jobs.size() == 1; }));
    // The book shows this month, yet with no range chosen its report starts on the last day of the
    // month before, where the oldest entry, r0, lies. Only the start of the name is compared.
    EXPECT_TRUE(printing.jobs[0].jobName.startsWith(QStringLiteral("ComprehensiveExpense_") + days(first.addDays(-1), now.date())))
        << printing.jobs[0].jobName.toStdString();
    // A PDF begins with these four characters, so this tells a real document from an empty one.
    EXPECT_TRUE(printing.jobs[0].pdf.startsWith("%PDF"));

    // An account's book of its chosen days.
    ExpenseAccountDetailScreen* page = openAccount("fuel");
    ASSERT_TRUE(page);
    page->applyRange(ExpenseRange::of(now.date().addDays(-2), now.date()));
    // The page must have read the new range before the report is asked for.
    ASSERT_TRUE(waitUntil([&] { return !page->reading(); }));
    namedChild<QToolButton>(page, "expenseAccountPdf")->click();
    ASSERT_TRUE(waitUntil([&] { return printing.jobs.size() == 2; }));
    // With a range chosen, the report keeps to its days: it starts two days back, although the
    // account's entries are all of today.
    EXPECT_TRUE(printing.jobs[1].jobName.startsWith(QStringLiteral("ExpenseBook_") + days(now.date().addDays(-2), now.date())))
        << printing.jobs[1].jobName.toStdString();
}

TEST_F(ExpenseBookScreenTest, TheBookIsReachedFromTheFrameAndTheBillBookAndLeadsOn)
{
    seedShop();
    reload();
    // The bill book's pages are added because the way in starts there; SetUp registers just the
    // expense pages.
    registerBillBookPages();
    RouterView view(routerProvider());
    view.resize(400, 800);
    view.show();
    routerProvider().go(QStringLiteral("/bill_book"));
    settle();
    auto* expense = view.currentPage()->findChild<QToolButton*>("billBookNav_EXPENSE");
    ASSERT_TRUE(expense);
    expense->click();
    settle();
    EXPECT_EQ(routerProvider().location(), "/expense_book");
    // The route's page may be the book itself or a frame around it, so it is cast first and then
    // searched.
    auto* screen = qobject_cast<ExpenseBookScreen*>(view.currentPage());
    if (!screen)
        screen = view.currentPage()->findChild<ExpenseBookScreen*>();
    ASSERT_TRUE(screen) << "the book itself, not the page of a later version";

    // Its own strip item does nothing; another book's opens it.
    screen->findChild<QToolButton*>("expenseBookNav_EXPENSE")->click();
    settle();
    EXPECT_EQ(routerProvider().location(), "/expense_book");
    ASSERT_TRUE(waitUntil([&] { return screen->accountCards().size() == 3; }));

    // An account opens over the book; its buttons push the entry page with the account.
    ExpenseAccountCard* rent = nullptr;
    for (ExpenseAccountCard* c : screen->accountCards())
        if (c->account().id == "rent")
            rent = c;
    ASSERT_TRUE(rent);
    emit rent->tapped();
    auto* page = screen->findChild<ExpenseAccountDetailScreen*>();
    ASSERT_TRUE(page);
    // The account's page covers the book completely, as a child laid over it and not as a route of
    // its own.
    EXPECT_EQ(page->geometry(), screen->rect());
    ASSERT_TRUE(waitUntil([&] { return !page->reading() && page->entries().size() == 2; }));
    struct Row {
        const char* button;
        bool cashIn;
    };
    // One page serves both buttons, and only isCashIn tells them apart. Without an "entry" in the
    // extra the page starts a new entry.
    for (const Row& r : {Row{"expenseAccountCashIn", true}, Row{"expenseAccountCashOut", false}}) {
        SCOPED_TRACE(r.button);
        namedChild<QPushButton>(page, r.button)->click();
        ASSERT_TRUE(waitUntil([] { return routerProvider().location() == "/add_expense_entry"; }));
        const QVariantMap extra = routerProvider().stack().last().extra.toMap();
        EXPECT_EQ(extra.value("account").value<ExpenseAccountModel>().id, "rent");
        EXPECT_EQ(extra.value("isCashIn").toBool(), r.cashIn);
        EXPECT_FALSE(extra.contains("entry"));
        // The entry page is popped after each row, so the next click starts from the account
        // again.
        routerProvider().pop();
        settle();
        EXPECT_TRUE(page->isVisible()) << "back on the account over the book";
    }
    ASSERT_FALSE(page->entries().isEmpty());
    // An edit goes to the same route, but with the entry in its extra.
    page->editEntry(page->entries().first());
    ASSERT_TRUE(waitUntil([] { return routerProvider().location() == "/add_expense_entry"; }));
    EXPECT_EQ(routerProvider().stack().last().extra.toMap().value("entry").value<ExpenseEntryModel>().id, page->entries().first().id);
    routerProvider().pop();
    settle();

    // Back leaves the account for the book.
    QPointer<ExpenseAccountDetailScreen> alive(page);
    page->close_();
    settle();
    EXPECT_FALSE(alive);
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(ExpenseBookScreenTest, PicturesOnAPhoneAndAShopPcInEnglishAndUrdu)
{
    seedShop();
    // A long note with a party and a bill file: one line, cut, beside the party's badge.
    entry("f3", "fuel", 75, QDateTime(now.date(), QTime(0, 20)),
          "Diesel for the loader and the generator at the back of the shop on Mall Road [Party:customer:c1:Ali Traders] [Type:cash_in]",
          "https://files.example/diesel.jpg");
    reload();
    renderLooks(
        QStringLiteral("expense_book"),
        [] {
            auto* screen = new ExpenseBookScreen;
            return screen;
        },
        [this](QWidget& w) -> QWidget* {
            // Drawn only after the cards and the figures are in; otherwise the picture could catch
            // a half-loaded book.
            waitUntil([&] { return !static_cast<ExpenseBookScreen&>(w).accountCards().isEmpty() && figures().state().loaded(); });
            return nullptr;
        },
        kWindowLooks);
    renderLooks(
        QStringLiteral("expense_account"),
        [this] { return new ExpenseAccountDetailScreen(*accounts().account("fuel")); },
        [](QWidget& w) -> QWidget* {
            auto& page = static_cast<ExpenseAccountDetailScreen&>(w);
            waitUntil([&] { return !page.reading() && !page.entryCards().isEmpty(); });
            return nullptr;
        },
        kWindowLooks);

    renderLooks(
        QStringLiteral("expense_new_account"), [] { return new ExpenseBookScreen; },
        [](QWidget& w) -> QWidget* {
            // addAccount() waits on its dialog, so it is started detached, and the dialog it opens
            // is found and returned for the picture.
            startDetached(static_cast<ExpenseBookScreen&>(w).addAccount());
            return overlay<ExpenseAccountDialog>("expenseNewAccountDialog");
        },
        kWindowLooks);

    // In Urdu every text of both pages is Urdu; the shop's own names stay as written.
    chooseLanguage(QStringLiteral("ur"));
    openBook(1366, 768);
    expectSoundLayout(QStringLiteral("expense_book_urdu_desktop"), *book);
    renderPng(*book, QStringLiteral("expense_book_urdu_desktop"), 1366, 768);
    ExpenseAccountDetailScreen* wide = openAccount("fuel");
    ASSERT_TRUE(wide);
    expectSoundLayout(QStringLiteral("expense_account_urdu_desktop"), *book);
    renderPng(*book, QStringLiteral("expense_account_urdu_desktop"), 1366, 768);
    // The wide book and the account page over it go first, so that the phone layout is built anew
    // and not just resized.
    book.reset();
    settle();
    openBook(400, 800);
    expectSoundLayout(QStringLiteral("expense_book_urdu_phone"), *book);
    renderPng(*book, QStringLiteral("expense_book_urdu_phone"), 400, 800);
    // Joined into one string and compared with an empty one, so that a failure prints the English
    // texts that were left.
    EXPECT_EQ(englishTextsShown(book.get()).join(u'|').toStdString(), "");
    ExpenseAccountDetailScreen* page = openAccount("fuel");
    ASSERT_TRUE(page);
    expectSoundLayout(QStringLiteral("expense_account_urdu_phone"), *book);
    renderPng(*book, QStringLiteral("expense_account_urdu_phone"), 400, 800);
    EXPECT_EQ(englishTextsShown(page).join(u'|').toStdString(), "");
    ASSERT_FALSE(page->entries().isEmpty());
    startDetached(page->deleteEntry(page->entries().first()));
    auto* question = overlay<AppDialog>("entryConfirm");
    ASSERT_TRUE(question);
    EXPECT_EQ(englishTextsShown(question).join(u'|').toStdString(), "");
    // The question is only looked at: rejecting it ends the waiting delete without touching the
    // entry.
    question->reject();
    settle();
    startDetached(page->editAccount());
    auto* edit = overlay<ExpenseAccountDialog>("expenseEditAccountDialog");
    ASSERT_TRUE(edit);
    EXPECT_EQ(englishTextsShown(edit).join(u'|').toStdString(), "");
    // Closed the same way, so that no dialog is left open when the fixture destroys the book.
    edit->reject();
    settle();
}

} // namespace expense_book_screen_test
} // namespace tv
