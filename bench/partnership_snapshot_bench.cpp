// The "partnership_full" snapshot a capital entry starts in a three-year partnership book (20
// partners, about 60,000 rows across the eight tables, seeded by SQL): the time the entry took to
// return, the snapshot's time until the document is saved (read and merged off the GUI thread)
// and the longest the GUI thread went without turning its event loop meanwhile. (The entry's
// own cost beside its rows inserted raw is the capital bench's.) The
// device is offline, so the document is kept here and no upload is timed. A book whose document
// lacks rows prints FAILED and no figure.
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/mirror_document_store.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/data/partnership_repository.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

// seed() fills the book and counts its rows; main then records one capital entry a round through
// the repository and waits for the snapshot it sets off. One timer and one gap watch span both the
// entry and the snapshot and yield three figures a round. After the rounds, documentRows() counts
// what the mirrored document holds, which has to match a count of the tables themselves before any
// figure is printed. The waits that close a round keep its work out of the next.
const QString kBusiness = QStringLiteral("7b2e3f40-5c6d-4e7f-8a81-9c0d1e2f3a4b");
const QString kShip = QStringLiteral("PSHIP_bench");
constexpr int kPartners = 20;
constexpr int kMovementsPerPartner = 1500;
constexpr int kMonths = 36;
constexpr int kPayouts = 7000;
constexpr int kAudits = 22000;
constexpr int kRounds = 15;
const QDateTime kStart(QDate(2024, 1, 1), QTime(9, 0));

