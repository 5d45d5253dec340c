// The partnership dashboard's live cash summary over a cash book of 200,000 entries (three years,
// seeded by SQL): getLiveCashMovementSummary beside one SQL SUM of the month's cash in with the
// month's range in the statement, and beside the whole book read and filtered in memory (what
// the summary did before its figures became aggregates). Baseline and subject take turns; each
// figure is a median over rounds. A summary whose figures disagree with the book prints FAILED.
#include "bench_rounds.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/partnerships/data/partnership_repository.h"

#include <cmath>
#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

// Fills the cash book once, then times three ways to the same month's figures and checks them
// against each other. The SQL sum and the repository's summary take turns, the sum's answer being
// kept in a variable that both lambdas share; inMemory() runs afterwards on its own. One more
// summary is then compared with the in-memory sums before any figure is printed. main writes
// nothing to the book after seed(), so the answers must agree.
const QString kBusiness = QStringLiteral("6a1d2e3f-4b5c-4d6e-8f70-8b9c0d1e2f3a");
constexpr int kEntries = 200000;
constexpr int kRounds = 51;

void seed(SqliteConnection& c, const QDate& today)
{
    SqliteTransaction tx(c);
    const QDate first = today.addYears(-3);
    // The extra 1 counts both ends, so that k % days also reaches today. Three years give 1,096 or
    // 1,097 days, with some 182 entries on each.
    const int days = int(first.daysTo(today)) + 1;
    for (int k = 0; k < kEntries; ++k) {
        const QDate day = first.addDays(k % days);
        // Every third entry, from k = 0 on, is cash out, which leaves two thirds of the book as
        // cash in.
        const bool in = k % 3 != 0;
        // Amounts run from 100.00 to 1,320.00 in steps of 1.25. Such values are exact in a double,
        // so the order of adding does not change the sums that are compared later.
        c.run("INSERT INTO cash_entries (id, business_id, direction, amount, category, entry_date, created_at, _sync_status) "
              "VALUES (?, ?, ?, ?, 'Sales', ?, ?, 'synced')",
              {QStringLiteral("cash-%1").arg(k), kBusiness, in ? QStringLiteral("cash_in") : QStringLiteral("cash_out"), 100.0 + (k % 977) * 1.25,
               day.toString(Qt::ISODate), day.toString(Qt::ISODate)});
    }
    tx.commit();
    c.exec("ANALYZE");
}

struct Sums {
    double in = 0;
    double out = 0;
};

// The whole book read, each row filtered by its day in memory.
Sums inMemory(SqliteConnection& c, const QString& first, const QString& today)
{
    Sums s;
    for (const QVariantMap& row : c.query("SELECT direction, amount, entry_date FROM cash_entries WHERE business_id = ?", {kBusiness})) {
        // Cuts off a time part, so 2025-03-07T10:15:00 counts as 2025-03-07. Uncut, it would sort
        // after the bare date of the same day and fall out of the range when that day is today.
        const QString day = row.value(QStringLiteral("entry_date")).toString().section(QLatin1Char('T'), 0, 0);
        if (day < first || day > today)
            continue;
        // Letter case is ignored and the short forms count as well; a row with some other
        // direction adds to neither sum.
        const QString direction = row.value(QStringLiteral("direction")).toString().toLower();
        if (direction == QLatin1String("cash_in") || direction == QLatin1String("in"))
            s.in += row.value(QStringLiteral("amount")).toDouble();
        else if (direction == QLatin1String("cash_out") || direction == QLatin1String("out"))
            s.out += row.value(QStringLiteral("amount")).toDouble();
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    SqliteConnection& c = OfflineDatabase::instance().connection();
    PartnershipRepository& repo = PartnershipRepository::instance();
    if (!QCoro::waitFor(repo.ensureTablesCreated()).ok()) {
        std::printf("partnership_live_cash_bench: FAILED: the partnership tables could not be made\n");
        return 1;
    }
    const QDate today = QDate::currentDate();
    const QString todayText = today.toString(Qt::ISODate);
    // On 7 March the range is 1 to 7 March, both ends included; on the first of a month it is that
    // single day.
    const QString firstText = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
    seed(c, today);
    std::printf("partnership_live_cash_bench: %d cash entries over three years seeded by SQL\n", kEntries);

    // Written by the sum's rounds and read by the summary's, so a comparison means something only
    // once a sum has run.
    double monthIn = 0;
    auto [sum, summary] = runAlternating(
        kRounds,
        [&](Rounds& r) {
            r.time("read", [&] {
                // TOTAL answers 0.0 when no row matches, where SUM would answer NULL. Comparing
                // the dates as text works because the seed stores bare ISO days.
                monthIn = c.scalar("SELECT TOTAL(amount) FROM cash_entries WHERE business_id = ? AND direction = 'cash_in' "
                                   "AND entry_date >= ? AND entry_date <= ?",
                                   {kBusiness, firstText, todayText})
                              .toDouble();
            });
        },
        [&](Rounds& r) {
            // The sum covers cash in alone, so these rounds compare just periodIn, with a
            // tolerance of half a paisa.
            QueryOutcome<LiveCashSummary> answer;
            r.time("read", [&] { answer = QCoro::waitFor(repo.getLiveCashMovementSummary(kBusiness)); });
            if (!answer.ok() || std::abs(answer.value->periodIn.toDouble() - monthIn) > 0.005)
                monthIn = -1;
        });
    Sums before;
    Rounds old;
    // Runs apart from the alternating rounds. Each run replaces the sums with equal ones, and
    // those of the last run serve the check below.
    for (int k = 0; k < 11; ++k)
        old.time("read", [&] { before = inMemory(c, firstText, todayText); });

    const auto check = QCoro::waitFor(repo.getLiveCashMovementSummary(kBusiness));
    // Cash out is compared only here. A mismatch in either figure, or a failed read, returns 1
    // before any timing is printed.
    if (monthIn < 0 || !check.ok() || std::abs(check.value->periodIn.toDouble() - before.in) > 0.005 ||
        std::abs(check.value->periodOut.toDouble() - before.out) > 0.005) {
        std::printf("  %-52s FAILED: the summary's figures disagree with the book\n", "getLiveCashMovementSummary");
        return 1;
    }
    std::printf("\nThe month's figures (%s to %s), %d rounds\n", qPrintable(firstText), qPrintable(todayText), kRounds);
    printGoalFigure("getLiveCashMovementSummary", summary.spread("read"), "<= 2x the line below");
    printGoalFigure("one SQL SUM with the month's range", sum.spread("read"), "(the baseline)");
    std::printf("  %-52s %-44s goal <= 2x\n", "",
                (QByteArray::number(summary.spread("read").median / sum.spread("read").median, 'f', 2) + "x of the baseline").constData());
    printGoalFigure("the whole book read and filtered in memory", old.spread("read"), "(before)");
    return 0;
}
