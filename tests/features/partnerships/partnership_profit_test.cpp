// A period's profit: the automatic proposal from the approved vouchers and the expense book, and
// the save: the reserve held within 0-100, the row and its audit row together, and a period that
// shares a day with one already distributed refused.
#include "core/services/preferences.h"
#include "partnership_book_fixture.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::rs;

// Fills the voucher and expense tables with plain SQL, then asks the repository for an automatic
// proposal or saves a hand-built calculation and reads the stored rows back. The proposal tests
// run from voucher() and expense() through proposed(); the save tests run from manual() through
// saveProfitCalculation() to the calculation and audit tables. distributed() plants a finished
// period without going through the save, so the overlap tests start from a known book. Rows share
// the counter m_rows for their ids, and proposals cover 1 to 14 December 2026.
class PartnershipProfitTest : public test::PartnershipBookTest {
public:
    // The amount is in rupees. The defaults describe a voucher that counts, approved and synced,
    // so a case passes a status or sync value only when it wants the row left out.
    void voucher(const QString& type, double amount, const QString& date, const QString& status = "approved",
                 const QString& sync = "synced")
    {
        db().run("INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, status, total_amount, _sync_status) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {QString("V%1").arg(++m_rows), business, QString("JV-%1").arg(m_rows), type, date, status, amount, sync});
    }
    void expense(double amount, const QString& date)
    {
        db().run("INSERT INTO expenses (id, business_id, amount, expense_date) VALUES (?, ?, ?, ?)",
                 {QString("E%1").arg(++m_rows), business, amount, date});
    }
    // The period ends at 18:00 on the 14th on purpose: a voucher of 23:59:59 that day counts only
    // if the repository widens the end to the whole day. The check is an EXPECT because a gtest
    // ASSERT cannot be used in a function that returns a value; on failure an empty model is
    // returned and the caller's comparisons go on.
    ProfitCalculationModel proposed()
    {
        const auto answer = test::run(repo().calculateProfitAutomatic(business, "PSHIP_1", QDateTime(QDate(2026, 12, 1), QTime(0, 0)),
                                                                      QDateTime(QDate(2026, 12, 14), QTime(18, 0))));
        EXPECT_TRUE(answer.ok()) << answer.error.toStdString();
        return answer.value.value_or(ProfitCalculationModel{});
    }
    // Only the revenue and the reserve percentage are given. The costs keep the model's defaults,
    // so the net profit equals the revenue unless the caller sets costs afterwards.
    ProfitCalculationModel manual(const QString& id, QDate start, QDate end, Money revenue, double retained)
    {
        ProfitCalculationModel c;
        c.id = id;
        c.partnershipId = "PSHIP_1";
        c.businessId = business;
        c.periodTitle = "December";
        c.startDate = start.startOfDay();
        c.endDate = QDateTime(end, QTime(18, 0));
        c.calculationType = "manual";
        c.revenue = revenue;
        c.retainedProfitPercent = retained;
        c.status = "approved";
        c.createdAt = QDateTime::currentDateTime();
        return c;
    }
    // Inserts the row directly, so no audit row is written and no overlap is checked. The title
    // "Shared out" differs from the "December" of manual(), which lets a test tell whose period an
    // error message names.
    void distributed(const QString& id, const QString& partnership, QDate start, QDate end)
    {
        ProfitCalculationModel c = manual(id, start, end, Money::fromRupees(1000), 0);
        c.partnershipId = partnership;
        c.status = "distributed";
        c.periodTitle = "Shared out";
        // A QVariantMap is sorted by key, and keys() and values() come in that same order, so each
        // column name meets its own value in the INSERT below.
        const QVariantMap row = c.toMap();
        QStringList marks;
        for (qsizetype i = 0; i < row.size(); ++i)
            marks << "?";
        db().run("INSERT INTO partnership_profit_calculations (" + row.keys().join(',').toUtf8() + ") VALUES (" + marks.join(',').toUtf8() + ")",
                 row.values());
    }
    int rowsOf(const QString& id)
    {
        return db().scalar("SELECT count(*) FROM partnership_profit_calculations WHERE id = ?", {id}).toInt();
    }

};

TEST_F(PartnershipProfitTest, TheAutomaticProposalTakesTheApprovedVouchersAndFallsBackOnTheExpenseBook)
{
    struct Case {
        const char* what;
        // Each case gets the fixture itself and fills the book through it. The helpers are public
        // because a lambda in a test body, which belongs to a derived class, could not reach
        // protected members through a reference to the base.
        std::function<void(PartnershipProfitTest&)> books;
        Money revenue;
        Money cogs;
        Money operating;
    };
    const Case cases[] = {
        {"an empty period", [](auto&) {}, Money(), Money(), Money()},
        {"returns above sales give no revenue",
         [](auto& t) {
             // 100,000 less 120,000 would be -20,000; the expected revenue is zero, not the
             // negative.
             t.voucher("sales", 100000, "2026-12-03T10:00:00.000");
             t.voucher("salesReturn", 120000, "2026-12-04T10:00:00.000");
         },
         Money(), Money(), Money()},
        {"purchases less their returns plus stock adjustments",
         [](auto& t) {
             // 50,000 - 5,000 + 2,000 = 47,000: returns lower the cost of goods and the adjustment
             // raises it.
             t.voucher("purchase", 50000, "2026-12-02");
             t.voucher("purchaseReturn", 5000, "2026-12-02");
             t.voucher("stockAdjustment", 2000, "2026-12-02");
         },
         Money(), rs(47000), Money()},
        {"expense vouchers win over the expense book",
         [](auto& t) {
             // The two sources are alternatives and are not added: a sum would give 18,000, and
             // 8,000 shows that only the voucher was taken.
             t.voucher("expense", 8000, "2026-12-05");
             t.expense(10000, "2026-12-05T09:00:00.000");
         },
         Money(), Money(), rs(8000)},
        {"without an expense voucher the expense book counts",
         [](auto& t) {
             // The second expense is dated after the 14th, so the fallback has to keep to the
             // period too: 10,000 and not 10,500.
             t.expense(10000, "2026-12-05T09:00:00.000");
             t.expense(500, "2026-12-20T09:00:00.000");
         },
         Money(), Money(), rs(10000)},
        {"the last day counts at any hour, the next day does not",
         [](auto& t) {
             // The three amounts differ, so a wrong total tells which edge slipped: 1,200 would
             // mean the 15th was let in, 1,400 the 30th of November.
             t.voucher("sales", 500, "2026-12-14T23:59:59.000");
             t.voucher("sales", 700, "2026-12-15T00:00:00.000");
             t.voucher("sales", 900, "2026-11-30T23:59:59.000");
         },
         rs(500), Money(), Money()},
        {"types in another letter case count",
         [](auto& t) {
             t.voucher("SALES", 300, "2026-12-01");
             t.voucher("PAYROLL", 40, "2026-12-01");
         },
         rs(300), Money(), rs(40)},
        {"income is revenue; receipts, journals and notes are not",
         [](auto& t) {
             t.voucher("income", 250, "2026-12-06");
             t.voucher("receipt", 9999, "2026-12-06");
             t.voucher("journal", 9999, "2026-12-06");
             t.voucher("creditNote", 9999, "2026-12-06");
         },
         rs(250), Money(), Money()},
        {"drafts, cancelled and deleted vouchers do not count",
         [](auto& t) {
             // Each amount doubles the one before, so any wrong total names the rows that leaked
             // in: 1,200 would be 800 plus the 400. That 400 is approved, so its sync status alone
             // has to keep it out.
             t.voucher("sales", 100, "2026-12-06", "draft");
             t.voucher("sales", 200, "2026-12-06", "cancelled");
             t.voucher("sales", 400, "2026-12-06", "approved", "pending_delete");
             t.voucher("sales", 800, "2026-12-06");
         },
         rs(800), Money(), Money()},
        {"paisas add up exactly",
         [](auto& t) {
             // Three times 0.1 as doubles gives slightly more than 0.3, so the total is compared
             // as exactly 30 paisas.
             for (int i = 0; i < 3; ++i)
                 t.voucher("sales", 0.1, "2026-12-07");
         },
         Money::fromPaisas(30), Money(), Money()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both books are emptied before each case, otherwise the vouchers of an earlier case would
        // add to the next total.
        db().run("DELETE FROM vouchers");
        db().run("DELETE FROM expenses");
        c.books(*this);
        const ProfitCalculationModel p = proposed();
        EXPECT_EQ(p.revenue, c.revenue);
        EXPECT_EQ(p.cogs, c.cogs);
        EXPECT_EQ(p.operatingExpenses, c.operating);
        EXPECT_EQ(p.periodTitle, "Profit & Loss (1/12 - 14/12)");
        EXPECT_EQ(p.status, "draft");
        EXPECT_EQ(p.calculationType, "automatic");
        // The proposal already carries an id although nothing has been written; the row appears
        // only when a calculation is saved.
        EXPECT_TRUE(p.id.startsWith("CALC_"));
        EXPECT_EQ(rowsOf(p.id), 0) << "a proposal is not stored";
    }
}

TEST_F(PartnershipProfitTest, ASavedCalculationHoldsItsReserveWithinZeroAndAHundred)
{
    struct Case {
        const char* what;
        Money revenue;
        // The percentage handed to the save, against the one expected in the table after it has
        // been held within 0 and 100.
        double retained;
        double stored;
        Money retainedAmount;
        Money distributable;
    };
    // The reserve is a share of the net profit and the rest is distributable: 10% of 50,000 keeps
    // 5,000 and leaves 45,000. A loss of 5,000 keeps its 10% on the row, but both amounts are
    // zero. 150% is stored as 100, so the whole 100 is kept and nothing is left.
    const Case cases[] = {
        {"a loss keeps no reserve", -Money::fromRupees(5000), 10, 10, Money(), Money()},
        {"a tenth of 50,000", Money::fromRupees(50000), 10, 10, rs(5000), rs(45000)},
        {"a negative reserve is none", Money::fromRupees(100), -10, 0, Money(), rs(100)},
        {"above a hundred keeps it all", Money::fromRupees(100), 150, 100, rs(100), Money()},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = QString("CALC_%1").arg(++n);
        // Case n takes day n of December as its whole period, so no two cases share a day.
        ASSERT_TRUE(test::run(repo().saveProfitCalculation(manual(id, QDate(2026, 12, n), QDate(2026, 12, n), c.revenue, c.retained))).ok());
        const QVariantMap row = db().query("SELECT * FROM partnership_profit_calculations WHERE id = ?", {id}).value(0);
        EXPECT_EQ(row.value("retained_profit_percent").toDouble(), c.stored);
        EXPECT_EQ(Money::fromDouble(row.value("retained_profit_amount").toDouble()), c.retainedAmount);
        EXPECT_EQ(Money::fromDouble(row.value("distributable_profit").toDouble()), c.distributable);
    }
}

// The calculation row is replaced under its id while the audit log grows, so two saves leave one
// calculation and two audit rows.
TEST_F(PartnershipProfitTest, ASaveWritesItsAuditRowAndASecondSaveReplacesTheRow)
{
    ProfitCalculationModel c = manual("CALC_twice", QDate(2026, 12, 1), QDate(2026, 12, 14), Money::fromRupees(1000), 10);
    // The costs add up to 600. The first save nets 1,000 - 600 = 400 and keeps 10%, 40, leaving
    // 360 to distribute; the second nets 2,000 - 600 = 1,400, keeps 140 and leaves 1,260. These
    // are the figures the audit texts must show.
    c.cogs = Money::fromRupees(400);
    c.operatingExpenses = Money::fromRupees(100);
    c.otherExpenses = Money::fromRupees(50);
    c.taxes = Money::fromRupees(50);
    ASSERT_TRUE(test::run(repo().saveProfitCalculation(c)).ok());
    c.revenue = Money::fromRupees(2000);
    ASSERT_TRUE(test::run(repo().saveProfitCalculation(c)).ok());
    EXPECT_EQ(rowsOf("CALC_twice"), 1);
    EXPECT_EQ(db().scalar("SELECT revenue FROM partnership_profit_calculations WHERE id = 'CALC_twice'").toDouble(), 2000.0);
    const QStringList details = [&] {
        QStringList out;
        for (const QVariantMap& r : db().query("SELECT details FROM partnership_audit_logs WHERE action = 'CALCULATE_PROFIT' "
                                               "AND entity_id = 'CALC_twice' AND entity_type = 'ProfitCalculation' ORDER BY created_at"))
            out << r.value("details").toString();
        return out;
    }();
    EXPECT_EQ(details, (QStringList{"Recorded manual profit calculation for \"December\". Net: PKR 400.00, Distributable: PKR 360.00",
                                    "Recorded manual profit calculation for \"December\". Net: PKR 1400.00, Distributable: PKR 1260.00"}));
}

TEST_F(PartnershipProfitTest, APeriodSharingADayWithOneAlreadyDistributedIsRefused)
{
    distributed("CALC_done", "PSHIP_1", QDate(2026, 12, 1), QDate(2026, 12, 14));
    // This period has the same days as the case "the day after", which must still be accepted: a
    // distributed period blocks only its own partnership.
    distributed("CALC_elsewhere", "PSHIP_2", QDate(2026, 12, 15), QDate(2026, 12, 31));
    struct Case {
        const char* what;
        QDate start;
        QDate end;
        bool refused;
    };
    // Both ends of the distributed period belong to it, so sharing just the 1st or just the 14th
    // is enough for a refusal, while ending on 30 November or starting on the 15th is not.
    const Case cases[] = {
        {"the last distributed day", QDate(2026, 12, 14), QDate(2026, 12, 20), true},
        {"the first distributed day", QDate(2026, 11, 20), QDate(2026, 12, 1), true},
        {"inside it", QDate(2026, 12, 5), QDate(2026, 12, 6), true},
        {"the day after", QDate(2026, 12, 15), QDate(2026, 12, 31), false},
        {"the day before", QDate(2026, 11, 1), QDate(2026, 11, 30), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = QString("CALC_new_%1").arg(++n);
        // Counted afresh for each case because accepted saves add audit rows. A refusal must leave
        // this number and the calculation table unchanged, an acceptance adds one to each.
        const int audits = db().scalar("SELECT count(*) FROM partnership_audit_logs").toInt();
        const PartnershipWrite done = test::run(repo().saveProfitCalculation(manual(id, c.start, c.end, Money::fromRupees(500), 0)));
        EXPECT_EQ(done.ok(), !c.refused) << done.error.toStdString();
        EXPECT_EQ(rowsOf(id), c.refused ? 0 : 1);
        EXPECT_EQ(db().scalar("SELECT count(*) FROM partnership_audit_logs").toInt(), audits + (c.refused ? 0 : 1));
        if (c.refused)
            EXPECT_TRUE(done.error.contains("Shared out")) << "the refusal names the distributed period: " << done.error.toStdString();
    }
}

// With the lock on, a distributed calculation cannot be replaced even under its own id and dates.
// With the lock off its figures change, but not its status.
TEST_F(PartnershipProfitTest, ADistributedCalculationIsSavedOverOnlyInAnUnlockedPeriodAndStaysDistributed)
{
    distributed("CALC_done", "PSHIP_1", QDate(2026, 12, 1), QDate(2026, 12, 14));
    // manual() sets the status to "approved", so the last check proves that the save keeps the
    // stored "distributed" and does not take the status it is handed.
    ProfitCalculationModel again = manual("CALC_done", QDate(2026, 12, 1), QDate(2026, 12, 14), Money::fromRupees(9000), 0);
    const PartnershipWrite locked = test::run(repo().saveProfitCalculation(again));
    EXPECT_FALSE(locked.ok()) << "the lock is on until it is switched off";
    EXPECT_TRUE(locked.error.contains("Shared out")) << locked.error.toStdString();
    // The 1,000 is what distributed() wrote, so the refused save left the row as it was.
    EXPECT_EQ(db().scalar("SELECT revenue FROM partnership_profit_calculations WHERE id = 'CALC_done'").toDouble(), 1000.0);

    Preferences::instance().setValue("partnership_period_locked", false);
    ASSERT_TRUE(test::run(repo().saveProfitCalculation(again)).ok());
    EXPECT_EQ(db().scalar("SELECT revenue FROM partnership_profit_calculations WHERE id = 'CALC_done'").toDouble(), 9000.0);
    EXPECT_EQ(db().scalar("SELECT status FROM partnership_profit_calculations WHERE id = 'CALC_done'").toString(), "distributed")
        << "its distribution rows are still there";
}

} // namespace
} // namespace tv
