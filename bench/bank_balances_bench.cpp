// The balances of 50 bank accounts over a 3-year book of 200,000 cash-book entries (10,000
// customers' entries, the accounts' own by id, entries naming an account only by category, two
// accounts of one name, till entries), read in SQL as the party hub and the bank screens read
// them: every account's balance and money in together (goal <= 1.5x one pass over the same rows
// summing them by direction), and the first page of the busiest account's statement with its
// running balance. Medians of rounds; printed, never checked.
#include "bench_rounds.h"
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/local_time_zone.h"
#include "features/banks/data/bank_rows.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

// Builds a cash book from a fixed random seed, then in each round times three reads of it: a plain
// grouped sum, the figures of all accounts, and one statement page. The grouped sum is the
// yardstick that the account figures are divided by. What the last round read stays outside the
// rounds and is checked for shape before any figure is printed; a wrong shape ends the run with 1.
// The goals are only printed text, so a missed one still exits with 0.
constexpr int kParties = 10000;
constexpr int kBanks = 50;
constexpr int kEntries = 200000;
constexpr int kRounds = 7;
const QString kBusiness = QStringLiteral("74747474-7474-4747-8747-747474747474");
const QDate kStart(2024, 1, 1);

QString bankId(int i)
{
    return QStringLiteral("bank-%1").arg(i);
}

void fill(SqliteConnection& c)
{
    // The fixed seed gives every run the same book. Adding or removing a draw in the loop below
    // shifts the entries that follow it.
    QRandomGenerator rng(74);
    SqliteTransaction tx(c);
    // Accounts 0 and 1 are both named "Bank 0", so a name alone cannot tell them apart; only the
    // id can.
    for (int i = 0; i < kBanks; ++i)
        c.run("INSERT INTO bank_accounts (id, business_id, bank_name, bank_code, cached_balance) VALUES (?, ?, ?, 'B', ?)",
              {bankId(i), kBusiness, i == 1 ? QStringLiteral("Bank 0") : QStringLiteral("Bank %1").arg(i), double(1000 * i)});
    const char* tillCategories[] = {"Sales", "Expense", "Purchase", "Salary", "Rent", "Transport", "Utilities", "Other"};
    for (int i = 0; i < kEntries; ++i) {
        // Spreads the entries evenly over days 0 to 1094, about 183 a day. The product is an int:
        // it peaks near 219 million here, but would overflow past about 1.96 million entries.
        const QDate day = kStart.addDays(i * 1095 / kEntries);
        const int kind = int(rng.bounded(100));
        QVariant partyType, partyId, category = QString::fromLatin1(tillCategories[rng.bounded(8)]);
        // Of 100 equally likely kinds, 0-9 name an account by id, 10-11 only through the category
        // text, 12-51 belong to a customer, and 52-99 keep just their till category with no party.
        if (kind < 10) {
            partyType = QStringLiteral("bank");
            partyId = bankId(int(rng.bounded(kBanks)));
        } else if (kind < 12) {
            category = QStringLiteral("Bank \u2014 Bank %1").arg(rng.bounded(kBanks));
        } else if (kind < 52) {
            partyType = QStringLiteral("customer");
            partyId = QStringLiteral("c-%1").arg(rng.bounded(kParties));
        }
        // Two draws in three are cash in, and amounts run from 0.50 to 20,000.49. Times start at
        // 09:00 and add at most 29,999 seconds, ending by 17:19:59, so created_at stays on the
        // entry's own date.
        c.run("INSERT INTO cash_entries (id, business_id, direction, amount, category, party_type, party_id, description, entry_date, created_at) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {QStringLiteral("k-%1").arg(i), kBusiness, rng.bounded(3) ? "cash_in" : "cash_out", double(50 + rng.bounded(2000000)) / 100, category,
               partyType, partyId, QStringLiteral("Entry %1").arg(i), day.toString(Qt::ISODate),
               QDateTime(day, QTime(9, 0)).addSecs(i % 30000).toString(Qt::ISODateWithMs)});
    }
    tx.commit();
    // Gathers table statistics once the rows are in, so SQLite plans the timed reads from the real
    // sizes.
    c.exec("ANALYZE");
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    test::installFakePlugins();

    QTemporaryDir home;
    AppContext device(home.path());
    OfflineDatabase& database = device.service<OfflineDatabase>();
    QCoro::waitFor(database.database());
    SqliteConnection& c = database.connection();
    fill(c);
    std::printf("bank_balances_bench: %d cash-book entries, %d bank accounts, %d customers\n", kEntries, kBanks, kParties);

    bank_rows::Book book;
    bank_rows::StatementPage page;
    qint64 directions = 0;
    // Sums whole hundredths; ROUND comes before the cast because 1.15 * 100 falls just under 115
    // and would be cut to 114. Without coalesce, a null status would make the comparison null and
    // drop the row.
    const QByteArray onePass = "SELECT direction, sum(CAST(ROUND(amount * 100) AS INTEGER)) FROM cash_entries WHERE business_id = ? AND "
                               "coalesce(_sync_status, '') <> 'pending_delete' GROUP BY direction";
    // The three reads take turns within each round, so a machine that slows midway weighs on the
    // yardstick as well.
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        r.time("pass", [&] { directions = c.eachRow(onePass, {kBusiness}, [](const SqliteCells&) {}); });
        r.time("balances", [&] { book = bank_rows::figures(c, kBusiness); });
        r.time("statement", [&] { page = bank_rows::statement(c, kBusiness, bankId(5), {.limit = 100}); });
    });
    Money counted;
    qint64 entries = 0;
    for (const bank_rows::Figures& f : book.byAccount) {
        counted += f.cashIn;
        entries += f.entries;
    }
    // About 20,000 entries name an account by id, so the floor of 10,000 leaves room for chance
    // yet catches a read that missed them. An account gets some 400 of those, enough to fill a
    // page of 100, and the yardstick must return two groups, one per direction.
    if (book.byAccount.size() != kBanks || entries < kEntries / 20 || counted.isZero() || page.lines.size() != 100 || directions != 2) {
        std::printf("FAILED: %lld accounts, %lld of their entries, %lld statement lines read; no figures\n", qlonglong(book.byAccount.size()),
                    qlonglong(entries), qlonglong(page.lines.size()));
        return 1;
    }
    const Spread pass = rounds.spread("pass");
    const Spread balances = rounds.spread("balances");
    std::printf("  (%lld entries belong to the accounts; a statement of %lld lines)\n", qlonglong(entries), qlonglong(page.matching));
    printGoalFigure("one pass over the rows, summed by direction", pass, "(the yardstick)");
    printGoalFigure("balances and money in of all 50 accounts", balances, "<= 1.5x the pass");
    // Divides median by median: 30 ms against a 20 ms pass prints 1.50x.
    std::printf("  balances vs one pass: %.2fx (goal <= 1.5x)\n", balances.median / pass.median);
    printGoalFigure("first page of one account's statement with its running balance", rounds.spread("statement"), "< 100 ms");
    return 0;
}
