// The installments ledger: reached from the sidebar; its overview counts the advances as
// collected; the tab counts and figures stay with the whole book while the search and the tabs
// pick the cards; the cards' banners, status chips, initials and actions by the plan's state; the
// empty book; a failed "Mark Completed" or delete says why; and its pictures at desktop and phone
// width and in Urdu.
#include "app_main.h"
#include "core/routing/router_provider.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/router_view.h"
#include "core/widgets/snack_bar.h"
#include "features/installments/screens/installments_screen.h"
#include "features/installments/state/installment_notifier.h"
#include "features/installments/widgets/installment_card.h"
#include "features/installments/widgets/installment_card_list.h"
#include "features/installments/widgets/installment_overview.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/shell/widgets/desktop_sidebar.h"
#include "support/fake_clock.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// A shown text without the marks that keep its dates and amounts in order in Urdu.
QString withoutIsolates(QString text)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it. Both are invisible, so a
    // comparison with plain text would fail without a visible difference.
    text.remove(QChar(0x2066));
    text.remove(QChar(0x2069));
    return text;
}

// Midnight in 2025, the year of the fixture's clock, so lateness in these tests comes from the
// date and not from the hour.
QDateTime day(int m, int d)
{
    return QDateTime(QDate(2025, m, d), QTime(0, 0));
}

// Amounts are whole rupees and count must not be zero, because it divides. Pick totals that divide
// evenly: the division is between integers and drops any remainder.
InstallmentModel plan(const char* id, std::optional<QString> name, qint64 total, qint64 advance, int count, int paid, std::optional<QDateTime> due,
                      QString status = InstallmentModel::kActive)
{
    InstallmentModel p;
    p.id = QString::fromLatin1(id);
    p.businessId = QStringLiteral("biz-1");
    p.customerName = std::move(name);
    p.totalAmount = Money::fromRupees(total);
    p.downPayment = Money::fromRupees(advance);
    p.financedAmount = Money::fromRupees(total - advance);
    p.installmentCount = count;
    p.amountPerInstallment = Money::fromRupees((total - advance) / count);
    p.paidCount = paid;
    // Covers the installments only; the advance stays in downPayment. For Sara, (150,000 - 30,000)
    // / 12 is 10,000, and one paid installment makes 10,000.
    p.paidAmount = Money::fromRupees((total - advance) / count * paid);
    p.startDate = day(1, 9);
    p.nextDueDate = due;
    p.status = std::move(status);
    p.createdAt = p.startDate;
    return p;
}

// Today is 10 March 2025: Walk In Buyer is a day late, Sara is due today, the nameless plan
// tomorrow; Umar has paid it all; Zain's plan was cancelled past its date.
QList<InstallmentModel> book()
{
    // Financed 50,000 in 5 parts of 10,000 with 2 paid, so 30,000 is still owed. This is the only
    // plan in the book that counts as overdue.
    InstallmentModel walkIn = plan("p-walkin", QStringLiteral("Walk In Buyer"), 60000, 10000, 5, 2, day(3, 9));
    walkIn.customerPhone = QStringLiteral("0300-1234567");
    walkIn.itemName = QStringLiteral("Haier Fridge");
    InstallmentModel sara = plan("p-sara", QStringLiteral("Sara Khan"), 150000, 30000, 12, 1, day(3, 10));
    sara.customerPhone = QStringLiteral("0321-7654321");
    sara.itemName = QStringLiteral("Honda CD70");
    sara.guarantorName = QStringLiteral("Bilal Ahmed");
    // No name, phone, item or advance: this plan exercises the fallbacks for missing fields. It
    // owes its whole 20,000.
    InstallmentModel nameless = plan("p-nameless", std::nullopt, 20000, 0, 4, 0, day(3, 11));
    nameless.frequency = InstallmentModel::kWeekly;
    // Four paid installments of 6,000 and the advance of 6,000 make up the full 30,000, so nothing
    // remains and there is no next due date.
    InstallmentModel umar = plan("p-umar", QStringLiteral("Umar Farooq"), 30000, 6000, 4, 4, std::nullopt, InstallmentModel::kCompleted);
    umar.itemName = QStringLiteral("LED TV");
    // Its date passed nine days ago with nothing paid, so only the cancelled status keeps it out
    // of the overdue figures.
    InstallmentModel zain = plan("p-zain", QStringLiteral("Zain Ali"), 10000, 0, 2, 0, day(3, 1), InstallmentModel::kCancelled);
    return {walkIn, sara, nameless, umar, zain};
}

