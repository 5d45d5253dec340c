// The banks' SQL over the stored cash book against the in-memory rule on a random seeded book:
// every account's balance and money in, and statements with their running balance through search,
// dates, sorts and pages. The book holds what the rule must tell apart: rows naming an account by
// id, rows naming one only by category, two accounts of one name, rows of customers, till rows,
// deleted rows, and rows of a direction the books do not know.
#include "features/banks/data/bank_rows.h"
#include "features/banks/models/bank_amount_text.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tv {
namespace {

using bank_rows::StatementQuery;
using bank_rows::StatementSort;

// Holds one cash book twice. addBank and addRow write each account and row to the SQLite tables
// and also keep them as models in banks and book. bank_rows reads the tables, BankLedger reads the
// models, and the tests demand the same balances, money in and statement lines from both. A row
// put in without these helpers would exist on one side only and make the comparison fail.
class BankRowsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
        // The rows written and the queries asked are keyed by this id. A fatal failure here keeps
        // the test body from running.
        ASSERT_FALSE(business.isEmpty());
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }

    // The opening amount goes to both sides: cached_balance in the table, cachedBalance in the
    // model that BankLedger::openingOf is given.
    void addBank(const QString& id, const QString& name, Money opening)
    {
        db().run("INSERT INTO bank_accounts (id, business_id, bank_name, cached_balance) VALUES (?, ?, ?, ?)", {id, business, name, opening.toDouble()});
        BankAccountModel b;
        b.id = id;
        b.businessId = business;
        b.bankName = name;
        b.cachedBalance = opening;
        banks << b;
    }
    // The stored direction comes from the direction argument, not from e.direction, which lets a
    // test store a word that CashDirection cannot hold. A deleted row is still written, marked
    // pending_delete, so the SQL has to leave it out itself.
    void addRow(const CashEntryModel& e, const QString& direction, bool deleted = false)
    {
        // Missing optionals go as an empty QVariant, which keeps "no category" apart from an empty
        // text. The entry date is stored as a bare day, the creation time with its milliseconds.
        db().run("INSERT INTO cash_entries (id, business_id, direction, amount, category, party_type, party_id, description, entry_date, created_at, "
                 "_sync_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {e.id, business, direction, e.amount.toDouble(), e.category ? QVariant(*e.category) : QVariant(), e.partyType ? QVariant(*e.partyType) : QVariant(),
                  e.partyId ? QVariant(*e.partyId) : QVariant(), e.description ? QVariant(*e.description) : QVariant(),
                  e.entryDate.date().toString(Qt::ISODate), e.createdAt.toString(Qt::ISODateWithMs), deleted ? "pending_delete" : "synced"});
        // Deleted rows and rows of an unknown direction stay out of the in-memory book, so the two
        // sides agree only if the SQL skips them too.
        if (!deleted && (direction == u"cash_in" || direction == u"cash_out"))
            book << e;
    }

    // The statement as the in-memory rule and the query's own words make it.
    QList<BankStatementLine> expected(const QString& id, const StatementQuery& q) const
    {
        // Running balances are worked out over the whole account before anything is filtered, so a
        // kept line still counts the hidden lines that came before it.
        QList<BankStatementLine> lines = BankLedger::statement(BankLedger::openingOf(id, banks), BankLedger::entriesOf(id, banks, book));
        QList<BankStatementLine> kept;
        for (const BankStatementLine& l : lines) {
            const CashEntryModel& e = l.entry;
            // The category is searched only when there is no description: a row described "fee"
            // with category "Sales" is not found by "sales".
            const QString text = e.description.value_or(e.category.value_or(QString())).toLower();
            // A line goes only when both its text and its amount miss. The amount is matched in
            // its search form, so "150" finds 1500 rupees, written "1500.0".
            if (!q.search.isEmpty() && !text.contains(q.search.toLower()) && !bankSearchAmount(e.amount).contains(q.search))
                continue;
            // Both bounds are inclusive and compare days, so from and to on one day keep that
            // day's rows, and a from later than to keeps none.
            if (q.from && e.entryDate.date() < *q.from)
                continue;
            if (q.to && e.entryDate.date() > *q.to)
                continue;
            kept << l;
        }
        // The sort is stable, so lines of equal amount stay in the statement's own order, newest
        // first, for highest and lowest alike. The many rows of 1500 rupees make the SQL prove the
        // same tie order.
        const auto byAmount = [&](bool highest) {
            std::stable_sort(kept.begin(), kept.end(), [highest](const BankStatementLine& a, const BankStatementLine& b) {
                return highest ? a.entry.amount > b.entry.amount : a.entry.amount < b.entry.amount;
            });
        };
        // BankLedger::statement gives the newest line first, so the oldest sort is a plain
        // reversal and the default sort needs no branch.
        if (q.sort == StatementSort::oldest)
            std::reverse(kept.begin(), kept.end());
        else if (q.sort == StatementSort::highest)
            byAmount(true);
        else if (q.sort == StatementSort::lowest)
            byAmount(false);
        // Paging comes last, after filter and sort. A negative limit means the whole statement,
        // and the offset is then ignored; limit 10 with offset 5 keeps positions 5 to 14, or fewer
        // near the end.
        if (q.limit >= 0)
            kept = kept.mid(q.offset, q.limit);
        return kept;
    }

    QString business;
    QList<BankAccountModel> banks;
    // The rows the in-memory rule may see: those of a known direction that are not deleted.
    QList<CashEntryModel> book;
};

