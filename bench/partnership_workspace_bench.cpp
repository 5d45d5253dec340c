// The partnership workspace on a three-year book (10 partners, 20,000 capital movements, 36
// monthly calculations with their distributions, 500 payouts, 10,000 audit rows), made by SQL into
// the partnership tables of a real app database. In a 1366 x 768 window: from the workspace page
// made (as the route "/partnership" makes it) to its dashboard painted with its figures, and each
// chip's tab change to its tab painted; then the reads the dashboard and tabs wait for — the live
// cash summary, every partner's profit account, the capital ledger's newest page and one page
// further — each printed beside its goal. Work whose answer is not the book that was made prints
// FAILED and no figure.
#include "bench_rounds.h"
#include "screen_bench_app.h"

#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "features/partnerships/data/partnership_repository.h"
#include "features/partnerships/screens/partnership_main_screen.h"
#include "features/partnerships/screens/partnership_tabs.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_tab.h"
#include "features/partnerships/widgets/partnership_tab_states.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QStackedWidget>

#include <cstdio>
#include <functional>

using namespace tv;
using namespace tv::bench;

namespace {

// The id the app is started with, written into the rows that carry a business_id and asked for by
// the live cash summary. These must stay one value, or that read would look at a shop with no cash
// entries.
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d5a81");
const QString kPartnership = QStringLiteral("PSHIP_WORKSPACE_BENCH");
constexpr int kPartners = 10;
constexpr int kMovements = 20000;
constexpr int kCalculations = 36;
constexpr int kPayouts = 500;
constexpr int kAuditRows = 10000;
// Twenty entries a day for three years of 365 days: 21,900 rows.
constexpr int kCashEntries = 3 * 365 * 20;
// Rounds of the repository reads. The screen openings in main have their own, smaller count of
// five.
constexpr int kRounds = 9;

// Both the inserts and the one-partner reads take their ids from here, so partner 3 is "PTR_WB_3"
// on either side.
QString partnerId(int p)
{
    return QStringLiteral("PTR_WB_%1").arg(p);
}

// Fixed-width text down to the millisecond, biggest unit first, so that comparing two of these
// texts as strings also compares their times. No zone is written.
QString at(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// The book, three years up to today, and the cash book beside it. Answers the profit credited
// to each partner in paisas (for the check of the profit accounts).
QList<qint64> makeBook(SqliteConnection& db)
{
    // The book is anchored to the day of the run, not to a fixed date, so that it ends at the
    // present and date windows that reach up to today find rows in it.
    const QDateTime start = QDateTime(QDate::currentDate().addYears(-3), QTime(9, 0));
    QList<qint64> credited(kPartners, 0);
    // One transaction holds all of the roughly 52,800 inserts up to the COMMIT below. Without it
    // SQLite would commit after each statement, and making the book would take far longer.
    db.run("BEGIN");
    PartnershipModel ship;
    ship.id = kPartnership;
    ship.businessId = kBusiness;
    ship.name = QStringLiteral("Workspace Bench Traders");
    ship.code = QStringLiteral("PART-WB-001");
    ship.financialYear = QString::number(start.date().year());
    ship.startDate = start;
    ship.createdAt = start;
    PartnershipRepository::insertRow(db, QStringLiteral("partnerships"), ship.toMap());
    for (int p = 0; p < kPartners; ++p) {
        PartnerModel partner;
        partner.id = partnerId(p);
        partner.partnershipId = kPartnership;
        partner.businessId = kBusiness;
        partner.code = QStringLiteral("PTR-WB-%1").arg(p);
        partner.fullName = QStringLiteral("Partner %1").arg(p);
        // Ten partners at 10 percent make 100. A change of kPartners needs these shares changed
        // with it, and also the share and amount written into the distributions below.
        partner.profitSharePercent = 10;
        partner.lossSharePercent = 10;
        partner.joiningDate = start;
        // One second apart, so the partners have distinct creation times that follow their
        // numbers.
        partner.createdAt = start.addSecs(p);
        PartnershipRepository::insertRow(db, QStringLiteral("partners"), partner.toMap());
    }
    // Picked by i % 5 while the partner is i % 10, so after the opening investment a partner keeps
    // one type throughout. Movement 17 belongs to partner 7 and takes types[2], profit_credit, and
    // so do movements 27 and 37.
    const char* types[] = {"additional_investment", "withdrawal", "profit_credit", "additional_investment", "loss_debit"};
    // A 64-bit count on purpose: three years are about 94.6 million seconds, and multiplied by a
    // row number of up to 20,000 they far exceed 32 bits. Multiplying before dividing spreads the
    // rows evenly from the start to just before now, one movement about every 79 minutes.
    const qint64 span = start.secsTo(QDateTime::currentDateTime());
    for (int i = 0; i < kMovements; ++i) {
        const QString when = at(start.addSecs(span * i / kMovements));
        // The first ten movements give each partner one initial investment of 500,000. The later
        // ones are small, from 100 to 196, so with i = 10 the amount is 110.
        const char* type = i < kPartners ? "initial_investment" : types[i % 5];
        const double amount = i < kPartners ? 500000.0 : 100.0 + (i % 97);
        db.run("INSERT INTO partnership_capital_transactions (id, partnership_id, partner_id, partner_name, business_id, transaction_type, "
               "amount, balance_after, payment_method, transaction_date, created_at) VALUES (?, ?, ?, 'x', ?, ?, ?, 0, 'cash', ?, ?)",
               {QStringLiteral("CAP_WB_%1").arg(i), kPartnership, partnerId(i % kPartners), kBusiness, QString::fromLatin1(type), amount, when, when});
    }
    // One calculation per calendar month, beginning with the month the book starts in. The last, m
    // = 35, is the month before the present one, so the running month has no calculation.
    for (int m = 0; m < kCalculations; ++m) {
        const QDate first = QDate(start.date().year(), start.date().month(), 1).addMonths(m);
        const QString calc = QStringLiteral("CALC_WB_%1").arg(m);
        // The last day is found by stepping to the next month's first day and one day back, which
        // suits months of any length: 1 February 2024 goes to 1 March and then to 29 February.
        const QString end = at(QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59)));
        db.run("INSERT INTO partnership_profit_calculations (id, partnership_id, business_id, period_title, start_date, end_date, "
               "calculation_type, revenue, net_profit_loss, distributable_profit, status, created_at) "
               "VALUES (?, ?, ?, ?, ?, ?, 'manual', 100000, 100000, 100000, 'distributed', ?)",
               {calc, kPartnership, kBusiness, first.toString("MMM yyyy"), at(QDateTime(first, QTime(0, 0))), end, end});
        for (int p = 0; p < kPartners; ++p) {
            db.run("INSERT INTO partnership_profit_distributions (id, calculation_id, partnership_id, partner_id, business_id, partner_name, "
                   "distribution_method, partner_capital, share_percentage, allocated_amount, retained_amount, net_distributable, "
                   "distributed_date, created_at) VALUES (?, ?, ?, ?, ?, 'x', 'proportional', 500000, 10, 10000, 0, 10000, ?, ?)",
                   {QStringLiteral("DIST_WB_%1_%2").arg(m).arg(p), calc, kPartnership, partnerId(p), kBusiness, end, end});
            // The expected figure grows with the distribution rows alone; the profit_credit
            // movements and the payouts above and below do not enter it. Each share is 10,000
            // rupees, or 1,000,000 paisas, so after 36 months a partner stands at 36,000,000.
            credited[p] += 10000 * 100;
        }
    }
    // Partner and payout type both follow i, so partners with even numbers get profit payouts and
    // those with odd numbers get capital withdrawals, 50 payouts of 500 apiece.
    for (int i = 0; i < kPayouts; ++i) {
        const QString when = at(start.addSecs(span * i / kPayouts));
        db.run("INSERT INTO partnership_payouts (id, partnership_id, partner_id, partner_name, business_id, voucher_no, payout_type, amount, "
               "payment_method, payout_date, status, created_at) VALUES (?, ?, ?, 'x', ?, ?, ?, 500, 'cash', ?, 'approved', ?)",
               {QStringLiteral("PAY_WB_%1").arg(i), kPartnership, partnerId(i % kPartners), kBusiness, QStringLiteral("PAY-WB-%1").arg(i),
                i % 2 ? QStringLiteral("capital_withdrawal") : QStringLiteral("profit_payout"), when, when});
    }
    for (int i = 0; i < kAuditRows; ++i) {
        const QString when = at(start.addSecs(span * i / kAuditRows));
        db.run("INSERT INTO partnership_audit_logs (id, partnership_id, action, details, entity_type, created_at) VALUES (?, ?, 'X', 'x', 'X', ?)",
               {QStringLiteral("AUDIT_WB_%1").arg(i), kPartnership, when});
    }
    // Every third entry goes out and the other two come in: 7,300 against 14,600. The check of the
    // live summary in main needs money coming in, and the last entry lies little more than an hour
    // before the run.
    for (int i = 0; i < kCashEntries; ++i) {
        const QString when = at(start.addSecs(span * i / kCashEntries));
        db.run("INSERT INTO cash_entries (id, business_id, direction, amount, entry_date, _sync_status) VALUES (?, ?, ?, 100, ?, 'synced')",
               {QStringLiteral("CASH_WB_%1").arg(i), kBusiness, i % 3 ? QStringLiteral("in") : QStringLiteral("out"), when});
    }
    db.run("COMMIT");
    return credited;
}