class InstallmentsScreenTest : public test::ScreenTest {
protected:
    test::FakeClock clock{QDateTime(QDate(2025, 3, 10), QTime(10, 0))};

    // The store's own load of the empty device has ended; the list is then these plans.
    static void publish(const QList<InstallmentModel>& plans)
    {
        // The load must finish before the state is set; one still running could put its empty
        // result over the plans.
        test::run(installmentsProvider().load());
        test::settle();
        // The plans exist only in the provider's state and are not written to the store, so a
        // later load does not bring them back.
        installmentsProvider().setState(ListState<InstallmentModel>::data(plans));
    }
    // Events are settled before returning, so callers can read labels and rows at once. Tests
    // publish their plans first.
    std::unique_ptr<InstallmentsScreen> open(int width = 1366, int height = 768)
    {
        auto screen = std::make_unique<InstallmentsScreen>();
        screen->resize(width, height);
        screen->show();
        test::settle();
        return screen;
    }
    static QStringList shownIds(InstallmentsScreen& screen)
    {
        // Read from the list's rows and not from card widgets, so plans outside the visible part
        // are included, in their shown order.
        QStringList ids;
        for (int row = 0; row < screen.cardList()->planCount(); ++row)
            ids << screen.cardList()->planAt(row)->id;
        return ids;
    }
    static QString tabCount(InstallmentsScreen& screen, const QString& tab)
    {
        // The label's name is built from the tab's key. The temporary string behind c_str() lives
        // until the whole call has ended.
        return test::labelText(screen.tabChip(tab), ("installmentsTabCount_" + tab.toStdString()).c_str());
    }
    // The card of the plan, brought into sight.
    static InstallmentCard* card(InstallmentsScreen& screen, const QString& id)
    {
        // Scrolls to the row and settles before asking for the widget, since the list hands out
        // the card that is shown. Gives null for an id that the search or the tab has filtered
        // out.
        for (int row = 0; row < screen.cardList()->planCount(); ++row)
            if (screen.cardList()->planAt(row)->id == id) {
                screen.cardList()->scrollToRow(row);
                test::settle();
                return qobject_cast<InstallmentCard*>(screen.cardList()->shownCard(id));
            }
        return nullptr;
    }
};

TEST_F(InstallmentsScreenTest, TheSidebarsInstallmentsEntryOpensTheLedger)
{
    publish(book());
    // The pages are registered before the first navigation, so that the router view has something
    // to build for the routes.
    registerPages();
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    routerProvider().go(QStringLiteral("/customers"));
    DesktopLayoutScaffold* frame = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        // The frame is looked up again at each poll, because the current page may still be missing
        // or be replaced while the route settles.
        frame = view.currentPage() ? view.currentPage()->findChild<DesktopLayoutScaffold*>() : nullptr;
        return frame && frame->isFramed();
    }));
    QPushButton* entry = frame->sidebar()->entryButton("Installments");
    ASSERT_NE(entry, nullptr);
    entry->click();
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/installments");
    QWidget* page = view.currentPage();
    auto* ledger = qobject_cast<InstallmentsScreen*>(page);
    // The ledger may be the page itself or sit inside a wrapping page, so both are tried before
    // the test fails.
    if (!ledger && page)
        ledger = page->findChild<InstallmentsScreen*>();
    ASSERT_NE(ledger, nullptr) << "the route shows the ledger, not the later-version frame";
    EXPECT_EQ(ledger->cardList()->planCount(), 5);
}

