// The home's figures read on the big shop's books (big_shop_seed.h: 8,000 customers, 2,000
// suppliers, 200,000 ledger entries, 200,000 bills of three lines, seeded by SQL into the app's own
// file), as the database worker reads them after the home's first frame: the whole read (goal
// under 100 ms) and each of its parts, so a slow figure is found by name. Figures are medians of
// rounds, printed beside their goals, never checked; a seed that failed prints FAILED and no figure.
// With TALVORO_HOME_BENCH_KEEP=<dir> the seeded file is kept there for later runs of this build's layout.
#include "bench_rounds.h"
#include "big_shop_seed.h"
#include "kept_seed.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/dashboard/data/home_figures_rows.h"
#include "features/ledger/data/ledger_figures.h"
#include "features/ledger/data/ledger_group_sums.h"
#include "features/ledger/data/ledger_groups.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

const QString kBusiness = QStringLiteral("b-home-bench");
const QString kOwner = QStringLiteral("u-home-bench");
constexpr int kSeedVersion = 1;
constexpr int kRounds = 9;

// The file of the shop, seeded now unless the kept folder holds this build's seed already.
std::unique_ptr<SqliteConnection> shopFile(const QString& folder, bool kept)
{
    const QByteArray version = kept_seed::versionOf(kSeedVersion);
    const QString path = QDir(folder).filePath(QStringLiteral("home.db"));
    if (kept && kept_seed::isCurrent(folder, version))
        return OfflineDatabase::openFile(path);
    for (const QString& name : {QStringLiteral("home.db"), QStringLiteral("home.db-wal"), QStringLiteral("home.db-shm"), kept_seed::kMark})
        QFile::remove(QDir(folder).filePath(name));
    std::unique_ptr<SqliteConnection> c = OfflineDatabase::openFile(path);
    if (const std::optional<QString> failed = big_shop::seed(*c, kBusiness, kOwner, big_shop::kShop, QDateTime::currentDateTime())) {
        std::printf("home_bench: FAILED: %s\n", qPrintable(*failed));
        return nullptr;
    }
    if (kept)
        kept_seed::mark(folder, version);
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString keep = qEnvironmentVariable("TALVORO_HOME_BENCH_KEEP");
    QTemporaryDir temporary;
    if (!keep.isEmpty() && !QDir().mkpath(keep)) {
        std::printf("home_bench: FAILED: the kept folder %s could not be made\n", qPrintable(keep));
        return 1;
    }
    const std::unique_ptr<SqliteConnection> db = shopFile(keep.isEmpty() ? temporary.path() : keep, !keep.isEmpty());
    if (!db)
        return 1;
    SqliteConnection& c = *db;
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    // The first read of a start finds the file's pages cold in this process: it is read once first.
    HomeFigures figures = home_figures_rows::read(c, kBusiness, QStringLiteral("This Month"), now);
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        r.time("whole", [&] { figures = home_figures_rows::read(c, kBusiness, QStringLiteral("This Month"), now); });
        r.time("cards", [&] { (void)ledger_figures::dashboard(c, kBusiness, now); });
        ledger_groups::Parties parties;
        QSet<QString> names;
        r.time("parties", [&] { parties = ledger_groups::readParties(c, kBusiness, ledger_groups::PartyDates::left); });
        for (const auto* list : {&parties.customers, &parties.suppliers})
            for (const LedgerParty& p : *list)
                names.insert(PartyLedger::nameKey(p.name));
        r.time("net", [&] { (void)ledger_groups::readNet(c, kBusiness, parties); });
        r.time("groups", [&] { (void)ledger_group_sums::read(c, kBusiness, names); });
        r.time("received", [&] { (void)ledger_figures::cashReceivedOn(c, kBusiness, today); });
        r.time("debits", [&] { (void)ledger_figures::debitsOn(c, kBusiness, today); });
        r.time("recent", [&] { (void)ledger_figures::newestEntries(c, kBusiness, HomeFigures::kRecentEntries); });
        r.time("chart", [&] { (void)home_figures_rows::salesSeries(c, kBusiness, QStringLiteral("This Month"), now); });
    });
    if (figures.customers != big_shop::kShop.customers || !figures.ledger.totalToGet.isPositive()) {
        std::printf("home_bench: FAILED: the figures are not the shop's (%lld customers)\n", (long long)figures.customers);
        return 1;
    }
    std::printf("home's figures on the big shop (%d customers, %d suppliers, %d entries, %d bills):\n", big_shop::kShop.customers,
                big_shop::kShop.suppliers, big_shop::kShop.entries, big_shop::kShop.bills);
    printGoalFigure("the home's whole read", rounds.spread("whole"), "< 100 ms (with the frame's wait)");
    printGoalFigure("  the ledger's cards (dashboard)", rounds.spread("cards"), "(part of the above)");
    printGoalFigure("    the parties", rounds.spread("parties"), "(part of the above)");
    printGoalFigure("    receivable and payable", rounds.spread("net"), "(part of the above)");
    printGoalFigure("      the group sums' read", rounds.spread("groups"), "(part of the above)");
    printGoalFigure("    today's collection", rounds.spread("received"), "(part of the above)");
    printGoalFigure("    today's debits", rounds.spread("debits"), "(part of the above)");
    printGoalFigure("  recent activities", rounds.spread("recent"), "(part of the above)");
    printGoalFigure("  the month's chart", rounds.spread("chart"), "(part of the above)");
    return 0;
}
