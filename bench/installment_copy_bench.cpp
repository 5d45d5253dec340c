// The device's copy of a shop's 5,000 installment plans (24 slots each, 12 paid) as one payment
// rewrites it: the copy as kept now (the newest plans only, in a file of its own), serialised and
// written by flush(), beside the whole list's text written into the preference file as an older
// build did; a small preference write of the app without the copy, with it, and after the whole
// list's text; the copy's read for the first paint. Then what one payments document build reads:
// the business's 60,000 payment records as the mirror's query selects them. A copy not written or
// not read back prints FAILED and no figure.
#include "bench_rounds.h"
#include "screen_bench_app.h"

#include "core/offline/sqlite_connection.h"
#include "core/services/device_copy_files.h"
#include "core/services/preferences.h"
#include "features/installments/services/installment_schedule.h"
#include "features/installments/services/installment_storage.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d5a1f");
constexpr int kPlans = 5000;
constexpr int kPayments = 60000;
constexpr int kRounds = 11;
const QDateTime kStart(QDate(2025, 1, 10), QTime(0, 0));

InstallmentModel planOf(int k)
{
    InstallmentModel p;
    p.id = QStringLiteral("plan-%1").arg(k);
    p.businessId = kBusiness;
    p.customerName = QStringLiteral("Customer %1").arg(k);
    p.itemName = QStringLiteral("Fridge %1").arg(k);
    p.totalAmount = Money::fromRupees(240000);
    p.financedAmount = p.totalAmount;
    p.installmentCount = 24;
    p.amountPerInstallment = Money::fromRupees(10000);
    p.startDate = kStart;
    p.createdAt = kStart.addSecs(k);
    const QList<InstallmentScheduleItem> schedule = installment_schedule::build(kStart, InstallmentModel::kMonthly, p.financedAmount, 24);
    const installment_schedule::PaymentSpread spread = installment_schedule::spread(
        schedule, Money::fromRupees(120000), kStart.addMonths(12), QStringLiteral("cash"), QStringLiteral("REC-%1").arg(k), std::nullopt);
    return installment_schedule::withProgress(p, spread.schedule, Money::fromRupees(120000));
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    Preferences& prefs = AppContext::current().preferences();
    QList<InstallmentModel> plans;
    for (int k = 0; k < kPlans; ++k)
        plans.append(planOf(k));
    QJsonArray whole;
    for (const InstallmentModel& p : plans)
        whole.append(p.toJson());
    const QString wholeText = QString::fromUtf8(QJsonDocument(whole).toJson(QJsonDocument::Compact));
    std::printf("installment_copy_bench: %d plans (%.1f MB as one JSON list), %d payment records\n", kPlans, wholeText.size() / 1e6, kPayments);

    // What a preference write of the app costs on a PC without the copy.
    const Rounds bare = runRounds(kRounds, [&, n = 0](Rounds& r) mutable {
        r.time("write", [&] { prefs.setValues({{QStringLiteral("bench_small"), QStringLiteral("b%1").arg(++n)}}); });
    });

    // The whole list's rounds first: its text in the file weighs on every later write, so it is
    // cleared before the copy's rounds.
    const Rounds all = runRounds(kRounds, [&, n = 0](Rounds& r) mutable {
        const QString text = wholeText + QString(++n % 2 ? QStringLiteral(" ") : QString());
        r.time("copy", [&] { prefs.setValues({{QStringLiteral("talvoro_installments_whole_bench"), text}}); });
        r.time("after", [&] { prefs.setValues({{QStringLiteral("bench_small"), QString::number(n)}}); });
    });
    prefs.remove(QStringLiteral("talvoro_installments_whole_bench"));
    const Rounds kept = runRounds(kRounds, [&, n = 0](Rounds& r) mutable {
        plans[n % kPlans].notes = QStringLiteral("round %1").arg(n);
        ++n;
        r.time("copy", [&] {
            QCoro::waitFor(InstallmentStorage::saveInstallments(kBusiness, plans));
            InstallmentStorage::flush();
        });
        r.time("after", [&] { prefs.setValues({{QStringLiteral("bench_small"), QStringLiteral("k%1").arg(n)}}); });
    });
    // The first paint's read: the copy out of memory, read and parsed again.
    qsizetype readBack = 0;
    const Rounds reads = runRounds(kRounds, [&](Rounds& r) {
        InstallmentStorage::flush();
        InstallmentStorage::clearMemoryCaches();
        r.time("read", [&] { readBack = QCoro::waitFor(InstallmentStorage::loadInstallments(kBusiness)).size(); });
    });
    if (readBack != InstallmentStorage::kKeptPlans) {
        std::printf("  %-46s FAILED: %lld of %lld plans read back\n", "device copy", qlonglong(readBack), qlonglong(InstallmentStorage::kKeptPlans));
        return 1;
    }
    QFile file(AppContext::current().home() + QLatin1Char('/') + DeviceCopyFiles::fileName(InstallmentStorage::plansKey(kBusiness)));
    const QByteArray stored = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (prefs.contains(InstallmentStorage::plansKey(kBusiness)) || QJsonDocument::fromJson(stored).array().size() != InstallmentStorage::kKeptPlans) {
        std::printf("  %-46s FAILED: the copy was not written with its %lld plans\n", "device copy", qlonglong(InstallmentStorage::kKeptPlans));
        return 1;
    }
    std::printf("\nOne copy write after a payment (%.2f MB kept in its own file), flush() on the window's thread\n", stored.size() / 1e6);
    printGoalFigure("the copy as kept, serialised and written", kept.spread("copy"), "<= 1/10 of the baseline");
    const std::string asWithout = "as without it (" + std::to_string(int(bare.spread("write").median + 0.5)) + " ms)";
    printGoalFigure("a preference write with the installments' copy on the PC", kept.spread("after"), asWithout.c_str());
    printGoalFigure("a preference write without the copy", bare.spread("write"), "(the bare figure)");
    printGoalFigure("the copy's read for the first paint", reads.spread("read"), "<= 16 ms");
    printGoalFigure("the whole list's text written (as before)", all.spread("copy"), "(the baseline)");
    printGoalFigure("a small preference write after that", all.spread("after"), "(the baseline)");

    // One payments document build's read.
    SqliteConnection& c = OfflineDatabase::instance().connection();
    c.exec("BEGIN");
    for (int i = 0; i < kPayments; ++i)
        c.run("INSERT INTO installment_payments (id, business_id, installment_id, amount_paid, payment_method, receipt_number, created_at)"
              " VALUES (?, ?, ?, 10000, 'cash', ?, ?)",
              {QStringLiteral("pay-%1").arg(i), kBusiness, QStringLiteral("plan-%1").arg(i % kPlans), QStringLiteral("REC-%1").arg(i),
               kStart.addSecs(i).toString(Qt::ISODateWithMs)});
    c.exec("COMMIT");
    int rows = 0;
    const Rounds read = runRounds(5, [&](Rounds& r) {
        r.time("read", [&] {
            QJsonArray items;
            for (const QVariantMap& row : c.query("SELECT id, business_id, installment_id, amount_paid, payment_method, receipt_number, notes, created_at"
                                                  " FROM installment_payments WHERE business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'"
                                                  " ORDER BY created_at DESC, id",
                                                  {kBusiness}))
                items.append(QJsonObject::fromVariantMap(row));
            rows = int(items.size());
        });
    });
    if (rows != kPayments) {
        std::printf("  %-46s FAILED: %d of %d records read\n", "payments document", rows, kPayments);
        return 1;
    }
    std::printf("\nOne payments document build's read of %d records (on the database worker)\n", kPayments);
    printGoalFigure("the read and its JSON items", read.spread("read"), "once per 10 s gap at most");
    return 0;
}
