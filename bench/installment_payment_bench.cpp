// One installment payment in a shop of 5,000 plans and 60,000 payments (seeded by SQL into the
// application's own file, with their ledger entries and cash-book copies): recordPayment (the
// plan's whole row, its payment record, the customer's "payment_received" entry and its cash-book
// copy, each with its queued change, in one transaction) beside the same rows and queue rows
// inserted raw in one transaction. Baseline and subject take turns; each figure is a median over
// rounds, with its ratio held to its goal. A payment not stored prints FAILED and no figure.
#include "bench_rounds.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/async.h"
#include "features/installments/services/installment_schedule.h"
#include "features/installments/state/installment_notifier.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

// The same id goes to ScreenBenchApp and into the seeded rows, so the store under test opens on
// the business that owns them.
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d5a1f");
constexpr int kPlans = 5000;
constexpr int kPaymentsPerPlan = 12;
// Twelve of the 24 installments are seeded as paid: 12 x 10,000 = 120,000 of the 240,000 financed.
// The plans are still half open when the rounds pay them.
constexpr int kCount = 24;
// Each round uses up one plan from either end of the book, so twice this number must stay within
// kPlans: 202 of 5,000 here.
constexpr int kRounds = 101;
const QDateTime kStart(QDate(2025, 1, 10), QTime(0, 0));

QString uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Compact JSON text, used as the payload of the raw side's queue rows.
QString json(const QVariantMap& row)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(row)).toJson(QJsonDocument::Compact));
}

// Built from k alone, so main can make a seeded plan again by its number without reading it back.
// The amounts must keep agreeing: 260,000 less 20,000 down is 240,000, which is 24 installments of
// 10,000.
InstallmentModel planOf(int k)
{
    InstallmentModel p;
    // Zero-padding k to 12 digits keeps the id in UUID form: k = 7 ends in 000000000007. Customer
    // ids differ only in their first digit, so each plan has a customer of its own.
    p.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(k, 12, 10, QLatin1Char('0'));
    p.businessId = kBusiness;
    p.customerId = QStringLiteral("10000000-0000-4000-8000-%1").arg(k, 12, 10, QLatin1Char('0'));
    p.customerName = QStringLiteral("Customer %1").arg(k);
    p.customerPhone = QStringLiteral("0300%1").arg(k, 7, 10, QLatin1Char('0'));
    p.itemName = QStringLiteral("Motorcycle %1").arg(k);
    p.totalAmount = Money::fromRupees(260000);
    p.downPayment = Money::fromRupees(20000);
    p.financedAmount = Money::fromRupees(240000);
    p.installmentCount = kCount;
    p.amountPerInstallment = Money::fromRupees(10000);
    p.startDate = kStart;
    p.createdAt = kStart;
    QList<InstallmentScheduleItem> schedule = installment_schedule::build(kStart, InstallmentModel::kMonthly, p.financedAmount, kCount);
    // The sum spread here must equal the payments seed() writes for the plan. This receipt number
    // goes into the schedule only; the payment rows carry REC-SEED- numbers, which the count at
    // the end of main relies on.
    const installment_schedule::PaymentSpread spread =
        installment_schedule::spread(schedule, Money::fromRupees(10000) * kPaymentsPerPlan, kStart.addMonths(12), QStringLiteral("cash"),
                                     QStringLiteral("REC-250110-SEED%1").arg(k), std::nullopt);
    return installment_schedule::withProgress(p, spread.schedule, Money::fromRupees(10000) * kPaymentsPerPlan);
}

