// The home's figures over a shop's year and a half: 200,000 bills, 200,000 ledger entries of
// 10,000 parties and 50,000 cash-book entries in the local file. The chart for "This Year", read
// by the books' aggregates, against one SQLite GROUP BY of the same rows by month (integer paisas,
// from a temp file); goal: within twice the GROUP BY. Then a sale written to the file to the
// home's figures published with it, read on the database worker; goal under 100 ms, the GUI
// thread free meanwhile. Each figure is the spread of several rounds, printed beside its goal,
// never checked; a figure whose work came out wrong is not printed.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "home_bench_books.h"
#include "home_bench_rows.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/services/business_service.h"
#include "features/dashboard/data/home_figures_rows.h"
#include "features/dashboard/services/dashboard_chart_helper.h"
#include "features/dashboard/state/home_figures_notifier.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

using home_rows::kBills;
using home_rows::kCash;
using home_rows::kDays;
using home_rows::kEntries;
using home_rows::kParties;
using home_rows::makeWorld;
using home_rows::World;

constexpr int kRounds = 9;
constexpr int kFigureRounds = 7;
constexpr int kTickMs = 4;
const QString kShop = QStringLiteral("b0000000-0000-4000-8000-0000000000db");

// The same rows in a temp SQLite file, and one GROUP BY that sums the year's by month.
class SqlBaseline {
public:
    SqlBaseline(const QString& path, const World& w, int year) : m_year(QByteArray::number(year))
    {
        ok = sqlite3_open(path.toUtf8().constData(), &m_db) == SQLITE_OK;
        exec("CREATE TABLE chart_rows (created_at TEXT NOT NULL, amount_paisas INTEGER NOT NULL)");
        exec("BEGIN");
        sqlite3_stmt* insert = nullptr;
        ok = ok && sqlite3_prepare_v2(m_db, "INSERT INTO chart_rows VALUES (?, ?)", -1, &insert, nullptr) == SQLITE_OK;
        for (const World::Row& r : w.rows) {
            const QByteArray date = r.date.toUtf8();
            sqlite3_bind_text(insert, 1, date.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, r.paisas);
            ok = ok && sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec("COMMIT");
        ok = ok && sqlite3_prepare_v2(m_db,
                                      "SELECT strftime('%m', created_at) AS month, SUM(amount_paisas) FROM chart_rows "
                                      "WHERE created_at >= ? AND created_at < ? GROUP BY month",
                                      -1, &m_groupBy, nullptr) == SQLITE_OK;
    }
    ~SqlBaseline()
    {
        sqlite3_finalize(m_groupBy);
        sqlite3_close(m_db);
    }
    // The months that had rows; 0 when the query failed.
    int byMonth()
    {
        const QByteArray from = m_year + "-01-01", to = QByteArray::number(m_year.toInt() + 1) + "-01-01";
        sqlite3_bind_text(m_groupBy, 1, from.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(m_groupBy, 2, to.constData(), -1, SQLITE_TRANSIENT);
        int months = 0;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(m_groupBy)) == SQLITE_ROW) {
            sink += sqlite3_column_int64(m_groupBy, 1);
            ++months;
        }
        sqlite3_reset(m_groupBy);
        return rc == SQLITE_DONE ? months : 0;
    }
    bool ok = false;
    qint64 sink = 0;

private:
    void exec(const char* sql) { ok = ok && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_groupBy = nullptr;
    QByteArray m_year;
};

void printMinMedian(const char* figure, const Spread& s, const char* goal)
{
    std::printf("  %-52s min %7.1f ms, median %7.1f ms (max %.1f, %d rounds)   goal %s\n", figure, s.min, s.median, s.max, s.rounds, goal);
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    const QDateTime now = QDateTime::currentDateTime();
    const World w = makeWorld(now);
    std::printf("dashboard_chart_bench: %d bills, %d ledger entries of %d parties, %d cash-book entries over %d days\n", kBills, kEntries,
                kParties, kCash, kDays);

    QTemporaryDir dir;
    SqlBaseline sql(dir.filePath(QStringLiteral("chart.sqlite")), w, now.date().year());
    if (!sql.ok || sql.byMonth() == 0) {
        std::printf("  FAILED: the SQLite baseline could not be built or read; no figures\n");
        return 1;
    }

    // A device whose file holds the same books.
    test::installFakePlugins();
    registerSyncedTables();
    QTemporaryDir home;
    AppContext device(home.path());
    QCoro::waitFor(device.service<OfflineDatabase>().database());
    QCoro::waitFor(device.service<BusinessService>().setActiveBusinessId(kShop));
    SqliteConnection& file = device.service<OfflineDatabase>().connection();
    home_rows::writeBooks(file, w, kShop);

    DashboardChartSeries series;
    const auto [baseline, chart] = runAlternating(
        kRounds, [&](Rounds& r) { r.time("group by", [&] { sql.byMonth(); }); },
        [&](Rounds& r) { r.time("chart", [&] { series = home_figures_rows::salesSeries(file, kShop, DashboardChartHelper::kThisYear, now); }); });
    const QList<Money> expected(w.expected.begin(), w.expected.end());
    if (series.labels.size() != 12 || series.amounts != expected) {
        std::printf("  FAILED: the chart's year does not match the sums counted as the rows were made; no figures\n");
        return 1;
    }
    const Spread group = baseline.spread("group by"), counted = chart.spread("chart");
    printMinMedian("one SQLite GROUP BY of the year by month", group, "(the baseline)");
    printMinMedian("the chart's aggregates, \"This Year\"", counted, "<= 2x one GROUP BY");
    std::printf("  ratio chart / GROUP BY (medians): %.2f   goal <= 2.00\n", counted.median / group.median);

    // The figures behind the home, read again after each sale.
    ProviderScope& scope = device.scope();
    HomeFiguresNotifier& figures = homeFiguresProvider(scope);
    QElapsedTimer waited;
    waited.start();
    while (!(figures.state().loaded() && figures.state().value->series.total.isPositive()) && waited.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!figures.state().loaded()) {
        std::printf("  FAILED: the figures never came; no figures\n");
        return 1;
    }

    Rounds rounds;
    bool allRight = true;
    for (int round = 0; round < kFigureRounds; ++round) {
        // A sale of 1,000 now, stored as the counter stores it; the bill store then publishes.
        const Money before = figures.state().value->monthSales;
        bool published = false;
        const QMetaObject::Connection seen = QObject::connect(&figures, &Notifier::changed, [&] {
            published = figures.state().loaded() && figures.state().value->monthSales == before + Money::fromRupees(1000);
        });
        GuiGapWatch watch(kTickMs);
        QElapsedTimer took;
        took.start();
        file.run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, status, created_at) VALUES (?, ?, ?, 1000, 'paid', ?)",
                 {QStringLiteral("new-%1").arg(round), kShop, QStringLiteral("INV-NEW-%1").arg(round),
                  QDateTime::currentDateTime().toString(Qt::ISODateWithMs)});
        figures.readSoon();
        while (!published && took.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double ms = double(took.nsecsElapsed()) / 1e6;
        const double gap = watch.stop();
        QObject::disconnect(seen);
        if (!published) {
            allRight = false;
            break;
        }
        rounds.record("figures", ms);
        rounds.record("gap", gap);
    }
    if (!allRight) {
        std::printf("  FAILED: a sale did not reach the published figures; no figures\n");
        return 1;
    }
    printMinMedian("a sale stored to the home's figures published", rounds.spread("figures"), "< 100 ms, read off the GUI thread");
    printMinMedian("the GUI thread's longest gap meanwhile", rounds.spread("gap"), "< 50 ms");
    return 0;
}