TEST_F(InstallmentsScreenTest, TheOverviewCountsAdvancesAndStaysWithTheWholeBook)
{
    publish(book());
    auto screen = open();
    InstallmentOverview* o = screen->overview();
    // 270,000 of prices; 100,000 in: 70,000 of advances and 30,000 of installments.
    EXPECT_EQ(o->value(0)->fullText(), "Rs. 270,000.00");
    // Advances of 10,000, 30,000 and 6,000 and paid installments of 20,000, 10,000 and 24,000 add
    // up to 100,000. The cancelled plan and the nameless one add nothing.
    EXPECT_EQ(o->value(1)->fullText(), "Rs. 100,000.00") << "collected counts the advances";
    // 270,000 less 100,000. By plan that is 30,000, 110,000, 20,000, 0 and 10,000, so the
    // cancelled plan's balance is still part of it.
    EXPECT_EQ(o->value(2)->fullText(), "Rs. 170,000.00") << "an advance is not owed again";
    EXPECT_EQ(o->caption(3)->fullText(), "Overdue (1)");
    // The whole balance of the late plan, 60,000 - 10,000 - 20,000, and not just the one missed
    // installment of 10,000.
    EXPECT_EQ(o->value(3)->fullText(), "Rs. 30,000.00");
    // 100,000 of 270,000 is 37.04%, shown as 37. The bar counts in thousandths, so the same share
    // reads 370 there.
    EXPECT_EQ(o->recoveredChip()->text(), "37% Recovered");
    EXPECT_EQ(o->bar()->value(), 370);

    // In the order of the tabs below. The counts overlap: the late plan is in both active and
    // overdue, while the cancelled one is counted under the first tab only.
    const QStringList counts{"5", "3", "1", "1"};
    const QString tabs[] = {InstallmentsScreen::kAllTab, InstallmentsScreen::kActiveTab, InstallmentsScreen::kOverdueTab,
                            InstallmentsScreen::kCompletedTab};
    struct Row {
        const char* what;
        QString tab;
        QString query;
        QStringList shown;
    };
    // The rows cover the searched fields (name, guarantor, phone, item), letter case and outer
    // blanks. In the last row Umar matches the query but his plan is completed, so the active tab
    // leaves nothing.
    const Row rows[] = {
        {"every plan", InstallmentsScreen::kAllTab, {}, {"p-walkin", "p-sara", "p-nameless", "p-umar", "p-zain"}},
        {"blanks filter nothing", InstallmentsScreen::kAllTab, QStringLiteral("   "), {"p-walkin", "p-sara", "p-nameless", "p-umar", "p-zain"}},
        {"a name in capitals", InstallmentsScreen::kAllTab, QStringLiteral("BUYER"), {"p-walkin"}},
        {"the guarantor", InstallmentsScreen::kAllTab, QStringLiteral("bilal"), {"p-sara"}},
        {"part of a phone", InstallmentsScreen::kAllTab, QStringLiteral("7654"), {"p-sara"}},
        {"the item", InstallmentsScreen::kAllTab, QStringLiteral(" honda "), {"p-sara"}},
        {"nothing matches", InstallmentsScreen::kAllTab, QStringLiteral("xyz"), {}},
        {"active: the late one too", InstallmentsScreen::kActiveTab, {}, {"p-walkin", "p-sara", "p-nameless"}},
        {"overdue: never the cancelled or the completed", InstallmentsScreen::kOverdueTab, {}, {"p-walkin"}},
        {"completed", InstallmentsScreen::kCompletedTab, {}, {"p-umar"}},
        {"a tab and a query", InstallmentsScreen::kActiveTab, QStringLiteral("umar"), {}},
    };
    for (const Row& r : rows) {
        // Each row sets both the tab and the query, so nothing chosen by the row before it carries
        // over.
        screen->selectTab(r.tab);
        screen->searchBox()->setText(r.query);
        test::settle();
        EXPECT_EQ(shownIds(*screen), r.shown) << r.what;
        EXPECT_EQ(screen->emptyState()->isVisible(), r.shown.isEmpty()) << r.what;
        // All four counts are read again for each row, whichever tab is selected, because a filter
        // that leaked into them could show in just one.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(tabCount(*screen, tabs[i]), counts[i]) << r.what << ": the counts are the whole book's";
        EXPECT_EQ(o->value(1)->fullText(), "Rs. 100,000.00") << r.what;
        EXPECT_TRUE(screen->tabChip(r.tab)->isChecked()) << r.what;
    }
    // The last row left the active tab selected with a query that matched nothing. Clearing the
    // box must bring back that tab's three plans, not all five.
    screen->searchBox()->clear();
    test::settle();
    EXPECT_EQ(screen->searchQuery(), QString()) << "the clear button empties the query";
    EXPECT_EQ(shownIds(*screen), QStringList({"p-walkin", "p-sara", "p-nameless"})) << "the selected tab's plans show again";
}