// The shop's book, written straight into the tables as pulled rows.
void seed(SqliteConnection& c)
{
    // One transaction for all 190,000 rows (38 a plan: the plan, its credit entry and 12 payments
    // of three rows); outside it SQLite would commit every insert by itself.
    SqliteTransaction tx(c);
    for (int k = 0; k < kPlans; ++k) {
        const InstallmentModel p = planOf(k);
        // The JSON keys serve as column names, so each must exist in the installments table.
        // QVariantMap gives keys() and values() in the same key order, which keeps every value
        // under its column; anything appended to one list must be appended to the other.
        QVariantMap row = p.toJson().toVariantMap();
        QStringList columns = row.keys();
        QVariantList values = row.values();
        columns << QStringLiteral("_sync_status");
        values << QStringLiteral("synced");
        QStringList marks;
        marks.fill(QStringLiteral("?"), columns.size());
        c.run(("INSERT INTO installments (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")").toUtf8(), values);
        c.run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, payment_method, notes, transaction_date, created_at, "
              "_sync_status) VALUES (?, ?, ?, 260000, 'credit', 'credit_entry', 'cash', 'Installment plan', ?, ?, 'synced')",
              {uuid(), kBusiness, *p.customerId, kStart.toString(Qt::ISODate), kStart.toString(Qt::ISODate)});
        for (int n = 0; n < kPaymentsPerPlan; ++n) {
            // Payment 0 falls on 10 February 2025 and payment 11 on 10 January 2026, a month
            // apart.
            const QString day = kStart.addMonths(n + 1).toString(Qt::ISODate);
            const QString receipt = QStringLiteral("REC-SEED-%1-%2").arg(k).arg(n);
            // The ledger entry and its cash-book copy share this id, while the payment record gets
            // its own; rawPayment keeps to the same pattern.
            const QString entry = uuid();
            c.run("INSERT INTO installment_payments (id, business_id, installment_id, amount_paid, payment_method, receipt_number, created_at, "
                  "_sync_status) VALUES (?, ?, ?, 10000, 'cash', ?, ?, 'synced')",
                  {uuid(), kBusiness, p.id, receipt, day});
            const QString notes = QStringLiteral("Installment received for %1 (%2)").arg(*p.itemName, receipt);
            c.run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, payment_method, notes, transaction_date, "
                  "created_at, _sync_status) VALUES (?, ?, ?, 10000, 'income', 'payment_received', 'cash', ?, ?, ?, 'synced')",
                  {entry, kBusiness, *p.customerId, notes, day, day});
            c.run("INSERT INTO cash_entries (id, business_id, direction, amount, category, party_type, party_id, description, entry_date, "
                  "created_at, _sync_status) VALUES (?, ?, 'cash_in', 10000, 'Payment Received', 'customer', ?, ?, ?, ?, 'synced')",
                  {entry, kBusiness, *p.customerId, notes, day, day});
        }
    }
    tx.commit();
    // Gathers the statistics SQLite's planner chooses indexes by, so it has to come after the rows
    // are in.
    c.exec("ANALYZE");
}