// Fills one book, checks every account's figures and the totals, then compares 45 statements: nine
// queries for each of five account ids.
TEST_F(BankRowsTest, SqlAgreesWithTheRuleOverARandomBook)
{
    // A fixed seed gives the same book on every run, so a failure can be repeated. An added or
    // removed pick changes the rows drawn after it.
    std::mt19937 random(7401);
    // Gives 0 to n - 1; n must be above zero. The remainder is taken unsigned, so it cannot come
    // out negative.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // 50 accounts; "Meezan" twice, so rows naming it by category are no one's.
    for (int i = 0; i < 50; ++i)
        addBank(QStringLiteral("bank-%1").arg(i, 2, 10, QLatin1Char('0')),
                i == 7 || i == 8 ? QStringLiteral("Meezan")
                : i == 13        ? QStringLiteral("Al_Habib 5%") // a name holding the characters a like pattern gives a meaning
                                 : QStringLiteral("Bank%1").arg(i),
                Money::fromPaisas(pick(100000)));
    // Capitals in "Deposit" and in the query "RENT" make the search prove that it ignores case.
    const QStringList notes{"rent bill", "salary", "Deposit", "transfer to shop", "fee"};
    qint64 unknownRows = 0;
    // One transaction spares a commit for each of the 3000 inserts. It is closed before the first
    // figures are read.
    db().exec("BEGIN");
    for (int i = 0; i < 3000; ++i) {
        CashEntryModel e;
        // Padding with zeros makes the ids sort as text in the order they were made: "e00042"
        // comes before "e00100".
        e.id = QStringLiteral("e%1").arg(i, 5, 10, QLatin1Char('0'));
        e.businessId = business;
        e.direction = pick(2) ? CashDirection::cashIn : CashDirection::cashOut;
        // Some amounts with paisas, some repeated, so sorts meet ties.
        e.amount = pick(4) == 0 ? Money::fromRupees(1500) : Money::fromPaisas(100 + pick(500000));
        // Sixty possible days, 1 January to 1 March, for 3000 rows: many rows share a day, and the
        // creation time drawn next helps tell them apart.
        e.entryDate = QDateTime(QDate(2026, 1, 1).addDays(pick(60)), QTime(0, 0));
        e.createdAt = e.entryDate.addSecs(pick(86400));
        // 0 to 49 are listed accounts; 50 and 51 stand for an account that is not listed, with the
        // name "Nobody" or the id "gone".
        const int bank = pick(52);
        const QString name = bank < 50 ? banks[bank].bankName : QStringLiteral("Nobody");
        // Of nine equal chances, two name an account by id, four only by category in different
        // spellings, one belongs to a customer, and two (7 and 8) are plain till rows.
        switch (pick(9)) {
        case 0:
        case 1: // Named by id, listed or not.
            e.partyType = QStringLiteral("bank");
            e.partyId = bank < 50 ? *banks[bank].id : QStringLiteral("gone");
            // "Sales" names no bank, so the id alone ties the row to its account.
            e.category = QStringLiteral("Sales");
            break;
        case 2: e.category = QStringLiteral("Bank \u2014 ") + name; break;
        case 3: e.category = QStringLiteral(" bank - ") + name.toUpper(); break;
        case 4: e.category = name; break;
        case 6: e.category = QStringLiteral("  ") + name.toLower() + QStringLiteral("  "); break;
        case 5: // A customer's row that happens to name a bank.
            e.partyType = QStringLiteral("customer");
            e.partyId = QStringLiteral("cust-1");
            e.category = name;
            break;
        default: e.category = QStringLiteral("Sales"); break;
        }
        if (pick(3) == 0)
            e.description = notes[pick(notes.size())];
        // Draw 0 turns a row tied by id to a listed account into an unknown direction, and draw 1
        // marks a row deleted. Other rows that draw 0 are stored as usual. Limiting the unknown
        // rows to listed ids means the expected count needs no help from the rule.
        const int kind = pick(40);
        if (kind == 0 && e.partyType == u"bank" && e.partyId != u"gone") {
            addRow(e, QStringLiteral("transfer"));
            ++unknownRows;
        } else {
            addRow(e, e.isCashIn() ? QStringLiteral("cash_in") : QStringLiteral("cash_out"), kind == 1);
        }
    }

    db().exec("COMMIT");
    const bank_rows::Book sql = bank_rows::figures(db(), business);
    const QHash<QString, Money> balances = BankLedger::balances(banks, book);
    ASSERT_EQ(sql.byAccount.size(), 50);
    for (const BankAccountModel& b : banks) {
        SCOPED_TRACE(b.id->toStdString());
        EXPECT_EQ(sql.byAccount.value(*b.id).balance, balances.value(*b.id));
        // Money in is added up here from the account's entries, apart from the opening balance and
        // money out.
        Money cashIn;
        for (const CashEntryModel& e : BankLedger::entriesOf(*b.id, banks, book))
            if (e.isCashIn())
                cashIn += e.amount;
        EXPECT_EQ(sql.byAccount.value(*b.id).cashIn, cashIn);
    }
    const BankNetBalance net = BankLedger::net(banks, book);
    EXPECT_EQ(sql.totalBalance(), net.totalBalance);
    EXPECT_EQ(sql.totalCashIn(), net.totalCashIn);
    EXPECT_EQ(sql.unknownDirection, unknownRows) << "skipped, and counted";
    // Without at least one such row the comparison above would pass with zero on both sides.
    EXPECT_GT(unknownRows, 0);

    // Fields not named keep their defaults. "150" can match amounts only, since no note or
    // category here contains it, and the last query has its dates reversed and must give nothing.
    const StatementQuery queries[] = {
        {},
        {.sort = StatementSort::oldest},
        {.sort = StatementSort::highest, .limit = 15},
        {.sort = StatementSort::lowest, .limit = 10, .offset = 5},
        {.search = QStringLiteral("RENT")},
        {.search = QStringLiteral("150")},
        {.from = QDate(2026, 1, 20), .to = QDate(2026, 1, 20)},
        {.from = QDate(2026, 2, 1), .limit = 7},
        {.from = QDate(2026, 2, 10), .to = QDate(2026, 1, 10)},
    };
    // The first and last accounts, one of the two named "Meezan", the one with "_" and "%" in its
    // name, and an id that rows carry but no account has.
    for (const char* id : {"bank-00", "bank-07", "bank-13", "bank-49", "gone"}) {
        for (const StatementQuery& q : queries) {
            SCOPED_TRACE(QStringLiteral("%1 search '%2' sort %3 limit %4").arg(QLatin1String(id), q.search).arg(int(q.sort)).arg(q.limit).toStdString());
            const bank_rows::StatementPage page = bank_rows::statement(db(), business, id, q);
            const QList<BankStatementLine> want = expected(id, q);
            // Fatal on a mismatch, because the loop below indexes both lists. Comparing ids by
            // position checks the order as well as the choice of rows.
            ASSERT_EQ(page.lines.size(), want.size());
            for (qsizetype i = 0; i < want.size(); ++i) {
                EXPECT_EQ(page.lines[i].entry.id, want[i].entry.id) << i;
                EXPECT_EQ(page.lines[i].runningBalance, want[i].runningBalance) << i;
            }
            EXPECT_EQ(page.balance, BankLedger::balance(BankLedger::openingOf(id, banks), BankLedger::entriesOf(id, banks, book)))
                << "the balance is the whole account's, whatever the filter";
        }
    }
    // Two accounts of one name: rows naming it only by category belong to neither.
    EXPECT_EQ(bank_rows::statement(db(), business, "bank-07", {}).lines.size(), BankLedger::entriesOf("bank-07", banks, book).size());
    // A line taken in by the shared name alone would carry no bank id and fail here.
    for (const BankStatementLine& l : bank_rows::statement(db(), business, "bank-07", {}).lines)
        EXPECT_EQ(l.entry.partyId, std::optional<QString>("bank-07"));
}