TEST_F(InstallmentsScreenTest, EachCardShowsItsPlansStateAndActions)
{
    publish(book());
    auto screen = open(1366, 1600);
    struct Row {
        const char* id;
        const char* status;
        // Without a value the banner's box must be hidden, and its text is then not compared.
        std::optional<const char*> banner;
        bool pay;
        bool markCompleted;
        const char* initials;
        const char* name;
        const char* remaining;
    };
    // What remains is the price less the advance and the paid installments: for Sara 150,000 -
    // 30,000 - 10,000 = 110,000. The nameless plan is shown as "General Customer", yet its
    // initials are "IK" and not taken from that name.
    const Row rows[] = {
        {"p-walkin", "OVERDUE (1D)", "⚠️ Overdue by 1 days! Due date was 09 Mar 2025", true, true, "WI", "Walk In Buyer", "Rs. 30,000.00"},
        {"p-sara", "ACTIVE", "⏳ Next Installment due on 10 Mar 2025 (today)", true, true, "SK", "Sara Khan", "Rs. 110,000.00"},
        {"p-nameless", "ACTIVE", "⏳ Next Installment due on 11 Mar 2025 (in 1 days)", true, true, "IK", "General Customer", "Rs. 20,000.00"},
        {"p-umar", "COMPLETED", std::nullopt, false, false, "UF", "Umar Farooq", "Rs. 0.00"},
        {"p-zain", "CANCELLED", std::nullopt, false, false, "ZA", "Zain Ali", "Rs. 10,000.00"},
    };
    for (const Row& r : rows) {
        InstallmentCard* c = card(*screen, QString::fromLatin1(r.id));
        ASSERT_NE(c, nullptr) << r.id;
        EXPECT_EQ(c->statusChip()->text(), QString::fromUtf8(r.status)) << r.id;
        // isVisibleTo(c) asks whether the box would show along with its card, so the answer does
        // not depend on the card being on screen.
        EXPECT_EQ(c->bannerBox()->isVisibleTo(c), r.banner.has_value()) << r.id;
        if (r.banner)
            EXPECT_EQ(withoutIsolates(c->banner()->fullText()), QString::fromUtf8(*r.banner)) << r.id;
        EXPECT_EQ(c->payButton()->isVisibleTo(c), r.pay) << r.id;
        // This is a menu action and not a widget, so isVisible() reads its own flag and the menu
        // need not be open.
        EXPECT_EQ(c->completeAction()->isVisible(), r.markCompleted) << r.id;
        EXPECT_TRUE(c->scheduleButton()->isVisibleTo(c)) << r.id;
        EXPECT_TRUE(c->reminderButton()->isVisibleTo(c)) << r.id;
        EXPECT_TRUE(c->statementAction()->isVisible() && c->deleteAction()->isVisible()) << r.id;
        EXPECT_EQ(c->avatar()->text(), QString::fromLatin1(r.initials)) << r.id;
        EXPECT_EQ(c->nameLabel()->fullText(), QString::fromLatin1(r.name)) << r.id;
        EXPECT_EQ(c->remainingValue()->fullText(), QString::fromLatin1(r.remaining)) << r.id;
    }
    // The loop has scrolled through the list since this card was fetched, so it is looked up again
    // instead of using a kept pointer.
    InstallmentCard* walkIn = card(*screen, QStringLiteral("p-walkin"));
    EXPECT_TRUE(walkIn->chatButton()->isVisibleTo(walkIn)) << "a phone gets its chat icon";
    EXPECT_TRUE(walkIn->property("late").toBool()) << "a late plan's border is red and thicker";
    EXPECT_EQ(withoutIsolates(walkIn->payButton()->text()), "Pay Rs. 10,000.00");
    // Due on 10 March with the clock at 10:00 that day: a plan becomes late on the day after its
    // due date, not once midnight of that date has passed.
    EXPECT_FALSE(card(*screen, QStringLiteral("p-sara"))->property("late").toBool()) << "due today is not late";
    InstallmentCard* nameless = card(*screen, QStringLiteral("p-nameless"));
    EXPECT_FALSE(nameless->chatButton()->isVisibleTo(nameless)) << "no phone, no chat icon";
    // The bar's full value is 1000: the advance of 6,000 and the paid 24,000 cover the whole
    // 30,000. Counting installments alone would stop at 800.
    EXPECT_EQ(card(*screen, QStringLiteral("p-umar"))->progress()->value(), 1000) << "the advance and the installments make it whole";

    struct Name {
        std::optional<QString> name;
        const char* initials;
    };
    // Outer blanks are ignored, but a double blank inside a name yields the first initial only. A
    // null name and an empty one give the same fallback.
    const Name names[] = {{QStringLiteral("Walk In Buyer"), "WI"}, {QStringLiteral("Walk  In"), "W"}, {std::nullopt, "IK"},
                          {QString(), "IK"}, {QStringLiteral("  sara khan "), "SK"}, {QStringLiteral("Ali"), "A"}};
    for (const Name& n : names)
        EXPECT_EQ(InstallmentCard::initials(n.name), QString::fromLatin1(n.initials)) << n.name.value_or(QStringLiteral("<none>")).toStdString();
}

