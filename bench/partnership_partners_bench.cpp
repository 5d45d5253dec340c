// A partnership of 20 partners over 50,000 capital movements (seeded by SQL): the partner list
// with each balance as the ledger sums it, against the one grouped SUM it rests on, and against
// reading each partner's ledger in turn and summing it in code. Printed beside their goals; a
// round whose work failed prints FAILED and no figure.
#include "bench_rounds.h"
#include "screen_bench_app.h"

#include "core/offline/sqlite_connection.h"
#include "features/partnerships/data/partnership_repository.h"

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

// seed() stores the partners through the repository, inserts the movements by SQL and returns the
// total of all balances in whole paisas. main then takes three readings: a grouped SUM in turn
// with getPartners, and afterwards each ledger row by row. The two readings that yield balances
// have to add up to the seeded total again. A round that goes wrong sets one shared flag, and that
// flag withholds all the figures.
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d5a20");
const QString kPartnership = QStringLiteral("PSHIP_BENCH");
constexpr int kPartners = 20;
constexpr int kMovements = 50000;
constexpr int kRounds = 9;

QString partnerId(int p)
{
    return QStringLiteral("PTR_BENCH_%1").arg(p);
}

// Returns the sum of every partner's balance in paisas, as the seed wrote it.
qint64 seed(PartnershipRepository& repository, SqliteConnection& db)
{
    qint64 total = 0;
    for (int p = 0; p < kPartners; ++p) {
        PartnerModel partner;
        partner.id = partnerId(p);
        partner.partnershipId = kPartnership;
        partner.businessId = kBusiness;
        partner.code = QStringLiteral("PTR-%1").arg(p);
        partner.fullName = QStringLiteral("Partner %1").arg(p);
        partner.joiningDate = QDateTime(QDate(2023, 1, 1), QTime(0, 0));
        // One second apart, so the partners have a definite order of creation.
        partner.createdAt = partner.joiningDate.addSecs(p);
        if (!QCoro::waitFor(repository.createPartner(partner, Money::fromRupees(100000))).ok())
            return -1;
        // 100,000 rupees in paisas. The total includes this opening capital, so the later checks
        // hold only if createPartner enters it in the ledger too.
        total += 100000 * 100;
    }
    const char* types[] = {"additional_investment", "withdrawal", "profit_credit", "loss_debit"};
    // SQLite refuses a BEGIN inside an open transaction. The partners are stored before this
    // point, and a call that opens a transaction of its own must not come between here and COMMIT.
    db.run("BEGIN");
    for (int i = 0; i < kMovements; ++i) {
        // Types repeat every 4 rows and partners every 20, a multiple of 4, so each partner gets
        // 2,500 movements of a single type: partner 0 only investments, partner 1 only
        // withdrawals.
        const int type = i % 4;
        // Runs from 1,005 paisas at i = 0 to 7,977 at i = 996 and then starts again. Integers keep
        // the expected total free of rounding; only the stored amount becomes a double, 10.05 for
        // the first row.
        const qint64 paisas = 1000 + (i % 997) * 7 + 5;
        total += type == 0 || type == 2 ? paisas : -paisas;
        const QString at = QDateTime(QDate(2023, 1, 2), QTime(9, 0)).addSecs(qint64(i) * 1800).toString("yyyy-MM-ddTHH:mm:ss.zzz");
        db.run("INSERT INTO partnership_capital_transactions (id, partnership_id, partner_id, partner_name, business_id, transaction_type, "
               "amount, balance_after, payment_method, transaction_date, created_at) VALUES (?, ?, ?, 'x', ?, ?, ?, 0, 'cash', ?, ?)",
               {QStringLiteral("CAP_BENCH_%1").arg(i), kPartnership, partnerId(i % kPartners), kBusiness, QString::fromLatin1(types[type]),
                double(paisas) / 100.0, at, at});
    }
    db.run("COMMIT");
    // Neighbouring movements nearly cancel out, so the total stays close to the 200,000,000 paisas
    // of opening capital and cannot be mistaken for the -1 of a failed store.
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    PartnershipRepository& repository = PartnershipRepository::instance();
    SqliteConnection& db = *QCoro::waitFor(repository.connection());
    const qint64 seededTotal = seed(repository, db);
    std::printf("partnership_partners_bench: %d partners, %d capital movements seeded\n", kPartners, kMovements);
    if (seededTotal < 0) {
        std::printf("  FAILED: the partners could not be stored\n");
        return 1;
    }

    bool failed = false;
    const auto [grouped, listed] = runAlternating(
        kRounds,
        [&](Rounds& r) {
            // The plain SUM adds amounts whatever their type, so its results are no balances. What
            // can be checked is the number of groups, one for each partner.
            int rows = 0;
            r.time("one SUM ... GROUP BY partner_id", [&] {
                rows = db.query("SELECT partner_id, SUM(amount) FROM partnership_capital_transactions WHERE partnership_id = ? GROUP BY partner_id",
                                {kPartnership})
                           .size();
            });
            if (rows != kPartners)
                failed = true;
        },
        [&](Rounds& r) {
            // Declared outside the timed lambda, so that the balances are added up after the clock
            // has stopped.
            QueryOutcome<QList<PartnerModel>> partners;
            r.time("getPartners", [&] { partners = QCoro::waitFor(repository.getPartners(kPartnership)); });
            qint64 total = 0;
            if (partners.ok())
                for (const PartnerModel& p : *partners.value)
                    total += p.currentCapitalBalance.paisas();
            if (!partners.ok() || partners.value->size() != kPartners || total != seededTotal)
                failed = true;
        });
    // The former way: each partner's ledger read in turn and summed in code.
    const Rounds perPartner = runRounds(3, [&](Rounds& r) {
        qint64 total = 0;
        // signedAmount() gives each movement its direction, so these sums can be held against the
        // seeded total. Reading the rows and converting them to models both count in the time.
        r.time("each partner's ledger read and summed", [&] {
            for (int p = 0; p < kPartners; ++p)
                for (const QVariantMap& row : db.query("SELECT * FROM partnership_capital_transactions WHERE partner_id = ? "
                                                       "ORDER BY transaction_date ASC, created_at ASC",
                                                       {partnerId(p)}))
                    total += CapitalTransactionModel::fromMap(row).signedAmount().paisas();
        });
        if (total != seededTotal)
            failed = true;
    });
    if (failed) {
        std::printf("  FAILED: a read answered other partners or balances than were seeded\n");
        return 1;
    }
    const Spread base = grouped.spread("one SUM ... GROUP BY partner_id");
    const Spread list = listed.spread("getPartners");
    printGoalFigure("one SUM ... GROUP BY partner_id", base, "(the baseline)");
    printGoalFigure("getPartners, 20 partners", list, "<= 2x the baseline");
    // A median of 0 would mean dividing by zero, so the ratio then prints as 0.00x.
    std::printf("  %-46s %.2fx\n", "getPartners / baseline", base.median > 0 ? list.median / base.median : 0.0);
    printGoalFigure("each partner's ledger read and summed", perPartner.spread("each partner's ledger read and summed"), "(the former way, for comparison)");
    return 0;
}