// The top-level window: it says when each of its repaints has ended.
class BenchWindow : public QWidget {
public:
    // May be empty, which event() checks. openWorkspace fills it with lambdas that refer to its
    // own locals and empties it before it returns.
    std::function<void()> frameEnded;

protected:
    // The base class goes first because handling UpdateRequest is what repaints the dirty widgets.
    // The callback therefore runs once their paint events have been delivered, and a time taken in
    // it includes the painting.
    bool event(QEvent* e) override
    {
        const bool handled = QWidget::event(e);
        if (e->type() == QEvent::UpdateRequest && frameEnded)
            frameEnded();
        return handled;
    }
};

// Notes a paint of any widget inside `of` since the last reset.
class PaintsOf : public QObject {
public:
    // Null until the page or tab to watch is known, and null again once that widget is deleted.
    // While it is null no paint is counted.
    QPointer<QWidget> of;
    bool painted = false;

protected:
    // Installed on the application, so it sees the events of all widgets. From the painted widget
    // it climbs the parents until it meets `of`, which makes a paint of a deeply nested label
    // count for its page. Once a paint is noted the climb is skipped until the flag is reset. It
    // answers false so that the event still reaches its widget.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !painted && of)
            for (QObject* o = watched; o; o = o->parent())
                if (o == of) {
                    painted = true;
                    break;
                }
        return false;
    }
};

