// The staff payments' store over three years of a 60-member team (10,080 payments seeded by SQL):
// after a published change, what a rebuild of "Team & Payroll" asks of it (each card's payments
// of the month, and each member's of every month), and one payment with its expense posting
// stored. Printed beside their goals; a round whose work failed prints FAILED and no figure.
#include "bench_rounds.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/async.h"
#include "features/staff/state/staff_payments_notifier.h"

#include <QtCore/QElapsedTimer>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d5a1f");
constexpr int kStaff = 60;
constexpr int kMonths = 36;
// A salary, an advance, a bonus and a deduction each month, and a second advance in two months of three.
constexpr int kPerMonth = 5;
constexpr int kRounds = 7;

QString monthKey(int m)
{
    return QStringLiteral("%1-%2").arg(2023 + m / 12).arg(m % 12 + 1, 2, 10, QLatin1Char('0'));
}

int seed(SqliteConnection& db)
{
    const char* types[] = {"salary", "advance", "bonus", "deduction", "advance"};
    int made = 0;
    db.run("BEGIN");
    for (int s = 0; s < kStaff; ++s)
        for (int m = 0; m < kMonths; ++m)
            for (int t = 0; t < kPerMonth; ++t) {
                if (t == 4 && m % 3 == 0)
                    continue;
                const QString date = QStringLiteral("%1-%2T10:00:00.000").arg(monthKey(m)).arg(1 + t * 7, 2, 10, QLatin1Char('0'));
                db.run("INSERT INTO staff_payments (id, business_id, staff_id, staff_name, type, amount, month_key, payment_method, notes, "
                       "payment_date, created_at, _sync_status) VALUES (?, ?, ?, ?, ?, ?, ?, 'Cash', '', ?, ?, 'synced')",
                       {QStringLiteral("p-%1-%2-%3").arg(s).arg(m).arg(t), kBusiness, QStringLiteral("staff-%1").arg(s),
                        QStringLiteral("Member %1").arg(s), QString::fromLatin1(types[t]), 1000.0 + t, monthKey(m), date, date});
                ++made;
            }
    db.run("COMMIT");
    return made;
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    const int seeded = seed(OfflineDatabase::instance().connection());
    std::printf("staff_payments_bench: %d payments of %d staff over %d months seeded by SQL\n", seeded, kStaff, kMonths);
    StaffPaymentsNotifier& store = staffPaymentsProvider();
    startDetached(store.loadPayments(false));
    if (!waitUntil(app, [&] { return store.state().loaded && store.state().payments.size() == seeded; })) {
        std::printf("  FAILED: the store listed %lld of %d payments\n", qlonglong(store.state().payments.size()), seeded);
        return 1;
    }
    const QString month = monthKey(kMonths - 1);
    bool failed = false;
    Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        // A published change (here the same payments in a list of their own) drops the index.
        StaffPaymentsState changed = store.state();
        changed.payments.detach();
        store.setState(std::move(changed));
        qsizetype found = 0;
        r.time("60 cards' month after a change", [&] {
            for (int s = 0; s < kStaff; ++s)
                found += store.paymentsOf(QStringLiteral("staff-%1").arg(s), month).size();
        });
        r.time("60 cards' month, index made", [&] {
            for (int s = 0; s < kStaff; ++s)
                found += store.paymentsOf(QStringLiteral("staff-%1").arg(s), month).size();
        });
        r.time("60 members' every month", [&] {
            for (int s = 0; s < kStaff; ++s)
                found += store.paymentsOf(QStringLiteral("staff-%1").arg(s), std::nullopt).size();
        });
        if (found == 0)
            failed = true;
        StaffPaymentDraft d{.type = QStringLiteral("salary"), .amount = Money::fromRupees(1000), .monthKey = month, .notes = QStringLiteral("bench")};
        d.staff.id = QStringLiteral("staff-0");
        d.staff.name = QStringLiteral("Member 0");
        d.expenseNotes = QString();
        bool stored = false;
        r.time("one payment with its expense stored", [&] { stored = QCoro::waitFor(store.addPayment(d)); });
        if (!stored)
            failed = true;
    });
    if (failed) {
        std::printf("  FAILED: a look-up found nothing or a payment was not stored (%s)\n", qPrintable(store.lastError()));
        return 1;
    }
    printGoalFigure("60 cards' month after a change", rounds.spread("60 cards' month after a change"), "<= 4 ms (a quarter of a 16 ms frame)");
    printGoalFigure("60 cards' month, index made", rounds.spread("60 cards' month, index made"), "<= 1 ms");
    printGoalFigure("60 members' every month", rounds.spread("60 members' every month"), "<= 4 ms");
    printGoalFigure("one payment with its expense stored", rounds.spread("one payment with its expense stored"), "<= 50 ms");
    return 0;
}