TEST_F(InstallmentsScreenTest, AnEmptyBookShowsZerosTheEmptyStateAndNothingToShare)
{
    publish({});
    auto screen = open();
    // With a total price of zero there is nothing to divide by, so the share recovered must come
    // out as 0% below.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(screen->overview()->value(i)->fullText(), "Rs. 0.00") << i;
    // The number in brackets appears only when some plan is overdue.
    EXPECT_EQ(screen->overview()->caption(3)->fullText(), "Overdue");
    EXPECT_EQ(screen->overview()->recoveredChip()->text(), "0% Recovered");
    EXPECT_TRUE(screen->emptyState()->isVisible());
    EXPECT_EQ(test::labelText(screen->emptyState(), "installmentsEmptyTitle"), "No Installment Plans Found");
    for (const QString& tab : {InstallmentsScreen::kAllTab, InstallmentsScreen::kOverdueTab})
        EXPECT_EQ(tabCount(*screen, tab), "0");
    screen->shareButton()->click();
    EXPECT_EQ(SnackBar::lastText(), "No installment plans to share");
}

TEST_F(InstallmentsScreenTest, AFailedLoadShowsItsErrorAndRetryLoadsAgain)
{
    publish(book());
    auto screen = open();
    // Built without plans, as a failed load would leave it, so the sharing further down finds
    // nothing to share.
    ListState<InstallmentModel> failed;
    failed.status = ListState<InstallmentModel>::Status::error;
    failed.error = QStringLiteral("database is locked");
    // Set while the screen is open, which also shows that it follows the provider's changes and
    // not just the state it was built with.
    installmentsProvider().setState(failed);
    test::settle();
    EXPECT_EQ(screen->errorLabel()->text(), "Error: database is locked");
    EXPECT_TRUE(screen->retryButton()->isVisible());
    EXPECT_FALSE(screen->overview()->isVisible()) << "no figures, tabs or search over a failed load";
    EXPECT_FALSE(screen->searchBox()->isVisible());
    screen->shareButton()->click();
    EXPECT_EQ(SnackBar::lastText(), "No installment plans to share");
    screen->retryButton()->click();
    // Only the loaded state is awaited, and no plan count is checked: the book was never stored,
    // so the reload reads a store without it.
    ASSERT_TRUE(test::waitUntil([] { return installmentsProvider().state().loaded(); }));
    test::settle();
    EXPECT_TRUE(screen->overview()->isVisible()) << "the reloaded list shows again";
}

TEST_F(InstallmentsScreenTest, AFailedMarkCompletedOrDeleteSaysWhy)
{
    publish(book());
    auto screen = open();
    struct Row {
        const char* what;
        // Each row holds a function and not a started task, so the write begins only when its turn
        // comes, after the snack bar has been cleared.
        std::function<QCoro::Task<bool>()> write;
        QString fallback;
    };
    // std::function needs a callable that can be copied, so the lambdas capture a plain pointer.
    // The unique_ptr above keeps the screen alive until the test ends.
    InstallmentsScreen* s = screen.get();
    const Row rows[] = {
        {"mark completed", [s] { return s->markCompleted(QStringLiteral("p-gone")); }, QStringLiteral("The plan could not be marked completed.")},
        {"delete", [s] { return s->deletePlan(QStringLiteral("p-gone")); }, QStringLiteral("The plan could not be deleted.")},
    };
    for (const Row& r : rows) {
        // Otherwise the second row could pass on the message left by the first.
        SnackBar::clearLast();
        const bool done = test::run(r.write());
        EXPECT_FALSE(done) << r.what << ": a plan that is not stored cannot be written";
        // Read right after the write, while it still belongs to it. The row's own sentence is
        // expected only when the provider gives no reason.
        const std::optional<QString> reason = installmentsProvider().lastError();
        EXPECT_EQ(SnackBar::lastText(), reason.value_or(r.fallback)) << r.what;
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error) << r.what;
    }
    // The question first; "Delete" closes it before the store answers.
    screen->confirmDelete(QStringLiteral("p-gone"));
    test::settle();
    auto* dialog = screen->window()->findChild<QDialog*>("installmentsDeleteDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(test::labelText(dialog, "installmentsDeleteText"),
              "Are you sure you want to delete this installment plan? This action cannot be undone.");
    // Cleared before the click, because the wait below takes the first text that is not empty as
    // the answer.
    SnackBar::clearLast();
    test::namedChild<QPushButton>(dialog, "installmentsDeleteConfirm")->click();
    // The click returns before the delete has ended, so the test waits for its message.
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_EQ(screen->cardList()->planCount(), 5) << "nothing left the list";
}