// The same rows one payment writes, with their queue rows, in one transaction.
bool rawPayment(SqliteConnection& c, const InstallmentModel& plan, int serial)
{
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    // 10 March 2026, after the last seeded payment and the same date recordPayment is given, as is
    // the amount of 10.
    const QString day = kStart.addMonths(14).toString(Qt::ISODate);
    const QString receipt = QStringLiteral("REC-RAW-%1").arg(serial);
    QVariantMap row = plan.toJson().toVariantMap();
    // The id picks the row in the WHERE clause, so it is kept out of the SET list; the queue's
    // payload goes without it too, as record_id names the row there.
    row.remove(QStringLiteral("id"));
    const QVariantMap payment{{"id", uuid()},          {"business_id", kBusiness}, {"installment_id", plan.id}, {"amount_paid", 10.0},
                              {"payment_method", "cash"}, {"receipt_number", receipt}, {"created_at", day}};
    const QString entry = uuid();
    const QString notes = QStringLiteral("Installment received for %1 (%2)").arg(*plan.itemName, receipt);
    const QVariantMap ledger{{"id", entry},          {"business_id", kBusiness}, {"customer_id", *plan.customerId}, {"amount", 10.0},
                             {"type", "income"},     {"sub_type", "payment_received"}, {"payment_method", "cash"}, {"notes", notes},
                             {"transaction_date", day}, {"created_at", now}};
    const QVariantMap cash{{"id", entry},          {"business_id", kBusiness}, {"direction", "cash_in"}, {"amount", 10.0},
                           {"category", "Payment Received"}, {"party_type", "customer"}, {"party_id", *plan.customerId},
                           {"description", notes}, {"entry_date", day}, {"created_at", now}};
    // Any exception, the commit's included, turns into false, which main reports as a payment not
    // stored.
    try {
        SqliteTransaction tx(c);
        QStringList sets;
        QVariantList values;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            sets << it.key() + QStringLiteral(" = ?");
            values << it.value();
        }
        // Binds follow the placeholders by position: the SET values in key order, then the local
        // update time, then the plan's id.
        values << now << plan.id;
        c.run(("UPDATE installments SET " + sets.join(", ") + ", _sync_status = 'pending_update', _local_updated_at = ? WHERE id = ?").toUtf8(), values);
        // Table and column names cannot be bound as parameters, so they are joined into the SQL
        // text; the values are still bound.
        const auto insert = [&](const char* table, const QVariantMap& r) {
            QStringList columns = r.keys();
            QVariantList vs = r.values();
            columns << QStringLiteral("_sync_status") << QStringLiteral("_local_updated_at");
            vs << QStringLiteral("pending_create") << now;
            QStringList marks;
            marks.fill(QStringLiteral("?"), columns.size());
            c.run(("INSERT INTO " + QString::fromLatin1(table) + " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")").toUtf8(), vs);
        };
        insert("installment_payments", payment);
        insert("transactions", ledger);
        insert("cash_entries", cash);
        const auto queue = [&](const char* table, const QString& id, const char* op, const QVariantMap& r) {
            c.run("INSERT INTO _sync_queue (table_name, record_id, operation, payload, created_at) VALUES (?, ?, ?, ?, ?)",
                  {QString::fromLatin1(table), id, QString::fromLatin1(op), json(r), now});
        };
        // One queue row for each of the four table writes, eight statements in all under one
        // commit. The serial gives each round its own record_id here: round 3 pays plan 4996 and
        // queues it with the ending -raw-3.
        queue("installments", plan.id + QStringLiteral("-raw-%1").arg(serial), "update", row);
        queue("installment_payments", payment.value("id").toString(), "insert", payment);
        queue("transactions", entry, "insert", ledger);
        queue("cash_entries", entry, "insert", cash);
        tx.commit();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    SqliteConnection& c = OfflineDatabase::instance().connection();
    seed(c);
    std::printf("installment_payment_bench: %d plans, %d payments with their ledger entries and cash-book copies seeded by SQL\n", kPlans,
                kPlans * kPaymentsPerPlan);
    InstallmentNotifier& store = installmentsProvider();
    startDetached(store.loadInstallments());
    // The rounds wait until the whole book is listed, so the load's own work is not timed as part
    // of a payment.
    if (!waitUntil(app, [&] { return store.state().loaded() && store.state().listOrEmpty().size() == kPlans; })) {
        std::printf("  FAILED: the store listed %lld of %d plans\n", qlonglong(store.state().listOrEmpty().size()), kPlans);
        return 1;
    }
    bool stored = true;
    QString reason;
    auto [raw, paid] = runAlternating(
        kRounds,
        [&, n = 0](Rounds& r) mutable {
            // The raw side walks down from plan 4999 while recordPayment walks up from plan 0, so
            // neither pays a plan the other has changed. The model is built before the clock
            // starts.
            const InstallmentModel plan = planOf(kPlans - 1 - n);
            bool ok = false;
            // Both sides record under the same name, "payment", which the figures and the ratio
            // below look up.
            r.time("payment", [&] { ok = rawPayment(c, plan, n); });
            stored = stored && ok;
            ++n;
        },
        [&, n = 0](Rounds& r) mutable {
            const QString plan = planOf(n++).id;
            bool ok = false;
            r.time("payment", [&] {
                // waitFor runs the event loop until the coroutine has finished, so the time covers
                // the payment to its end and not just its start.
                ok = QCoro::waitFor(store.recordPayment({.planId = plan,
                                                         .amount = Money::fromRupees(10),
                                                         .paymentDate = kStart.addMonths(14),
                                                         .paymentMethod = QStringLiteral("cash")}));
            });
            // Only recordPayment's error text is kept; a failed raw round leaves the reason empty.
            if (!ok)
                reason = store.lastError().value_or(QString());
            stored = stored && ok;
            // What the write set going in the background (the device's copy) runs between rounds.
            app.processEvents();
        });
    // Checks the table itself beside the returned results. With the seeded and raw receipts left
    // out, the other REC- numbers must come to exactly one a round, so a missing or doubled
    // payment fails the run.
    const int written = c.scalar("SELECT count(*) FROM installment_payments WHERE receipt_number LIKE 'REC-%' AND receipt_number NOT LIKE 'REC-SEED-%' "
                                 "AND receipt_number NOT LIKE 'REC-RAW-%'")
                            .toInt();
    if (!stored || written != kRounds) {
        std::printf("  %-46s FAILED: a payment was not stored (%d of %d; %s)\n", "recordPayment", written, kRounds, qPrintable(reason));
        return 1;
    }
    std::printf("\nOne payment of %d rounds\n", kRounds);
    printGoalFigure("recordPayment", paid.spread("payment"), "<= 3x the line below");
    printGoalFigure("the same rows inserted raw in one transaction", raw.spread("payment"), "(the baseline)");
    // The ratio of the two medians: 1.50 ms over 0.60 ms would print 2.50x. It is shown beside its
    // goal only; a higher ratio still exits with 0.
    std::printf("  %-46s %-44s goal <= 3x\n", "",
                (QByteArray::number(paid.spread("payment").median / raw.spread("payment").median, 'f', 2) + "x of the baseline").constData());
    return 0;
}
