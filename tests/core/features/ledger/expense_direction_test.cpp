// An expense-book "cash in" is money in wherever the books count expense entries: the combined
// list's entry, the all-entries list's kept decisions and figures, and a tagged party's group sum;
// a file that kept such an entry as money out is put right by its next settling.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/expenses/models/expense_entry_model.h"
#include "features/ledger/data/entry_links.h"
#include "features/ledger/data/expense_direction_notes.h"
#include "features/ledger/data/ledger_group_sums.h"
#include "features/ledger/services/movement_entries.h"
#include "features/parties/services/linked_party_resolver.h"
#include "support/book_balances.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QtCore/QJsonObject>

namespace tv::expense_direction_test {
namespace {

using test::rs;

ExpenseEntryModel expense(const QString& id, std::optional<QString> description, std::optional<QString> category, qint64 rupees,
                          const QString& business = QStringLiteral("b1"))
{
    ExpenseEntryModel x;
    x.id = id;
    x.businessId = business;
    x.expenseAccountId = "rent";
    x.amount = rs(rupees);
    x.description = std::move(description);
    x.category = std::move(category);
    x.expenseDate = QDateTime(QDate(2026, 3, 15), QTime(9, 0));
    x.createdAt = x.expenseDate;
    return x;
}

TEST(ExpenseDirectionTest, TheCombinedEntryReadsTheDirectionTagInAnyCase)
{
    struct Row {
        const char* what;
        std::optional<QString> description, category;
        bool in;
    };
    for (const Row& r : {Row{"cash in tag", "Change back [Type:cash_in]", {}, true}, Row{"tag in capitals", "[TYPE:CASH_IN]", {}, true},
                         Row{"cash out tag", "Petrol [Type:cash_out]", {}, false}, Row{"no tag, a category that brings money", "", "Loan", true},
                         Row{"no tag, no category", "Tea", {}, false}}) {
        SCOPED_TRACE(r.what);
        const TransactionModel t = movement_entries::fromExpense(expense("x", r.description, r.category, 50));
        EXPECT_EQ(t.subType, r.in ? TransactionSubType::paymentReceived : TransactionSubType::paymentGiven);
        EXPECT_EQ(t.type, r.in ? TransactionType::income : TransactionType::expense);
        EXPECT_EQ(t.amount, rs(50));
    }
}

class ExpenseDirectionBooksTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        business = test::activeBusiness();
        db().run("INSERT INTO customers (id, business_id, name, phone_number, created_at) VALUES ('c1', ?, 'Ali', '', '2026-01-05T09:00:00.000Z')",
                 {business});
        add(expense("in", "Change back [TYPE:CASH_IN]", {}, 300, business));
        add(expense("out", "Petrol [Type:cash_out]", {}, 200, business));
        add(expense("ali-in", "Paid back [Party:customer:c1:Ali] [Type:cash_in]", {}, 70, business));
        add(expense("ali-out", "Lent [Party:customer:c1:Ali] [Type:cash_out]", {}, 100, business));
    }
    SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    void add(const ExpenseEntryModel& x)
    {
        QVariantMap row = x.toJson().toVariantMap();
        QStringList marks(row.size(), QStringLiteral("?"));
        db().run(("INSERT INTO expense_entries (" + row.keys().join(", ") + ") VALUES (" + marks.join(", ") + ")").toUtf8(), row.values());
    }
    static entry_links::Rule rule()
    {
        return {[](auto customers, auto suppliers, auto banks) -> AllEntriesLedger::LinkOf {
                    return [=](const TransactionModel& t) { return LinkedPartyResolver::forTransaction(t, banks, customers, suppliers); };
                },
                &LinkedPartyResolver::lookedUpBy};
    }
    bool got(const QString& id) { return db().scalar("SELECT got FROM _entry_links WHERE business_id = ? AND id = ?", {business, id}).toBool(); }
    // Ali's balance from the expenses' group sums: what the tagged entries add to it.
    qint64 aliGroupPaisas()
    {
        qint64 sum = 0;
        for (const ledger_group_sums::Group& g : ledger_group_sums::read(db(), business, {}).groups)
            if (g.part == ledger_group_sums::Part::expense && g.tag)
                sum += g.paisas;
        return sum;
    }

    QString business;
};

TEST_F(ExpenseDirectionBooksTest, MoneyTakenInCountsAsGotInTheListAndAgainstThePartysBalance)
{
    ASSERT_TRUE(entry_links::settle(db(), business, rule()));
    EXPECT_TRUE(got("in"));
    EXPECT_FALSE(got("out"));
    EXPECT_TRUE(got("ali-in"));
    EXPECT_FALSE(got("ali-out"));
    const entry_links::Figures f = entry_links::figures(db(), business, {});
    EXPECT_EQ(f.got, rs(300 + 70));
    EXPECT_EQ(f.gave, rs(200 + 100));
    // Given to Ali raises his balance, taken back from him lowers it.
    EXPECT_EQ(aliGroupPaisas(), (100 - 70) * 100);
}

TEST_F(ExpenseDirectionBooksTest, AFileKeptWithMoneyInAsMoneyOutIsPutRightByItsNextSettling)
{
    ASSERT_TRUE(entry_links::settle(db(), business, rule()));
    ASSERT_EQ(aliGroupPaisas(), (100 - 70) * 100);
    // As an older build kept them: every expense money given, its figures summed from that.
    db().run("UPDATE _entry_links SET got = 0 WHERE business_id = ? AND id IN ('in', 'ali-in')", {business});
    db().run("DELETE FROM _entry_links_totals WHERE business_id = ?", {business});
    db().run("UPDATE _ledger_parts SET paisas = abs(paisas) WHERE business_id = ? AND part = 2", {business});
    db().run("UPDATE _ledger_groups SET paisas = (SELECT sum(p.paisas) FROM _ledger_parts p WHERE p.group_id = _ledger_groups.group_id) "
             "WHERE business_id = ? AND part = 2",
             {business});
    ASSERT_EQ(aliGroupPaisas(), (100 + 70) * 100);
    ASSERT_EQ(entry_links::figures(db(), business, {}).got, rs(0));
    expense_direction_notes::forgetRun();

    ASSERT_TRUE(entry_links::settle(db(), business, rule()));
    EXPECT_TRUE(got("in"));
    EXPECT_TRUE(got("ali-in"));
    const entry_links::Figures f = entry_links::figures(db(), business, {});
    EXPECT_EQ(f.got, rs(300 + 70));
    EXPECT_EQ(f.gave, rs(200 + 100));
    EXPECT_EQ(aliGroupPaisas(), (100 - 70) * 100);
    // Put right once: nothing is due again.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _entry_links_changed WHERE business_id = ?", {business}).toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _ledger_changed WHERE business_id = ?", {business}).toInt(), 0);
}

} // namespace
} // namespace tv::expense_direction_test
