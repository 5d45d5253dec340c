// The installment store's load in a shop of 5,000 plans (12 monthly installments each, some paid)
// and 60,000 payments on this PC, seeded by SQL into the app's tables: how long until the first
// list is published, and the longest the GUI thread went without turning its event loop while the
// load ran. Measured from the table alone (a PC without its device copy) and with the device copy
// in its file (an ordinary start). Printed beside their goals; a round whose list never
// came whole prints FAILED and no figure.
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_copy_files.h"
#include "core/utils/async.h"
#include "features/installments/services/installment_schedule.h"
#include "features/installments/services/installment_storage.h"
#include "features/installments/state/installment_notifier.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

const QString kBusiness = QStringLiteral("3e9b1c7a-5d2f-4a8e-b6c1-9f0d2e4a6b8c");
constexpr int kPlans = 5000;
constexpr int kPaymentsPerPlan = 12;
constexpr int kRounds = 5;

InstallmentModel planOf(int i)
{
    InstallmentModel p;
    p.id = QStringLiteral("plan-%1").arg(i, 5, 10, QLatin1Char('0'));
    p.businessId = kBusiness;
    p.customerId = QStringLiteral("c0ffee00-0000-4000-8000-%1").arg(i % 800, 12, 10, QLatin1Char('0'));
    p.customerName = QStringLiteral("Customer %1").arg(i % 800);
    p.customerPhone = QStringLiteral("0300%1").arg(1000000 + i % 800);
    p.itemName = QStringLiteral("Item %1").arg(i);
    p.totalAmount = Money::fromRupees(60000 + (i % 40) * 1000);
    p.downPayment = Money::fromRupees(10000);
    p.financedAmount = p.totalAmount - p.downPayment;
    p.installmentCount = kPaymentsPerPlan;
    p.amountPerInstallment = p.financedAmount.dividedBy(kPaymentsPerPlan);
    p.createdAt = QDateTime(QDate(2023, 1, 1).addDays(i / 5), QTime(10, i % 60), Qt::LocalTime);
    p.startDate = p.createdAt;
    p.guarantorName = QStringLiteral("Guarantor %1").arg(i);
    p.notes = QStringLiteral("Sold at the counter");
    const QList<InstallmentScheduleItem> schedule = installment_schedule::build(p.startDate, p.frequency, p.financedAmount, kPaymentsPerPlan);
    // A plan has had a few of its installments paid, fewer the newer it is.
    const int paid = (kPlans - i) * kPaymentsPerPlan / kPlans;
    Money received;
    for (int n = 0; n < paid; ++n)
        received += schedule.at(n).amount;
    const installment_schedule::PaymentSpread spread =
        installment_schedule::spread(schedule, received, p.startDate.addMonths(1), QStringLiteral("cash"), QStringLiteral("REC-1"), std::nullopt);
    return installment_schedule::withProgress(p, spread.schedule, received);
}

// The plans and their payments (the advance and one per installment, paid or to come).
int seed(SqliteConnection& db)
{
    int payments = 0;
    db.run("BEGIN");
    for (int i = 0; i < kPlans; ++i) {
        const QVariantMap row = planOf(i).toJson().toVariantMap();
        QStringList marks;
        QVariantList binds;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            marks << QStringLiteral("?");
            binds << it.value();
        }
        db.run(("INSERT INTO installments (" + row.keys().join(QStringLiteral(", ")) + ", _sync_status) VALUES (" + marks.join(QStringLiteral(", "))
                + ", 'synced')")
                   .toUtf8(),
               binds);
        for (int n = 0; n < kPaymentsPerPlan; ++n, ++payments)
            db.run("INSERT INTO installment_payments (id, business_id, installment_id, amount_paid, payment_method, receipt_number, created_at,"
                   " _sync_status) VALUES (?, ?, ?, ?, 'cash', ?, ?, 'synced')",
                   {QStringLiteral("pay-%1-%2").arg(i).arg(n), kBusiness, row.value(QStringLiteral("id")), 4166.67,
                    QStringLiteral("REC-%1%2").arg(i).arg(n), QStringLiteral("2024-01-01T10:00:00")});
    }
    db.run("COMMIT");
    return payments;
}

struct LoadFigures {
    double firstList = -1;
    double longestGap = 0;
};

// One load from loading: the time to the first published list of every plan, and the longest
// stall of the GUI thread until the load has ended.
LoadFigures timedLoad(QApplication& app, InstallmentNotifier& store)
{
    store.resetState();
    LoadFigures out;
    QElapsedTimer since;
    auto done = std::make_shared<bool>(false);
    const QMetaObject::Connection watch = QObject::connect(&store, &Notifier::changed, [&] {
        if (out.firstList < 0 && store.state().listOrEmpty().size() == kPlans)
            out.firstList = double(since.nsecsElapsed()) / 1e6;
    });
    GuiGapWatch gaps(2);
    since.start();
    startDetached([](InstallmentNotifier& s, std::shared_ptr<bool> ended) -> QCoro::Task<> {
        QCoro::Task<> loading = s.load();
        co_await loading;
        *ended = true;
    }(store, done));
    QElapsedTimer waited;
    waited.start();
    while (!*done && waited.elapsed() < 120000)
        app.processEvents(QEventLoop::AllEvents, 2);
    out.longestGap = gaps.stop();
    QObject::disconnect(watch);
    if (!*done || !store.state().loaded() || store.state().listOrEmpty().size() != kPlans)
        out.firstList = -1;
    return out;
}

// Lets the device copy's delayed write reach the file, then empties its memory.
void settleDeviceCopy(QApplication& app, bool keepFile)
{
    app.processEvents();
    InstallmentStorage::flush();
    InstallmentStorage::clearMemoryCaches();
    if (!keepFile)
        QFile::remove(AppContext::current().home() + QLatin1Char('/') + DeviceCopyFiles::fileName(InstallmentStorage::plansKey(kBusiness)));
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    const int payments = seed(OfflineDatabase::instance().connection());
    std::printf("installments_load_bench: %d plans of %d installments, %d payments, offline\n", kPlans, kPaymentsPerPlan, payments);

    InstallmentNotifier& store = installmentsProvider();
    // The store's own first load, left to finish before the rounds.
    QElapsedTimer waited;
    waited.start();
    while (!(store.state().loaded() && store.state().listOrEmpty().size() == kPlans) && waited.elapsed() < 120000)
        app.processEvents(QEventLoop::AllEvents, 2);

    bool failed = false;
    for (const bool fromCopy : {false, true}) {
        const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
            settleDeviceCopy(app, fromCopy);
            const LoadFigures f = timedLoad(app, store);
            if (f.firstList < 0) {
                failed = true;
                return;
            }
            r.record("first", f.firstList);
            r.record("gap", f.longestGap);
        });
        const char* how = fromCopy ? "with the device copy" : "from the table alone";
        if (failed) {
            std::printf("  %-46s FAILED: the %d plans were never listed\n", how, kPlans);
            return 1;
        }
        std::printf(" %s:\n", how);
        printGoalFigure("the first list of 5,000 plans published", rounds.spread("first"), "<= 200 ms");
        printGoalFigure("the longest GUI-thread stall of the load", rounds.spread("gap"), "<= 16 ms");
    }
    return 0;
}
