// One capital entry on a three-year partnership book (about 60,000 rows across the eight
// partnership tables, seeded by SQL into the application's own file): recordCapitalTransaction
// (the partner's balance and profit still payable read, the movement with its balance after,
// the partner's stored balance and the audit row, in one transaction; the book's document is
// only started, never awaited) beside the same three rows inserted raw in one transaction:
// entries one after another, then entries each made once the last snapshot has ended.
// Baseline and subject take turns; each figure is a median over rounds, with its ratio held to
// its goal. An entry not stored prints FAILED and no figure.
#include "bench_rounds.h"
#include "screen_bench_app.h"

#include "core/offline/connectivity_service.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/mirror_document_store.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/data/partnership_repository.h"

#include <QtCore/QThreadPool>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

// main opens the bench application offline, has the repository make its tables, fills them through
// seed() and then runs one lambda, pass, twice. In each pass rawEntry() and the repository's
// recordCapitalTransaction take turns, both fed by entry() from one running serial number. The
// passes differ in what follows a recorded entry: one turn of the event loop, or settle(), which
// waits for the background work to end. A last run times only the start of a snapshot. A write
// that fails ends the program with exit code 1.
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d5a80");
const QString kShip = QStringLiteral("PSHIP_BENCH");
constexpr int kPartners = 20;
constexpr int kMonths = 36;
// Per month: capital movements and profit payouts of all partners, each with its audit row.
constexpr int kMovesPerMonth = 640;
// Divides evenly by the 20 partners, six payouts each a month. seed() deals them out by k %
// kPartners, so a value that is no multiple of 20 would give the first partners one more.
constexpr int kPayoutsPerMonth = 120;
constexpr int kRounds = 101;
const QDateTime kStart(QDate(2024, 1, 1), QTime(9, 0));

