// The plan's arithmetic: due dates, the shares of the financed amount, and payments spread over
// the schedule until the plan is exactly complete.
#include "features/installments/services/installment_schedule.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tv {
namespace {

using test::rs;
namespace is = installment_schedule;

QDateTime local(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

Money paisas(qint64 p)
{
    return Money::fromPaisas(p);
}

TEST(InstallmentScheduleTest, DueDatesByFrequencyStartDayAndNumber)
{
    struct Case {
        const char* frequency;
        QDateTime start;
        int number;
        QDateTime due;
    };
    // Monthly dates are midnight; the day-based rhythms keep the start's time of day.
    const Case cases[] = {
        {"monthly", local(2025, 1, 31, 14, 30), 1, local(2025, 2, 28)},
        {"monthly", local(2025, 1, 31, 14, 30), 2, local(2025, 3, 31)},
        {"monthly", local(2025, 1, 31, 14, 30), 3, local(2025, 4, 30)},
        {"monthly", local(2025, 1, 31, 14, 30), 13, local(2026, 2, 28)},
        {"monthly", local(2028, 1, 31), 1, local(2028, 2, 29)},
        {"monthly", local(2024, 2, 29), 1, local(2024, 3, 29)},
        {"monthly", local(2024, 2, 29), 12, local(2025, 2, 28)},
        {"monthly", local(2024, 2, 29), 48, local(2028, 2, 29)},
        {"monthly", local(2025, 1, 30), 1, local(2025, 2, 28)},
        {"monthly", local(2025, 1, 30), 2, local(2025, 3, 30)},
        {"monthly", local(2025, 12, 15, 9), 1, local(2026, 1, 15)},
        {"monthly", local(2025, 12, 15, 9), 14, local(2027, 2, 15)},
        {"yearly", local(2025, 1, 31), 1, local(2025, 2, 28)}, // an unknown rhythm steps as monthly
        {"weekly", local(2025, 1, 31, 14, 30), 1, local(2025, 2, 7, 14, 30)},
        {"weekly", local(2024, 2, 29, 8), 1, local(2024, 3, 7, 8)},
        {"weekly", local(2025, 12, 15, 9), 3, local(2026, 1, 5, 9)},
        {"bi_weekly", local(2025, 1, 30, 11), 2, local(2025, 2, 27, 11)},
        {"bi_weekly", local(2024, 2, 29), 1, local(2024, 3, 14)},
        {"daily", local(2025, 1, 31, 23, 15), 1, local(2025, 2, 1, 23, 15)},
        {"daily", local(2024, 2, 29), 366, local(2025, 3, 1)},
        {"daily", local(2025, 12, 15, 9), 17, local(2026, 1, 1, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frequency) + " from " + c.start.toString(Qt::ISODate).toStdString() + " #" + std::to_string(c.number));
        EXPECT_EQ(is::dueDate(c.start, QString::fromLatin1(c.frequency), c.number), c.due);
    }
}

TEST(InstallmentScheduleTest, SharesAddUpToTheFinancedAmount)
{
    struct Case {
        Money financed;
        int count;
        QList<qint64> paisas;
    };
    const Case cases[] = {
        {rs(100), 3, {3334, 3333, 3333}},
        {rs(7000), 3, {233334, 233333, 233333}},
        {rs(80000), 8, {1000000, 1000000, 1000000, 1000000, 1000000, 1000000, 1000000, 1000000}},
        {paisas(5), 7, {1, 1, 1, 1, 1, 0, 0}},
        {Money(), 2, {0, 0}},
        {rs(500), 0, {}},
        {rs(500), -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " x " + std::to_string(c.financed.paisas()));
        const QList<Money> got = is::shares(c.financed, c.count);
        QList<qint64> p;
        for (Money m : got)
            p.append(m.paisas());
        EXPECT_EQ(p, c.paisas);
    }
    const auto items = is::build(local(2025, 1, 31), "monthly", rs(7000), 3);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].installmentNumber, 1);
    EXPECT_EQ(items[2].installmentNumber, 3);
    EXPECT_EQ(items[1].dueDate, local(2025, 3, 31));
    EXPECT_FALSE(items[0].isPaid);
    EXPECT_EQ(items[0].paidAmount, Money());
}

// A new plan as the store makes one.
InstallmentModel newPlan(Money total, Money down, int count)
{
    InstallmentModel p;
    p.id = "p";
    p.businessId = "b";
    p.totalAmount = total;
    p.downPayment = down;
    p.financedAmount = total - down;
    p.installmentCount = count;
    p.amountPerInstallment = p.financedAmount.dividedBy(count);
    p.startDate = local(2025, 1, 31, 10);
    p.schedule = is::build(p.startDate, p.frequency, p.financedAmount, count);
    p.nextDueDate = p.schedule.first().dueDate;
    return p;
}