// Fixed-width text without a zone, so stored times sort as text in the order they happened.
QString iso(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString partnerId(int p)
{
    return QStringLiteral("PTR_bench_%1").arg(p, 2, 10, QLatin1Char('0'));
}

// Counts each insert as it is made: 1 partnership, 20 x 1,501 for partners and their movements, 36
// x 21 for calculations and distributions, 7,000 payouts and 22,000 audit rows, 59,777 in all. No
// agreement is added. main checks the finished book against this number.
int seed(SqliteConnection& c)
{
    int rows = 0;
    // Keeps the whole seed in one transaction, which spares a commit for each of the nearly 60,000
    // inserts.
    SqliteTransaction tx(c);
    c.run("INSERT INTO partnerships (id, business_id, name, code, start_date, financial_year, created_at) VALUES (?, ?, 'Bench Traders', "
          "'PART-202401-B1-001', ?, '2024', ?)",
          {kShip, kBusiness, iso(kStart), iso(kStart)});
    ++rows;
    for (int p = 0; p < kPartners; ++p) {
        // The stored balance is the one at which the last movement below arrives: 500,000 + 1,500
        // x 100 = 650,000.
        c.run("INSERT INTO partners (id, partnership_id, business_id, code, full_name, joining_date, initial_investment, current_capital_balance, "
              "created_at) VALUES (?, ?, ?, ?, ?, ?, 500000, ?, ?)",
              {partnerId(p), kShip, kBusiness, QStringLiteral("PTR-B1-%1").arg(p + 1, 3, 10, QLatin1Char('0')), QStringLiteral("Partner %1").arg(p),
               iso(kStart), 500000.0 + kMovementsPerPartner * 100.0, iso(kStart)});
        ++rows;
        for (int m = 0; m < kMovementsPerPartner; ++m) {
            // Seventeen hours apart, so 1,500 movements cover about 1,062 days, just inside the
            // three years. Each partner's movements fall at the same times.
            const QDateTime at = kStart.addSecs(qint64(m) * 60 * 60 * 17);
            c.run("INSERT INTO partnership_capital_transactions (id, partnership_id, partner_id, partner_name, business_id, transaction_type, "
                  "amount, balance_after, payment_method, narration, transaction_date, created_at) VALUES (?, ?, ?, ?, ?, "
                  "'additional_investment', 100, ?, 'cash', 'Capital brought in', ?, ?)",
                  {QStringLiteral("CAP_bench_%1_%2").arg(p).arg(m), kShip, partnerId(p), QStringLiteral("Partner %1").arg(p), kBusiness,
                   500000.0 + (m + 1) * 100.0, iso(at), iso(at)});
            ++rows;
        }
    }
    for (int month = 0; month < kMonths; ++month) {
        const QDateTime start = kStart.addMonths(month);
        const QString calc = QStringLiteral("CALC_bench_%1").arg(month);
        // The period ends one day before the next begins, so the first runs from 1 to 31 January.
        c.run("INSERT INTO partnership_profit_calculations (id, partnership_id, business_id, period_title, start_date, end_date, "
              "calculation_type, revenue, net_profit_loss, distributable_profit, status, created_at) VALUES (?, ?, ?, 'Month', ?, ?, "
              "'manual', 200000, 200000, 200000, 'distributed', ?)",
              {calc, kShip, kBusiness, iso(start), iso(start.addMonths(1).addDays(-1)), iso(start)});
        ++rows;
        for (int p = 0; p < kPartners; ++p) {
            c.run("INSERT INTO partnership_profit_distributions (id, calculation_id, partnership_id, partner_id, business_id, partner_name, "
                  "distribution_method, partner_capital, share_percentage, allocated_amount, net_distributable, distributed_date, created_at) "
                  "VALUES (?, ?, ?, ?, ?, ?, 'proportional', 500000, 5, 10000, 10000, ?, ?)",
                  {QStringLiteral("DIST_%1_%2").arg(calc, partnerId(p)), calc, kShip, partnerId(p), kBusiness, QStringLiteral("Partner %1").arg(p),
                   iso(start), iso(start)});
            ++rows;
        }
    }
    for (int k = 0; k < kPayouts; ++k) {
        // One every three hours, which spreads the 7,000 payouts over 875 days; k % kPartners
        // deals them out, 350 to each partner.
        const QDateTime at = kStart.addSecs(qint64(k) * 60 * 60 * 3);
        c.run("INSERT INTO partnership_payouts (id, partnership_id, partner_id, partner_name, business_id, voucher_no, payout_type, amount, "
              "payment_method, payout_date, created_at) VALUES (?, ?, ?, ?, ?, ?, 'profit_payout', 10, 'cash', ?, ?)",
              {QStringLiteral("PAY_bench_%1").arg(k), kShip, partnerId(k % kPartners), QStringLiteral("Partner %1").arg(k % kPartners), kBusiness,
               QStringLiteral("PAY-B1-%1").arg(k, 5, 10, QLatin1Char('0')), iso(at), iso(at)});
        ++rows;
    }
    for (int k = 0; k < kAudits; ++k) {
        // One an hour, some 916 days in all.
        const QDateTime at = kStart.addSecs(qint64(k) * 60 * 60);
        c.run("INSERT INTO partnership_audit_logs (id, partnership_id, action, entity_type, entity_id, details, performed_by, created_at) "
              "VALUES (?, ?, 'CAPITAL_TRANSACTION', 'CapitalLedger', ?, 'Additional Capital of PKR 100.00 for a partner', 'Admin', ?)",
              {QStringLiteral("AUDIT_bench_%1").arg(k), kShip, QStringLiteral("CAP_bench_%1").arg(k), iso(at)});
        ++rows;
    }
    tx.commit();
    // Run after the commit, so that SQLite's planner has statistics on the full tables when the
    // measured reads begin.
    c.exec("ANALYZE");
    return rows;
}

// Builds the entry of one round, for partner 2 each time and as money brought in, so the rounds
// differ only in id and time. The CAP_entry_ prefix keeps the ids apart from the seeded CAP_bench_
// ones.
CapitalTransactionModel entryOf(int serial)
{
    CapitalTransactionModel m;
    m.id = QStringLiteral("CAP_entry_%1").arg(serial);
    m.partnershipId = kShip;
    m.partnerId = partnerId(2);
    m.partnerName = QStringLiteral("Partner 2");
    m.businessId = kBusiness;
    m.transactionType = QStringLiteral("additional_investment");
    m.amount = Money::fromRupees(100);
    m.narration = QStringLiteral("Capital brought in");
    m.transactionDate = QDateTime::currentDateTime();
    m.createdAt = m.transactionDate;
    return m;
}

// Adds up the array lengths in the mirror's cached document. A table the document lacks reads as
// an empty array and counts 0, so it shows up in main as a mismatch and not as an error here.
int documentRows()
{
    const QJsonObject book = RetailCloudMirror::instance().cachedValue(kBusiness, PartnershipMirror::kDomain).toObject();
    int rows = 0;
    for (const QString& table : PartnershipMirror::documentTables())
        rows += int(book.value(table).toArray().size());
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    // Set before initialize(), so that the service starts out offline.
    test::fakeConnectivity().set(false);
    QCoro::waitFor(ConnectivityService::instance().initialize());
    SqliteConnection& c = OfflineDatabase::instance().connection();
    PartnershipRepository& repo = PartnershipRepository::instance();
    // The seed and the row count at the end both name these tables in plain SQL, so nothing can go
    // on without them.
    if (!QCoro::waitFor(repo.ensureTablesCreated()).ok()) {
        std::printf("partnership_snapshot_bench: FAILED: the partnership tables could not be made\n");
        return 1;
    }
    const int seeded = seed(c);
    std::printf("partnership_snapshot_bench: a three-year book of %d rows across the eight tables seeded by SQL\n", seeded);

    bool stored = true;
    // The snapshot of one entry: how long it runs after the entry returned, and the GUI meanwhile.
    Rounds snapshot;
    for (int k = 0; k < kRounds; ++k) {
        const CapitalTransactionModel m = entryOf(k);
        // Started before the entry and not restarted, so "saved" includes "returned": a round that
        // returns after 4 ms and saves after 90 ms spent 86 ms on the snapshot once the entry was
        // back.
        QElapsedTimer since;
        since.start();
        // Set up before the entry, so a stall inside recordCapitalTransaction counts as well as
        // one during the snapshot.
        GuiGapWatch gaps(2);
        const PartnershipWrite done = QCoro::waitFor(repo.recordCapitalTransaction(m));
        const double returned = double(since.nsecsElapsed()) / 1e6;
        // waitFor turns an event loop until the mirror has settled, so this thread goes on
        // handling events while it waits; a blocking wait would itself show up as a stall.
        QCoro::waitFor(repo.mirror().settled());
        snapshot.record("returned", returned);
        snapshot.record("saved", double(since.nsecsElapsed()) / 1e6);
        snapshot.record("stall", gaps.stop());
        // Comes after the figures are recorded: the document store's writes and the queued events
        // are dealt with here, so they do not run into the next round.
        RetailCloudMirror::instance().documents().waitForWrites();
        app.processEvents();
        stored = stored && done.ok();
    }
    // An entry adds two rows, the movement and its audit row, while the partner's balance is only
    // updated. Fifteen rounds bring 59,777 to 59,807.
    const int expected = seeded + 2 * kRounds;
    const int inDocument = documentRows();
    // Counts whole tables with no filter on the business, so the comparison relies on this book
    // being the only one in the database.
    const int local = c.scalar("SELECT (SELECT count(*) FROM partnerships) + (SELECT count(*) FROM partners) + "
                               "(SELECT count(*) FROM partnership_capital_transactions) + (SELECT count(*) FROM partnership_profit_calculations) + "
                               "(SELECT count(*) FROM partnership_profit_distributions) + (SELECT count(*) FROM partnership_payouts) + "
                               "(SELECT count(*) FROM partnership_agreements) + (SELECT count(*) FROM partnership_audit_logs)")
                          .toInt();
    // The document must hold exactly as many rows as the tables, and the tables at least as many
    // as were written. The second test catches entries that never arrived, on which document and
    // tables would still agree.
    if (!stored || inDocument != local || local < expected) {
        std::printf("  %-46s FAILED: the document holds %d of the book's %d rows\n", "snapshot", inDocument, local);
        return 1;
    }

    std::printf("\nThe snapshot one capital entry starts (%d rows in the document), %d rounds\n", inDocument, kRounds);
    printGoalFigure("the entry returned after", snapshot.spread("returned"), "(does not wait for the snapshot)");
    printGoalFigure("the document saved after", snapshot.spread("saved"), "(off the GUI thread)");
    // The frame time is a label and not a test; a longer stall is printed the same way and the
    // program still returns 0.
    printGoalFigure("longest GUI stall meanwhile", snapshot.spread("stall"), "(one frame, ~16 ms)");
    return 0;
}