TEST_F(InstallmentsScreenTest, AStoredPlanMarkedCompletedThenDeletedLeavesTheActiveCount)
{
    // This test uses the store itself and not publish(): marking completed and deleting succeed
    // only for a plan that was really saved.
    test::run(installmentsProvider().load());
    // 7,000 less the advance of 1,000 leaves 6,000, or 3 installments of 2,000. The named fields
    // must stay in the order in which the struct declares them.
    InstallmentDraft draft{.customerName = QStringLiteral("Walk In Buyer"),
                           .firstDueDate = day(4, 9),
                           .downPayment = Money::fromRupees(1000),
                           .totalAmount = Money::fromRupees(7000),
                           .installmentCount = 3,
                           .itemName = QStringLiteral("Fan"),
                           .startDate = day(3, 9)};
    ASSERT_TRUE(test::run(installmentsProvider().createInstallment(draft))) << installmentsProvider().lastError().value_or(QString()).toStdString();
    auto screen = open(1366, 1200);
    ASSERT_EQ(screen->cardList()->planCount(), 1);
    // The id is given when the plan is created, so it is read back from the list. The copy stays
    // usable after the row is gone.
    const QString id = screen->cardList()->planAt(0)->id;
    EXPECT_EQ(tabCount(*screen, InstallmentsScreen::kActiveTab), "1");

    SnackBar::clearLast();
    // Triggers the card's own menu action, so the path from the card to the screen and the store
    // is covered, not just the screen's method.
    card(*screen, id)->completeAction()->trigger();
    // The write ends later, so the completed tab's count is the sign that the list has taken it
    // in.
    ASSERT_TRUE(test::waitUntil([&] { return tabCount(*screen, InstallmentsScreen::kCompletedTab) == "1"; }));
    EXPECT_EQ(tabCount(*screen, InstallmentsScreen::kActiveTab), "0");
    // Fetched again after the change, since the list may have built a new card for the plan.
    InstallmentCard* done = card(*screen, id);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->statusChip()->text(), "COMPLETED");
    EXPECT_FALSE(done->payButton()->isVisibleTo(done));
    EXPECT_FALSE(done->bannerBox()->isVisibleTo(done));
    EXPECT_EQ(SnackBar::lastText(), QString()) << "success says nothing the card does not show";

    // Calls the delete directly and so skips the question, which the failed delete's test already
    // covers.
    EXPECT_TRUE(test::run(screen->deletePlan(id)));
    test::settle();
    EXPECT_EQ(screen->cardList()->planCount(), 0);
    EXPECT_TRUE(screen->emptyState()->isVisible());
}

TEST_F(InstallmentsScreenTest, PicturesWithALatePlanAndInUrdu)
{
    publish(book());
    // The screen comes from a function, so the pictures are taken of screens built for them and
    // not of one reused from a test.
    renderLooks(QStringLiteral("installments_screen"), [] { return new InstallmentsScreen; }, {}, kWindowLooks);
    // The language is switched before the next screens are built, so they take their texts in Urdu
    // from the start.
    test::chooseLanguage(QStringLiteral("ur"));
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("installments_screen_urdu"), [] { return new InstallmentsScreen; }, {}, kUrdu);
    InstallmentsScreen screen;
    screen.resize(1366, 768);
    screen.show();
    test::settle();
    // Compared with an empty list and not just tested for emptiness, so a failure prints the
    // English texts that were left. The wide window brings the sidebar-width layout's texts into
    // the check.
    EXPECT_EQ(test::englishTextsShown(&screen), QStringList());
    // The empty book: its zeros and the empty state under the tabs, in both languages.
    publish({});
    renderLooks(QStringLiteral("installments_screen_empty_urdu"), [] { return new InstallmentsScreen; }, {}, kUrdu);
    // Switched back so that the last pictures, of the empty book, are in English.
    test::chooseLanguage(QStringLiteral("en"));
    renderLooks(QStringLiteral("installments_screen_empty"), [] { return new InstallmentsScreen; }, {}, kWindowLooks);
}

} // namespace
} // namespace tv