// Fixed-width text without a zone, for example 2024-01-01T09:00:00.000, so comparing two stored
// values as text also puts them in order of time.
QString iso(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Pads to two digits, so 3 becomes PTR_BENCH_03. seed() and entry() both build their ids here,
// which is how a measured entry meets a partner that exists.
QString partnerId(int p)
{
    return QStringLiteral("PTR_BENCH_%1").arg(p, 2, 10, QLatin1Char('0'));
}

// Derives the row's id from the id passed in, so passing one id twice would give two rows the same
// id. It opens no transaction and relies on the caller's.
void audit(SqliteConnection& c, const QString& id, const QString& action, const QString& entity, const QString& at)
{
    c.run("INSERT INTO partnership_audit_logs (id, partnership_id, action, entity_type, entity_id, details, performed_by, created_at) "
          "VALUES (?, ?, ?, 'CapitalLedger', ?, 'Seeded', 'Admin', ?)",
          {QStringLiteral("AUDIT_") + id, kShip, action, entity, at});
}

// Three years of a partnership with 20 partners: each month their movements and payouts, the
// month's calculation and its distribution, an audit row for each.
int seed(SqliteConnection& c)
{
    // One transaction holds all the inserts; left to itself, SQLite would commit after each of
    // some 60,000 statements, which is far slower.
    SqliteTransaction tx(c);
    const QString start = iso(kStart);
    c.run("INSERT INTO partnerships (id, business_id, name, business_name, code, currency, start_date, financial_year, created_at) "
          "VALUES (?, ?, 'Ali & Partners', 'Ali Traders', 'PART-202401-B-001', 'PKR', ?, '2024', ?)",
          {kShip, kBusiness, start, start});
    c.run("INSERT INTO partnership_agreements (id, partnership_id, title, version, effective_date, terms_content, created_at) "
          "VALUES ('AGR_BENCH', ?, 'Partnership Deed', '1.0', ?, 'Terms', ?)",
          {kShip, start, start});
    for (int p = 0; p < kPartners; ++p)
        c.run("INSERT INTO partners (id, partnership_id, business_id, code, full_name, joining_date, initial_investment, current_capital_balance, "
              "profit_share_percent, created_at) VALUES (?, ?, ?, ?, ?, ?, 1000000, 1000000, 5, ?)",
              {partnerId(p), kShip, kBusiness, QStringLiteral("PTR-B-%1").arg(p + 1, 3, 10, QLatin1Char('0')), QStringLiteral("Partner %1").arg(p), start,
               iso(kStart.addSecs(p))});
    // Each partner's ledger opens with the same 1,000,000 that the partner's row carries as its
    // stored balance.
    for (int p = 0; p < kPartners; ++p)
        c.run("INSERT INTO partnership_capital_transactions (id, partnership_id, partner_id, partner_name, business_id, transaction_type, amount, "
              "balance_after, payment_method, narration, transaction_date, created_at) "
              "VALUES (?, ?, ?, ?, ?, 'initial_investment', 1000000, 1000000, 'cash', 'Initial Capital Investment upon joining partnership', ?, ?)",
              {partnerId(p) + QStringLiteral("_init"), kShip, partnerId(p), QStringLiteral("Partner %1").arg(p), kBusiness, start, start});
    // One partnership, one agreement, and for each partner the row itself and its opening
    // movement: 42 rows before the first month.
    int rows = 1 + 1 + 2 * kPartners;
    // A month adds 2 rows for the calculation and its audit, 20 x (2 + 2 x 32) = 1,320 for the
    // partners and 3 x 120 = 360 for the payouts, 1,682 in all. 36 months and the 42 rows before
    // them make 60,594.
    for (int m = 0; m < kMonths; ++m) {
        const QDateTime month = kStart.addMonths(m);
        const QString calc = QStringLiteral("CALC_BENCH_%1").arg(m);
        c.run("INSERT INTO partnership_profit_calculations (id, partnership_id, business_id, period_title, start_date, end_date, calculation_type, "
              "revenue, operating_expenses, net_profit_loss, distributable_profit, status, created_at) "
              "VALUES (?, ?, ?, ?, ?, ?, 'manual', 300000, 100000, 200000, 200000, 'distributed', ?)",
              {calc, kShip, kBusiness, QStringLiteral("Month %1").arg(m), iso(month), iso(month.addMonths(1).addDays(-1)), iso(month)});
        audit(c, calc, QStringLiteral("CALCULATE_PROFIT"), calc, iso(month));
        rows += 2;
        for (int p = 0; p < kPartners; ++p) {
            const QString id = partnerId(p);
            const QString dist = QStringLiteral("DIST_%1_%2").arg(calc, id);
            // Twenty partners at 5 percent share the month's 200,000 in full, 10,000 each. The
            // ledger row below credits the same amount and carries the calculation's id as its
            // reference.
            c.run("INSERT INTO partnership_profit_distributions (id, calculation_id, partnership_id, partner_id, business_id, partner_name, "
                  "distribution_method, partner_capital, share_percentage, allocated_amount, net_distributable, distributed_date, created_at) "
                  "VALUES (?, ?, ?, ?, ?, ?, 'proportional', 1000000, 5, 10000, 10000, ?, ?)",
                  {dist, calc, kShip, id, kBusiness, QStringLiteral("Partner %1").arg(p), iso(month), iso(month)});
            c.run("INSERT INTO partnership_capital_transactions (id, partnership_id, partner_id, partner_name, business_id, transaction_type, amount, "
                  "balance_after, payment_method, reference_no, narration, transaction_date, created_at) "
                  "VALUES (?, ?, ?, ?, ?, 'profit_credit', 10000, 0, 'profit_account', ?, 'Profit Distribution', ?, ?)",
                  {QStringLiteral("TX_PROFIT_") + dist, kShip, id, QStringLiteral("Partner %1").arg(p), kBusiness, calc, iso(month), iso(month)});
            rows += 2;
            // Deals the month's movements out evenly and gives any remainder to the first
            // partners: 640 over 20 is 32 each with none left, while 645 would give partners 0 to
            // 4 one more.
            for (int k = 0; k < kMovesPerMonth / kPartners + (p < kMovesPerMonth % kPartners ? 1 : 0); ++k) {
                const QString move = QStringLiteral("CAP_B_%1_%2_%3").arg(m).arg(p).arg(k);
                // Each movement falls a day after the one before. With 32 of them January's run
                // from 2 January to 2 February, so the last ones of a month can land in the next.
                const QString at = iso(month.addDays(k + 1));
                // Investments and withdrawals of 500 take turns, 16 of each, so these movements
                // cancel out within a month's batch and only profit and payouts shift a partner's
                // ledger sum.
                c.run("INSERT INTO partnership_capital_transactions (id, partnership_id, partner_id, partner_name, business_id, transaction_type, "
                      "amount, balance_after, payment_method, narration, transaction_date, created_at) "
                      "VALUES (?, ?, ?, ?, ?, ?, 500, 0, 'cash', 'Seeded', ?, ?)",
                      {move, kShip, id, QStringLiteral("Partner %1").arg(p), kBusiness,
                       k % 2 ? QStringLiteral("withdrawal") : QStringLiteral("additional_investment"), at, at});
                audit(c, move, QStringLiteral("CAPITAL_TRANSACTION"), move, at);
                rows += 2;
            }
        }
        for (int k = 0; k < kPayoutsPerMonth; ++k) {
            const int p = k % kPartners;
            const QString pay = QStringLiteral("PAY_B_%1_%2").arg(m).arg(k);
            // The 21st of the month from 09:00 on, one second apart, so the 120 payouts have
            // distinct times, the last at 09:01:59.
            const QString at = iso(month.addDays(20).addSecs(k));
            c.run("INSERT INTO partnership_payouts (id, partnership_id, partner_id, partner_name, business_id, voucher_no, payout_type, amount, "
                  "payment_method, payout_date, created_at) VALUES (?, ?, ?, ?, ?, ?, 'profit_payout', 1000, 'cash', ?, ?)",
                  {pay, kShip, partnerId(p), QStringLiteral("Partner %1").arg(p), kBusiness,
                   QStringLiteral("PAY-%1-B-%2").arg(month.toString(QStringLiteral("yyyyMM"))).arg(k + 1, 3, 10, QLatin1Char('0')), at, at});
            // The payout also enters the ledger as a withdrawal. Against the monthly credit of
            // 10,000 each partner draws 6 x 1,000, so 4,000 a month remains, 144,000 after 36
            // months, far above the 10 that a measured entry withdraws.
            c.run("INSERT INTO partnership_capital_transactions (id, partnership_id, partner_id, partner_name, business_id, transaction_type, amount, "
                  "balance_after, payment_method, narration, transaction_date, created_at) "
                  "VALUES (?, ?, ?, ?, ?, 'withdrawal', 1000, 0, 'cash', 'Profit Share Disbursement: Seeded', ?, ?)",
                  {QStringLiteral("TX_") + pay, kShip, partnerId(p), QStringLiteral("Partner %1").arg(p), kBusiness, at, at});
            audit(c, pay, QStringLiteral("RECORD_PAYOUT"), pay, at);
            rows += 3;
        }
    }
    tx.commit();
    // Gathers the statistics by which SQLite's planner chooses indexes; it has to follow the
    // inserts to reflect the filled tables.
    c.exec("ANALYZE");
    return rows;
}

// Builds the movement for either side from one serial number. The partner goes round by n % 20, so
// serial 43 belongs to partner 3, and the prefix of the id tells raw rows from recorded ones.
// Using a number twice for the same side would repeat an id.
CapitalTransactionModel entry(int n, bool raw)
{
    CapitalTransactionModel m;
    m.id = QStringLiteral("%1_%2").arg(raw ? QStringLiteral("CAP_RAW") : QStringLiteral("CAP_ENTRY")).arg(n);
    m.partnershipId = kShip;
    m.partnerId = partnerId(n % kPartners);
    m.partnerName = QStringLiteral("Partner %1").arg(n % kPartners);
    m.businessId = kBusiness;
    // A withdrawal takes the heavier path: the profit still payable limits it.
    m.transactionType = QStringLiteral("withdrawal");
    m.amount = Money::fromRupees(10);
    m.paymentMethod = QStringLiteral("cash");
    m.narration = QStringLiteral("Drawings");
    m.transactionDate = QDateTime::currentDateTime();
    m.createdAt = m.transactionDate;
    return m;
}

// The same rows one entry writes, in one transaction, with the balance the caller already knows.
bool rawEntry(SqliteConnection& c, const CapitalTransactionModel& m)
{
    // Whatever is thrown in here ends as false, so a failed insert reaches the pass as an entry
    // not stored and not as an exception that ends the bench.
    try {
        SqliteTransaction tx(c);
        // The narration is dereferenced, so the model must carry one, as entry() sees to. The
        // balance is a fixed number: no read comes before the insert, which keeps the baseline to
        // writing alone.
        c.run("INSERT INTO partnership_capital_transactions (id, partnership_id, partner_id, partner_name, business_id, transaction_type, amount, "
              "balance_after, payment_method, reference_no, narration, transaction_date, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {m.id, m.partnershipId, m.partnerId, m.partnerName, m.businessId, m.transactionType, m.amount.toDouble(), 1'000'000.0, m.paymentMethod,
               QVariant(), *m.narration, iso(m.transactionDate), iso(m.createdAt)});
        c.run("UPDATE partners SET current_capital_balance = ?, updated_at = ? WHERE id = ?",
              {1'000'000.0, iso(QDateTime::currentDateTime()), m.partnerId});
        c.run("INSERT INTO partnership_audit_logs (id, partnership_id, action, entity_type, entity_id, details, performed_by, created_at) "
              "VALUES (?, ?, 'CAPITAL_TRANSACTION', 'CapitalLedger', ?, ?, 'Admin', ?)",
              {QStringLiteral("AUDIT_") + m.id, kShip, m.id, QStringLiteral("Capital Withdrawal of PKR 10.00 for Partner. New Balance: PKR 1000000.00"),
               iso(QDateTime::currentDateTime())});
        tx.commit();
        return true;
    } catch (...) {
        return false;
    }
}