// Turns the event loop until the condition holds or the time is up; whether it held.
bool turnUntil(QApplication& app, int timeoutMs, const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        // Looked at between turns, after the condition: a condition that already holds is answered
        // true without turning the loop, and one long event handler can run past the limit.
        if (waited.elapsed() > timeoutMs)
            return false;
        app.processEvents(QEventLoop::AllEvents, 5);
        // processEvents called outside a running event loop does not carry out deleteLater, so
        // those deletions are delivered here. Otherwise widgets dropped by the page would pile up
        // during the wait.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// The dashboard shows its figures: its summary cards, its recent movements and the live card.
bool dashboardShown(PartnershipMainScreen& page)
{
    // Asked after each frame that painted something in the page, so it has to answer false for the
    // early states: another area showing, the tab not yet made, or the tab hidden.
    PartnershipTab* tab = page.tab(0);
    if (page.area() != PartnershipMainScreen::tabsArea || !tab || !tab->isVisible())
        return false;
    auto* summary = tab->findChild<PartnershipTabStates*>(QStringLiteral("dashboardSummary"));
    auto* recent = tab->findChild<PartnershipTabStates*>(QStringLiteral("dashboardRecent"));
    // The recent movements may be empty and still count as shown. The >= relies on the order of
    // the states in PartnershipTabStates, with `empty` and whatever follows it counted as
    // finished. The two providers are asked as well because the live card's figures come in apart
    // from the two named blocks.
    return summary && summary->shown() == PartnershipTabStates::content && recent && recent->shown() >= PartnershipTabStates::empty
        && liveCashSummaryProvider(page.scope()).state().loaded() && payoutsListProvider(page.scope()).state().loaded();
}

struct Opening {
    // Milliseconds; -1 stays when the dashboard was not painted in time, and main takes a negative
    // value as a failure.
    double dashboard = -1;
    // Each tab change (by index) to the first frame that painted the tab.
    QList<double> tabs;
};

// One cold opening: the page made into the window, the loop turned until a frame painted the
// dashboard with its figures; then each chip's tab change until a frame painted that tab.
Opening openWorkspace(ScreenBenchApp& shop, BenchWindow& window)
{
    Opening o;
    PaintsOf paints;
    shop.app.installEventFilter(&paints);
    QElapsedTimer took;
    bool done = false;
    // Started before the constructor, so making the page is part of the figure. The window itself
    // is already on the screen and is not.
    took.start();
    auto* page = new PartnershipMainScreen(&window);
    page->resize(window.size());
    paints.of = page;
    // Both conditions must hold at the end of the same frame. A first frame that paints loading
    // states sets the flag but finds no figures, and the flag is cleared; when the figures arrive,
    // a new paint is needed before the clock is read.
    window.frameEnded = [&] {
        if (!done && paints.painted && dashboardShown(*page)) {
            done = true;
            o.dashboard = double(took.nsecsElapsed()) / 1e6;
        }
        paints.painted = false;
    };
    page->show();
    turnUntil(shop.app, 30'000, [&] { return done; });
    // Tab 0 is the dashboard just measured, so the changes start at 1. If the dashboard ran out of
    // time they are skipped, and the result keeps its -1.
    if (done)
        for (int i = 1; i < int(partnership_tabs::titles().size()); ++i) {
            done = false;
            paints.painted = false;
            took.restart();
            page->showTab(i);
            // Set after showTab, when the tab can be asked for. The tab has to exist by now: with
            // a null here no paint would be counted and the wait would run its full 30 seconds.
            paints.of = page->tab(i);
            window.frameEnded = [&] {
                if (!done && paints.painted && page->tab(i) && page->tab(i)->isVisible()) {
                    done = true;
                    o.tabs << double(took.nsecsElapsed()) / 1e6;
                }
                paints.painted = false;
            };
            // The first tab that runs out of time ends the opening. The list is then shorter than
            // the number of tabs, which is how main learns of it.
            if (!turnUntil(shop.app, 30'000, [&] { return done; }))
                break;
        }
    // The callback refers to locals of this function and to the page, so it must be gone before
    // the page is deleted and before the function returns.
    window.frameEnded = nullptr;
    shop.app.removeEventFilter(&paints);
    // Deleted at once, then the deletions it left for later are carried out, so that the old
    // page's widgets are gone when the providers are reset below.
    delete page;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The next opening reads the book afresh, as a workspace opened after the last one closed.
    shop.context.scope().resetAll();
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    PartnershipRepository& repository = PartnershipRepository::instance();
    // The same connection later serves the one-partner reads directly, without the repository's
    // asynchronous calls.
    SqliteConnection& db = *QCoro::waitFor(repository.connection());
    const QList<qint64> credited = makeBook(db);
    std::printf("partnership_workspace_bench: %d partners, %d capital movements, %d calculations, %d payouts, %d audit rows, %d cash entries\n",
                kPartners, kMovements, kCalculations, kPayouts, kAuditRows, kCashEntries);

    BenchWindow window;
    window.resize(1366, 768);
    // Shown once and kept for all the openings, so that creating a native window does not fall
    // into a measured time.
    window.show();
    Rounds screens;
    bool failed = false;
    for (int round = 0; round < 5 && !failed; ++round) {
        const Opening o = openWorkspace(shop, window);
        // A good opening has one time per tab besides the dashboard. A missing one ends the
        // rounds, and no figure is printed for the rounds that went well.
        if (o.dashboard < 0 || o.tabs.size() != int(partnership_tabs::titles().size()) - 1) {
            failed = true;
            break;
        }
        // Each opening is recorded twice: under the common name, which gathers five times, and
        // under "first opening" with one or "later opening" with four.
        screens.record("dashboard", o.dashboard);
        if (round == 0)
            screens.record("first opening", o.dashboard);
        else
            screens.record("later opening", o.dashboard);
        for (int i = 0; i < o.tabs.size(); ++i)
            screens.record(partnership_tabs::titles().at(i + 1).toStdString(), o.tabs.at(i));
    }
    if (failed) {
        std::printf("  FAILED: the dashboard or a tab was never painted\n");
        return 1;
    }
    printGoalFigure("\"/partnership\" opened to the dashboard painted", screens.spread("dashboard"), "<= 300 ms");
    printGoalFigure("  the run's first opening (the book's first load)", screens.spread("first opening"), "<= 300 ms");
    printGoalFigure("  the openings after it", screens.spread("later opening"), "<= 300 ms");
    for (int i = 1; i < int(partnership_tabs::titles().size()); ++i) {
        // The same titles served as the names under which the times were recorded; entry i of an
        // opening's list was stored under title i + 1.
        const std::string name = partnership_tabs::titles().at(i).toStdString();
        const std::string figure = "tab change to painted: " + name;
        printGoalFigure(figure.c_str(), screens.spread(name), "waits for no other tab's reads");
    }

    const Rounds reads = runRounds(kRounds, [&](Rounds& r) {
        // The outcomes are declared outside the timed lambdas, so the checks that follow each read
        // do not count in its time.
        QueryOutcome<LiveCashSummary> live;
        r.time("live cash summary", [&] { live = QCoro::waitFor(repository.getLiveCashMovementSummary(kBusiness)); });
        if (!live.ok() || !live.value->periodIn.isPositive())
            failed = true;

        QueryOutcome<QList<PartnerProfitAccountRow>> accounts;
        r.time("profit accounts", [&] { accounts = QCoro::waitFor(repository.getProfitAccounts(kPartnership)); });
        // The size is checked before the rows are indexed. Every partner was credited the same
        // sum, so the comparison holds whatever order the accounts come back in.
        if (!accounts.ok() || accounts.value->size() != kPartners)
            failed = true;
        else
            for (int p = 0; p < kPartners; ++p)
                if (accounts.value->at(p).account.totalProfitCredited.paisas() != credited[p])
                    failed = true;

        // The former way, each partner's account by itself (two sums and the capital per partner).
        r.time("profit accounts, one partner at a time", [&] {
            for (int p = 0; p < kPartners; ++p)
                if (PartnershipRepository::profitAccountWithin(db, kPartnership, partnerId(p)).totalProfitCredited.paisas() != credited[p])
                    failed = true;
        });

        QueryOutcome<CapitalLedgerPage> page;
        r.time("capital ledger, newest page", [&] { page = QCoro::waitFor(repository.getCapitalLedgerPage(kPartnership, CapitalLedgerNotifier::kPage)); });
        // With 20,000 movements the first page must be full and must carry a mark for the page
        // after it. That mark is what the next read starts from, so the second page is asked for
        // when this check has passed and not otherwise.
        if (!page.ok() || page.value->rows.size() != CapitalLedgerNotifier::kPage || !page.value->next)
            failed = true;
        else {
            QueryOutcome<CapitalLedgerPage> next;
            r.time("capital ledger, the next page", [&] {
                next = QCoro::waitFor(repository.getCapitalLedgerPage(kPartnership, CapitalLedgerNotifier::kPage, page.value->next));
            });
            if (!next.ok() || next.value->rows.size() != CapitalLedgerNotifier::kPage)
                failed = true;
        }

        QueryOutcome<QList<CapitalTransactionModel>> whole;
        r.time("capital ledger, whole (print)", [&] { whole = QCoro::waitFor(repository.getCapitalLedger(kPartnership)); });
        if (!whole.ok() || whole.value->size() != kMovements)
            failed = true;
    });
    // One wrong answer in any round withholds the figures of all the reads and ends with status 1.
    // The goals printed below are not compared with the times, so a slow run still ends with 0.
    if (failed) {
        std::printf("  FAILED: a read answered another book than the one made\n");
        return 1;
    }
    printGoalFigure("live cash summary", reads.spread("live cash summary"), "once per change of the books, not per build");
    printGoalFigure("profit accounts, 10 partners, one statement", reads.spread("profit accounts"), "one grouped query");
    printGoalFigure("profit accounts, one partner at a time", reads.spread("profit accounts, one partner at a time"), "(the former way)");
    printGoalFigure("capital ledger, newest page of 200", reads.spread("capital ledger, newest page"), "a page, not 20,000 rows");
    printGoalFigure("capital ledger, the next page", reads.spread("capital ledger, the next page"), "a page, not 20,000 rows");
    printGoalFigure("capital ledger, whole (print only)", reads.spread("capital ledger, whole (print)"), "(the former tab read)");
    return 0;
}