// Figures worked out by hand: 1000 opening + 500 in - 200.50 out = 1299.50 rupees, or 129950
// paisas.
TEST_F(BankRowsTest, AStatementCountsWhatItShowsAndItsDates)
{
    addBank("hbl", "HBL", Money::fromRupees(1000));
    const auto row = [&](const char* id, bool in, qint64 paisas, QDate day) {
        CashEntryModel e;
        e.id = id;
        e.businessId = business;
        e.direction = in ? CashDirection::cashIn : CashDirection::cashOut;
        e.amount = Money::fromPaisas(paisas);
        e.partyType = QStringLiteral("bank");
        e.partyId = QStringLiteral("hbl");
        e.entryDate = QDateTime(day, QTime(0, 0));
        e.createdAt = e.entryDate;
        addRow(e, in ? "cash_in" : "cash_out");
    };
    row("in", true, 50000, QDate(2026, 3, 1));
    row("out", false, 20050, QDate(2026, 3, 5));
    // A page of one shows only the newer row, yet its running balance includes the older one left
    // off the page.
    const bank_rows::StatementPage page = bank_rows::statement(db(), business, "hbl", {.limit = 1});
    ASSERT_EQ(page.lines.size(), 1);
    EXPECT_EQ(page.lines[0].entry.id, "out");
    EXPECT_EQ(page.lines[0].runningBalance, Money::fromPaisas(129950));
    EXPECT_EQ(page.matching, 2) << "all pages together";
    EXPECT_EQ(page.balance, Money::fromPaisas(129950));
    // The dates span all matching rows, not just the page: 1 March belongs to the row that is not
    // shown.
    EXPECT_EQ(page.firstDate->date(), QDate(2026, 3, 1));
    EXPECT_EQ(page.lastDate->date(), QDate(2026, 3, 5));
    // A search that matches nothing leaves no lines and no dates, but the balance stays the
    // account's.
    const bank_rows::StatementPage none = bank_rows::statement(db(), business, "hbl", {.search = QStringLiteral("nothing")});
    EXPECT_TRUE(none.lines.isEmpty());
    EXPECT_EQ(none.balance, Money::fromPaisas(129950));
    EXPECT_FALSE(none.firstDate);
}

TEST(BankAmountTextTest, WritesAmountsExactly)
{
    // The two forms differ. The shown one groups thousands, drops the sign, and writes either no
    // paisas or two digits; the searched one keeps the sign, has no commas, and ends in at least
    // one decimal: 123450 paisas is "1,234.50" shown and "1234.5" searched.
    struct Case {
        qint64 paisas;
        const char* shown;
        const char* searched;
    };
    const Case cases[] = {{150000, "1,500", "1500.0"}, {123450, "1,234.50", "1234.5"}, {1205, "12.05", "12.05"},
                          {0, "0", "0.0"},             {-250000, "2,500", "-2500.0"}, {123456789, "1,234,567.89", "1234567.89"}};
    for (const Case& c : cases) {
        EXPECT_EQ(bankAmountText(Money::fromPaisas(c.paisas)), QLatin1String(c.shown));
        EXPECT_EQ(bankSearchAmount(Money::fromPaisas(c.paisas)), QLatin1String(c.searched));
    }
    // The currency text goes in front with a space, and a negative amount loses its sign here too.
    EXPECT_EQ(bankMoneyText(QStringLiteral("Rs."), Money::fromPaisas(-250000)), "Rs. 2,500");
}

} // namespace
} // namespace tv
