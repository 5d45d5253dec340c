// The ledger's figures on a big shop's books (8,000 customers, 2,000 suppliers, 200,000 ledger
// entries, 50,000 cash-book entries of which half mirror a ledger entry, 5,000 expenses), read
// from SQLite as the home and the party lists read them: the home's ledger figures (goal < 100 ms),
// the balances of a list's page of parties (goal < 100 ms) and one busy customer's feed with its
// running balance (goal < 100 ms). The group sums are kept in the file: their first reading on a
// file without them, the figures again after one new entry (what a sale costs the balances), and
// what noting the change adds to an entry's insert. Medians of rounds; printed, never checked.
#include "bench_rounds.h"
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/local_time_zone.h"
#include "features/ledger/data/ledger_figures.h"
#include "features/ledger/data/party_feed.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kCustomers = 8000;
constexpr int kSuppliers = 2000;
constexpr int kEntries = 200000;
constexpr int kCash = 50000;
constexpr int kExpenses = 5000;
// The number of ids asked of balancesOf, and the number of balances the check in main expects
// back.
constexpr int kListPage = 50;
constexpr int kRounds = 7;
const QString kBusiness = QStringLiteral("66666666-6666-4666-8666-666666666666");
// A fixed start, with steps chosen so that the three books cover the same time: 200,000 entries
// 150 seconds apart, 50,000 cash entries 600 apart and 5,000 expenses 6,000 apart each span
// 30,000,000 seconds, about 347 days.
const QDateTime kStart(QDate(2025, 1, 1), QTime(9, 0));

QString customerId(int i)
{
    return QStringLiteral("c-%1").arg(i);
}

// Customers use the numbers from 0 to 7,999 and the suppliers with a phone of their own start at
// 500,000, so a phone shared by the two kinds happens just where fill intends it.
QString phone(int i)
{
    return QStringLiteral("0300 %1").arg(1000000 + i);
}

