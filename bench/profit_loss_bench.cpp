// The income statement of a big shop's whole book (200,000 ledger rows, 100,000 bills of three
// lines, 10,000 products, a year and a half up to now, every row in the range) as the profit and
// loss reads it on the worker, against one pass that sums the same tables with one plain SUM per
// table. Goal: the statement within 3× that pass. Google Benchmark repeats both; the figures and
// their ratio are printed, never checked.
#include "big_shop_seed.h"

#include "core/utils/local_time_zone.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/reports/data/profit_loss_rows.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <benchmark/benchmark.h>

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tv;

namespace {

const QString kBusiness = QStringLiteral("7a2e4c1d-9b3f-4e8a-a6c5-2d1f0e9b8c74");
const QString kOwner = QStringLiteral("0c9d8e7f-6a5b-4c3d-9e2f-1a0b9c8d7e6f");
constexpr bench::big_shop::Size kSize{10'000, 2'000, 500, 200'000, 100'000, 3};

std::vector<double> statementMs;
std::vector<double> sumsMs;

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void statement(benchmark::State& state, SqliteConnection* c, ReportDateRange range)
{
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const ProfitLossStatement s = profit_loss_rows::statement(*c, kBusiness, range);
        statementMs.push_back(double(t.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(s.netProfit);
        if (s.revenue.isZero()) {
            state.SkipWithError("the statement found no revenue in the seeded book");
            break;
        }
    }
    state.SetLabel("goal <= 3x one_sum_per_table");
}

// What reading the same books costs at least: each table summed once, no rule applied.
void plainSums(benchmark::State& state, SqliteConnection* c)
{
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        qint64 total = 0;
        for (const char* sql : {"SELECT coalesce(sum(amount), 0) FROM transactions WHERE business_id = ?1",
                                "SELECT coalesce(sum(total_amount), 0) FROM invoices WHERE business_id = ?1",
                                "SELECT coalesce(sum(quantity), 0) FROM invoice_items WHERE ?1 IS NOT NULL",
                                "SELECT coalesce(sum(purchase_price), 0) FROM products WHERE business_id = ?1",
                                "SELECT coalesce(sum(amount), 0) FROM cash_entries WHERE business_id = ?1",
                                "SELECT coalesce(sum(amount), 0) FROM expense_entries WHERE business_id = ?1"})
            total += c->scalar(sql, {kBusiness}).toLongLong();
        sumsMs.push_back(double(t.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(total);
    }
    state.SetLabel("the floor the statement is measured against");
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    benchmark::Initialize(&argc, argv);
    test::installFakePlugins();
    registerSyncedTables();
    QTemporaryDir home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
    {
        AppContext context(home.path());
        QCoro::waitFor(OfflineDatabase::instance().database());
        SqliteConnection& c = OfflineDatabase::instance().connection();
        const QDateTime now = QDateTime::currentDateTime();
        if (const std::optional<QString> missing = bench::big_shop::seed(c, kBusiness, kOwner, kSize, now)) {
            std::printf("profit_loss_bench: FAILED to seed: %s\n", qPrintable(*missing));
            return 1;
        }
        const ReportDateRange whole{now.addDays(-bench::big_shop::kDays - 1), now};
        std::printf("profit_loss_bench: %d ledger rows, %d bills of %d lines, %d products, all in the range (goal: statement <= 3x the plain sums)\n",
                    kSize.entries, kSize.bills, kSize.linesPerBill, kSize.products);
        benchmark::RegisterBenchmark("profit_loss/statement", statement, &c, whole)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark("profit_loss/one_sum_per_table", plainSums, &c)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        const double s = median(statementMs);
        const double p = median(sumsMs);
        std::printf("profit_loss_bench: statement %.1f ms, plain sums %.1f ms: %.2fx (goal <= 3x)\n", s, p, p > 0 ? s / p : 0.0);
    }
    return 0;
}