TEST(InstallmentScheduleTest, PaymentsSettleThePlanExactly)
{
    struct Step {
        Money amount;
        int paidItems;
        Money paid, remaining;
        int nextDue; // the number of the installment due next; 0: none
        const char* status;
    };
    struct Case {
        const char* what;
        Money total, down;
        int count;
        QList<Step> steps;
    };
    const Case cases[] = {
        {"3 x 100, one at a time",
         rs(100),
         Money(),
         3,
         {{paisas(3334), 1, paisas(3334), paisas(6666), 2, "active"},
          {paisas(3333), 2, paisas(6667), paisas(3333), 3, "active"},
          {paisas(3333), 3, rs(100), Money(), 0, "completed"}}},
        {"3 x 100, the whole remaining amount at once", rs(100), Money(), 3, {{rs(100), 3, rs(100), Money(), 0, "completed"}}},
        {"3 x 100, short by a paisa, then that paisa",
         rs(100),
         Money(),
         3,
         {{paisas(9999), 2, paisas(9999), paisas(1), 3, "active"}, {paisas(1), 3, rs(100), Money(), 0, "completed"}}},
        {"3 x 7,000 after an advance of 3,000, one installment each",
         rs(10000),
         rs(3000),
         3,
         {{paisas(233334), 1, paisas(233334), paisas(466666), 2, "active"},
          {paisas(233333), 2, paisas(466667), paisas(233333), 3, "active"},
          {paisas(233333), 3, rs(7000), Money(), 0, "completed"}}},
        {"3 x 7,000, two installments, then the rest",
         rs(7000),
         Money(),
         3,
         {{paisas(466667), 2, paisas(466667), paisas(233333), 3, "active"}, {paisas(233333), 3, rs(7000), Money(), 0, "completed"}}},
        {"3 x 7,000 in uneven parts",
         rs(7000),
         Money(),
         3,
         {{rs(1000), 0, rs(1000), rs(6000), 1, "active"},
          {rs(4000), 2, rs(5000), rs(2000), 3, "active"},
          {rs(2000), 3, rs(7000), Money(), 0, "completed"}}},
        {"8 x 80,000 after an advance of 20,000",
         rs(100000),
         rs(20000),
         8,
         {{rs(25000), 2, rs(25000), rs(55000), 3, "active"},
          {rs(5000), 3, rs(30000), rs(50000), 4, "active"},
          {rs(50000), 8, rs(80000), Money(), 0, "completed"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstallmentModel plan = newPlan(c.total, c.down, c.count);
        for (int s = 0; s < c.steps.size(); ++s) {
            SCOPED_TRACE("payment " + std::to_string(s + 1));
            const Step& step = c.steps[s];
            const QDateTime paidOn = local(2025, 2, 1 + s, 12);
            const QString receipt = QStringLiteral("REC-%1").arg(s + 1);
            const is::PaymentSpread spread = is::spread(plan.effectiveSchedule(), step.amount, paidOn, "bank", receipt, std::nullopt);
            EXPECT_EQ(spread.leftOver, Money());
            plan = is::withProgress(plan, spread.schedule, step.amount);
            EXPECT_EQ(plan.paidCount, step.paidItems);
            EXPECT_EQ(plan.paidAmount, step.paid);
            EXPECT_EQ(plan.remainingAmount(), step.remaining);
            EXPECT_EQ(plan.nextDueDate, step.nextDue ? std::optional<QDateTime>(plan.schedule[step.nextDue - 1].dueDate) : std::nullopt);
            EXPECT_EQ(plan.status, QString::fromLatin1(step.status));
            // What the items received is what was paid.
            const Money received = std::accumulate(plan.schedule.begin(), plan.schedule.end(), Money(),
                                                   [](Money sum, const InstallmentScheduleItem& i) { return sum + i.paidAmount; });
            EXPECT_EQ(received, step.paid);
            // The item the payment reached carries its receipt.
            const auto touched = std::find_if(plan.schedule.rbegin(), plan.schedule.rend(),
                                              [](const InstallmentScheduleItem& i) { return i.paidAmount.isPositive(); });
            ASSERT_NE(touched, plan.schedule.rend());
            EXPECT_EQ(touched->receiptNumber, receipt);
            EXPECT_EQ(touched->paidDate, paidOn);
            EXPECT_EQ(touched->paymentMethod, QStringLiteral("bank"));
        }
        EXPECT_TRUE(plan.isComplete());
        EXPECT_EQ(plan.remainingAmount(), Money());
        EXPECT_EQ(plan.paidCount, c.count);
    }
}

TEST(InstallmentScheduleTest, SpreadReportsWhatNoInstallmentTook)
{
    InstallmentModel plan = newPlan(rs(100), Money(), 3);
    is::PaymentSpread over = is::spread(plan.schedule, paisas(10001), local(2025, 2, 1), "cash", "REC-1", QStringLiteral("typed"));
    EXPECT_EQ(over.leftOver, paisas(1));
    for (const InstallmentScheduleItem& item : over.schedule) {
        EXPECT_TRUE(item.isPaid);
        EXPECT_EQ(item.notes, QStringLiteral("typed"));
    }
    // A settled schedule takes nothing.
    EXPECT_EQ(is::spread(over.schedule, rs(5), local(2025, 2, 2), "cash", "REC-2", std::nullopt).leftOver, rs(5));
}

} // namespace
} // namespace tv