void fill(SqliteConnection& c)
{
    // A constant seed gives the same book on each run, so figures of different runs are taken over
    // the same rows.
    QRandomGenerator rng(17);
    const char* subTypes[] = {"credit_entry", "payment_received", "debit_entry", "payment_given"};
    SqliteTransaction tx(c);
    for (int i = 0; i < kCustomers; ++i)
        c.run("INSERT INTO customers (id, business_id, name, phone_number, cached_balance, is_archived) VALUES (?, ?, ?, ?, ?, ?)",
              {customerId(i), kBusiness, QStringLiteral("Customer %1").arg(i), phone(i), double(i % 7 == 0 ? 500 : 0), i % 50 == 0 ? 1 : 0});
    // Every tenth supplier is also a customer, by the same phone.
    for (int i = 0; i < kSuppliers; ++i)
        c.run("INSERT INTO suppliers (id, business_id, name, phone_number) VALUES (?, ?, ?, ?)",
              {QStringLiteral("s-%1").arg(i), kBusiness, QStringLiteral("Supplier %1").arg(i), i % 10 == 0 ? phone(i) : phone(500000 + i)});
    for (int i = 0; i < kEntries; ++i) {
        // Of each twenty entries four go to suppliers and one is tagged. The two cannot meet,
        // since i % 20 == 1 leaves 1 when divided by 5. That makes 40,000 supplier entries, 10,000
        // tagged ones and 150,000 with a plain customer id.
        const bool supplier = i % 5 == 0;
        const bool tagged = i % 20 == 1;
        const int party = int(rng.bounded(supplier ? kSuppliers : kCustomers));
        const QString id = supplier ? QStringLiteral("s-%1").arg(party) : customerId(party);
        // A tagged entry has neither a customer_id nor a supplier_id; its customer is named in the
        // notes text alone. Entry 21 is one of these.
        const QString notes = tagged ? QStringLiteral("Goods [Party:customer:%1:Customer %2]").arg(customerId(party)).arg(party)
                                     : QStringLiteral("Entry %1").arg(i);
        const QDateTime when = kStart.addSecs(qint64(i) * 150);
        // The direction lies in sub_type, since type is 'credit' throughout. Amounts are whole
        // quarters of a rupee, from 25.00 to 12,524.75, which a double holds exactly, so the sums
        // gain no rounding error from the made rows.
        c.run("INSERT INTO transactions (id, business_id, customer_id, supplier_id, amount, type, sub_type, payment_method, notes, "
              "transaction_date, created_at) VALUES (?, ?, ?, ?, ?, 'credit', ?, 'cash', ?, ?, ?)",
              {QStringLiteral("t-%1").arg(i), kBusiness, supplier || tagged ? QVariant() : QVariant(id), supplier ? QVariant(id) : QVariant(),
               double(100 + rng.bounded(50000)) / 4, QString::fromLatin1(subTypes[i % 4]), notes, when.toString(Qt::ISODateWithMs),
               when.toString(Qt::ISODateWithMs)});
    }
    for (int i = 0; i < kCash; ++i) {
        // Half are the cash-book copies of ledger entries, the rest the cash book's own.
        const bool mirror = i % 2 == 0;
        // Cash entry i has the moment of ledger entry 4 * i, because 600 seconds are four steps of
        // 150. A mirror therefore agrees with the entry whose id it takes: i = 10 becomes "t-40",
        // both 6,000 seconds after the start.
        const QDateTime when = kStart.addSecs(qint64(i) * 600);
        // A party is set where i % 4 == 1, which is odd, so the entries that name a customer are
        // among the cash book's own and not the mirrors. entry_date keeps the first ten
        // characters, the day, while created_at keeps the full time.
        c.run("INSERT INTO cash_entries (id, business_id, direction, amount, category, party_type, party_id, description, entry_date, "
              "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {mirror ? QStringLiteral("t-%1").arg(i * 4) : QStringLiteral("k-%1").arg(i), kBusiness, i % 3 ? "cash_in" : "cash_out",
               double(50 + rng.bounded(20000)), i % 11 == 0 ? QVariant(QStringLiteral("Customer %1").arg(i % kCustomers)) : QVariant("Sales"),
               i % 4 == 1 ? QVariant("customer") : QVariant(), i % 4 == 1 ? QVariant(customerId(i % kCustomers)) : QVariant(),
               QStringLiteral("Till %1").arg(i), when.toString(Qt::ISODate).left(10), when.toString(Qt::ISODateWithMs)});
    }
    for (int i = 0; i < kExpenses; ++i) {
        const QDateTime when = kStart.addSecs(qint64(i) * 6000);
        c.run("INSERT INTO expense_entries (id, business_id, expense_account_id, amount, description, expense_date, created_at) "
              "VALUES (?, ?, 'rent', ?, ?, ?, ?)",
              {QStringLiteral("x-%1").arg(i), kBusiness, double(100 + i % 900), QStringLiteral("Expense %1").arg(i),
               when.toString(Qt::ISODateWithMs), when.toString(Qt::ISODateWithMs)});
    }
    tx.commit();
    // Run once the rows are in, so that SQLite's planner has statistics of the full tables to
    // choose its indexes by.
    c.exec("ANALYZE");
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    test::installFakePlugins();

    // Declared before the context so that it is destroyed after it: the directory is removed when
    // the objects using the files in it are gone.
    QTemporaryDir home;
    AppContext device(home.path());
    OfflineDatabase& database = device.service<OfflineDatabase>();
    // Waited for before connection() is used below, so that the database is open by then.
    QCoro::waitFor(database.database());
    SqliteConnection& c = database.connection();
    fill(c);
    std::printf("party_balances_bench: %d customers, %d suppliers, %d ledger entries, %d cash-book entries, %d expenses\n", kCustomers,
                kSuppliers, kEntries, kCash, kExpenses);

    // One step past the last entry, so the made book lies wholly before the moment the figures are
    // asked for, whatever the real date is.
    const QDateTime now = kStart.addSecs(qint64(kEntries) * 150);
    DashboardStats stats;
    QStringList page;
    // Steps of 97 give 50 different customers spread over the list. The last is 49 * 97 = 4,753,
    // well inside the 8,000.
    for (int i = 0; i < kListPage; ++i)
        page << customerId(i * 97);
    QHash<QString, Money> balances;
    QList<LedgerRow> feed;
    QElapsedTimer firstRead;
    // Timed by itself and before the rounds, because this call has to work out the group sums that
    // later calls find kept in the file. Any earlier read of the figures would spoil it.
    firstRead.start();
    stats = ledger_figures::dashboard(c, kBusiness, now);
    const double firstMs = double(firstRead.nsecsElapsed()) / 1e6;
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        r.time("home", [&] { stats = ledger_figures::dashboard(c, kBusiness, now); });
        r.time("list", [&] { balances = ledger_figures::balancesOf(c, kBusiness, PartyKind::customer, page); });
        r.time("feed", [&] { feed = party_feed::rows(c, kBusiness, PartyKind::customer, customerId(0), now); });
    });
    // One sale's entry, then the figures again; and the same insert with and without the note of
    // its change, turn about.
    int serial = 0;
    // Each call commits a transaction of its own, as a single sale would. The serial number is
    // shared by all the calls, which keeps the primary keys apart and moves on to another customer
    // each time.
    const auto insertEntry = [&] {
        const QString id = QStringLiteral("new-%1").arg(++serial);
        const QString when = now.toString(Qt::ISODateWithMs);
        SqliteTransaction tx(c);
        c.run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, transaction_date, created_at) "
              "VALUES (?, ?, ?, 125.5, 'credit', 'credit_entry', ?, ?)",
              {id, kBusiness, customerId(serial % kCustomers), when, when});
        tx.commit();
    };
    // The triggers' definitions are read before anything is dropped, joined with semicolons so
    // that one exec can bring them all back.
    const QByteArray noted = c.scalar("SELECT group_concat(sql, ';') FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'transactions'")
                                 .toString()
                                 .toUtf8();
    const QStringList triggers = c.scalar("SELECT group_concat(name) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'transactions'")
                                     .toString()
                                     .split(u',', Qt::SkipEmptyParts);
    // The flush would hide what the note costs the processor.
    c.exec("PRAGMA synchronous=OFF");
    // A round inserts 401 entries: one before the figures, 200 with the triggers in place and 200
    // without. The triggers must be back at the end of the round, or the next round's "after" and
    // "noted" would run without them. Dropping and creating them stays outside the timed parts.
    const Rounds later = runRounds(kRounds, [&](Rounds& r) {
        r.time("after", [&] {
            insertEntry();
            stats = ledger_figures::dashboard(c, kBusiness, now);
        });
        r.time("noted", [&] {
            for (int i = 0; i < 200; ++i)
                insertEntry();
        });
        for (const QString& t : triggers)
            c.exec("DROP TRIGGER " + t.toUtf8());
        r.time("plain", [&] {
            for (int i = 0; i < 200; ++i)
                insertEntry();
        });
        c.exec(noted);
    });
    // Guards against a fast time for work that found nothing. It looks for a receivable other than
    // zero, one balance per asked customer and some feed rows, but does not compare amounts.
    if (stats.totalToGet.isZero() || balances.size() != kListPage || feed.isEmpty()) {
        std::printf("FAILED: the figures read nothing (receivable %lld paisas, %lld balances, %lld feed rows); no figures\n",
                    qlonglong(stats.totalToGet.paisas()), qlonglong(balances.size()), qlonglong(feed.size()));
        return 1;
    }
    std::printf("  the group sums worked out once, on a file without them: %.1f ms (with the home's figures)\n", firstMs);
    printGoalFigure("home's ledger figures (receivable, payable, cash)", rounds.spread("home"), "< 100 ms");
    printGoalFigure("one new entry, then the home's figures again", later.spread("after"), "< 100 ms");
    printGoalFigure("balances of a list's page of 50 customers", rounds.spread("list"), "< 100 ms");
    std::printf("  (a busy customer's feed holds %lld rows)\n", qlonglong(feed.size()));
    printGoalFigure("one customer's feed with its running balance", rounds.spread("feed"), "< 100 ms");
    // From milliseconds for 200 inserts to microseconds for one: a median of 10 ms would give 50
    // us.
    const double notedUs = later.spread("noted").median * 1000 / 200;
    const double plainUs = later.spread("plain").median * 1000 / 200;
    std::printf("  an entry's insert with its change noted %.1f us vs without %.1f us, synchronous=OFF: %.2fx (a part of insertLocal, held to <= 2.5x a raw insert)\n",
                notedUs, plainUs, notedUs / plainUs);
    return 0;
}