// Waits in the order in which the work is handed on: the mirror's snapshot, the document store's
// writes, then whatever still runs in the global thread pool. Waiting for the pool turns no event
// loop, so events queued for this thread meanwhile are handled last, by processEvents().
void settle(QApplication& app, PartnershipRepository& repo)
{
    QCoro::waitFor(repo.mirror().settled());
    RetailCloudMirror::instance().documents().waitForWrites();
    QThreadPool::globalInstance()->waitForDone();
    app.processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    // Has to come before initialize(), so that the service already finds the device offline when
    // it starts.
    test::fakeConnectivity().set(false);
    QCoro::waitFor(ConnectivityService::instance().initialize());
    PartnershipRepository& repo = PartnershipRepository::instance();
    // seed() inserts straight into these tables by SQL, so they have to exist first.
    if (!QCoro::waitFor(repo.ensureTablesCreated()).ok()) {
        std::printf("partnership_capital_bench: FAILED: the partnership tables could not be made\n");
        return 1;
    }
    SqliteConnection& c = *QCoro::waitFor(repo.connection());
    const int rows = seed(c);
    std::printf("partnership_capital_bench: a 3-year book of %d rows across the eight partnership tables seeded by SQL\n", rows);
    bool stored = true;
    QString reason;
    // Shared by both sides and both passes and never reset, so each entry gets an id of its own.
    int serial = 0;
    // Entries one after another as a busy owner types them (their snapshots coalesce and run
    // beside the next entries), then entries each made once the last snapshot has ended (its
    // document saved and the old one released), as single entries are made.
    const auto pass = [&](const char* name, bool settled) {
        auto [raw, recorded] = runAlternating(
            kRounds, [&](Rounds& r) {
                const CapitalTransactionModel m = entry(serial++, true);
                bool ok = false;
                r.time("entry", [&] { ok = rawEntry(c, m); });
                stored = stored && ok;
            },
            [&](Rounds& r) {
                const CapitalTransactionModel m = entry(serial++, false);
                PartnershipWrite w;
                // Only the awaited call is timed. The result is looked at afterwards, and the
                // event turn or settle() below stays out of the figure too.
                r.time("entry", [&] { w = QCoro::waitFor(repo.recordCapitalTransaction(m)); });
                if (!w.ok())
                    reason = w.error;
                stored = stored && w.ok();
                if (settled)
                    settle(shop.app, repo);
                else
                    shop.app.processEvents();
            });
        // Nothing sets stored back to true, so a single failed write, raw or recorded, withholds
        // all the figures of its pass.
        if (!stored) {
            std::printf("  %-46s FAILED: an entry was not stored (%s)\n", "recordCapitalTransaction", qPrintable(reason));
            return false;
        }
        std::printf("\n%s, %d rounds\n", name, kRounds);
        printGoalFigure("recordCapitalTransaction", recorded.spread("entry"), "<= 3x the line below");
        printGoalFigure("its rows inserted raw in one transaction", raw.spread("entry"), "(the baseline)");
        // The goal is printed beside the ratio and not tested: medians of 0.9 ms and 0.4 ms would
        // show 2.25x, and a ratio above 3 still lets the pass return true.
        std::printf("  %-46s %-44s goal <= 3x\n", "",
                    (QByteArray::number(recorded.spread("entry").median / raw.spread("entry").median, 'f', 2) + "x of the baseline").constData());
        return true;
    };
    if (!pass("Capital entries one after another", false) || !pass("Capital entries each after the last snapshot ended", true))
        return 1;
    // The part of a snapshot that runs on the GUI thread before the entry returns.
    Rounds start = runRounds(21, [&](Rounds& r) {
        // Times the call alone. settle() then lets that snapshot finish, because a call made while
        // one is still under way could coalesce with it, and the round would time something else.
        r.time("start", [&] { repo.mirror().snapshotSoon(kBusiness); });
        settle(shop.app, repo);
    });
    printGoalFigure("the snapshot's start, within the entry", start.spread("start"), "(the document itself off the GUI thread)");
    return 0;
}
