// The plan's arithmetic: due dates, the shares of the financed amount, and payments spread over
// the schedule until the plan is exactly complete.
#include "features/installments/services/installment_schedule.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

#include <numeric>

// A namespace of its own keeps this file's helpers apart from those of the files it is batched with.
namespace tv::installment_schedule_test {
namespace {

using test::rs;
namespace is = installment_schedule;

// Hour and minute default to zero, so a bare date means local midnight. That is the form the
// monthly due dates are compared in, while rows that pass a time check that it is kept or dropped.
QDateTime local(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// Takes the smallest unit, for amounts that whole rupees cannot express. rs(100) is 10000 paisas,
// so a third of it has to be written as paisas(3334) or paisas(3333).
Money paisas(qint64 p)
{
    return Money::fromPaisas(p);
}

// Each due date is counted from the start date and not from the previous due date. From 31
// January, number 1 is cut back to 28 February, yet number 2 is 31 March again; stepping from one
// due date to the next would lose the 31st for good after February.
TEST(InstallmentScheduleTest, DueDatesByFrequencyStartDayAndNumber)
{
    struct Case {
        const char* frequency;
        QDateTime start;
        int number;
        // Compared as a full date and time, so a monthly date that kept 14:30, or a weekly one
        // that lost it, fails even when the day is right.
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
        // All rows share one EXPECT line, so the trace is what tells which frequency, start and
        // number failed.
        SCOPED_TRACE(std::string(c.frequency) + " from " + c.start.toString(Qt::ISODate).toStdString() + " #" + std::to_string(c.number));
        EXPECT_EQ(is::dueDate(c.start, QString::fromLatin1(c.frequency), c.number), c.due);
    }
}

// The division's remainder is handed out one paisa at a time from the first installment on. 700000
// paisas over 3 is 233333 with 1 left, so the first share is 233334. With 5 paisas over 7 the base
// share is zero and only the first five installments get anything. A count of zero or below gives
// an empty list.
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
    // The per-installment figure is one rounded amount for the whole plan, not a share of the
    // schedule. 20000 paisas over 3 rounds up to 6667, and three of those make 20001, so this
    // figure must not be multiplied back to get the financed amount. A count of zero yields the
    // whole amount instead of dividing by it.
    struct Terms {
        Money total, down;
        int count;
        Money financed, each;
    };
    const Terms terms[] = {
        {rs(100000), rs(20000), 8, rs(80000), rs(10000)},
        {rs(10000), rs(3000), 3, rs(7000), paisas(233333)},
        {rs(200), Money(), 3, rs(200), paisas(6667)},
        {rs(1000), rs(1500), 4, Money(), Money()}, // an advance above the price finances nothing
        {rs(1000), Money(), 0, rs(1000), rs(1000)},
    };
    for (const Terms& t : terms) {
        EXPECT_EQ(is::financedAmount(t.total, t.down), t.financed);
        // Fed with the expected financed amount and not the computed one, so an error in
        // financedAmount does not also show up as a failure here.
        EXPECT_EQ(is::perInstallment(t.financed, t.count), t.each);
    }

    const auto items = is::build(local(2025, 1, 31), "monthly", rs(7000), 3);
    // An ASSERT and not an EXPECT, because the lines below index into the list and must not run on
    // a shorter one.
    ASSERT_EQ(items.size(), 3);
    // Installment numbers start at 1 while list positions start at 0, so position 1 holds number
    // 2, due on 31 March.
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
    p.financedAmount = is::financedAmount(total, down);
    p.installmentCount = count;
    p.amountPerInstallment = is::perInstallment(p.financedAmount, count);
    p.startDate = local(2025, 1, 31, 10);
    // The frequency is never assigned here, so the schedule is built with the model's own default.
    // The financed amount has to be set before this line, since the shares are cut from it.
    p.schedule = is::build(p.startDate, p.frequency, p.financedAmount, count);
    // Reads the first item without a check, so callers must pass a count of at least 1.
    p.nextDueDate = p.schedule.first().dueDate;
    return p;
}

// Each step is one payment applied to the plan the previous step left behind, so the steps of a
// case depend on their order. Money fills the earliest open installment first and runs on into the
// next. With 7,000 in three parts, 1,000 closes nothing; 4,000 more makes 5,000, which covers
// 2333.34 and 2333.33 and leaves 333.33 on the third.
TEST(InstallmentScheduleTest, PaymentsSettleThePlanExactly)
{
    struct Step {
        Money amount;
        // Counts only installments that are fully settled. 9999 of 10000 paisas gives 2, because
        // the third still lacks one paisa.
        int paidItems;
        // Both are running totals after the step, not the effect of that payment alone, and their
        // sum is always the financed amount without the advance.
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
            // The day and the receipt number change with every step, so the checks on the touched
            // item cannot pass on values left by an earlier payment.
            const QDateTime paidOn = local(2025, 2, 1 + s, 12);
            const QString receipt = QStringLiteral("REC-%1").arg(s + 1);
            const is::PaymentSpread spread = is::spread(plan.effectiveSchedule(), step.amount, paidOn, "bank", receipt, std::nullopt);
            // No step pays more than is still open, so nothing may be left over.
            EXPECT_EQ(spread.leftOver, Money());
            // Whatever came before, the next installment's open part settles exactly that one.
            const is::PaymentSpread one =
                is::spread(plan.effectiveSchedule(), is::openAmountOfNext(plan.effectiveSchedule(), 1), paidOn, "cash", receipt, std::nullopt);
            EXPECT_EQ(one.leftOver, Money());
            // A trial whose result is thrown away. It passes a zero amount and still expects one
            // more paid installment, which shows that the count comes from the schedule and not
            // from the amount. It has to run before the plan is replaced below, as it compares
            // with the count before this payment.
            EXPECT_EQ(is::withProgress(plan, one.schedule, Money()).paidCount, plan.paidCount + 1);
            // Spreading only returns a new schedule; the plan moves forward here, where the amount
            // is added to its paid total and the count, next due date and status are brought in
            // line with the schedule.
            plan = is::withProgress(plan, spread.schedule, step.amount);
            EXPECT_EQ(plan.paidCount, step.paidItems);
            EXPECT_EQ(plan.paidAmount, step.paid);
            EXPECT_EQ(plan.remainingAmount(), step.remaining);
            // The step holds an installment number, so one is taken off to get the position. The
            // explicit optional is needed because a plain date and nullopt have no common type in
            // a conditional expression.
            EXPECT_EQ(plan.nextDueDate, step.nextDue ? std::optional<QDateTime>(plan.schedule[step.nextDue - 1].dueDate) : std::nullopt);
            EXPECT_EQ(plan.status, QString::fromLatin1(step.status));
            // What the items received is what was paid.
            const Money received = std::accumulate(plan.schedule.begin(), plan.schedule.end(), Money(),
                                                   [](Money sum, const InstallmentScheduleItem& i) { return sum + i.paidAmount; });
            EXPECT_EQ(received, step.paid);
            // The item the payment reached carries its receipt.
            const auto touched = std::find_if(plan.schedule.rbegin(), plan.schedule.rend(),
                                              [](const InstallmentScheduleItem& i) { return i.paidAmount.isPositive(); });
            // The search runs from the end, since the last item holding money is the one this
            // payment reached last. The ASSERT guards the dereferences below.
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
    // One paisa more than the 10000 financed, and exactly that paisa comes back as left over. The
    // typed note lands on every item the payment touched.
    is::PaymentSpread over = is::spread(plan.schedule, paisas(10001), local(2025, 2, 1), "cash", "REC-1", QStringLiteral("typed"));
    EXPECT_EQ(over.leftOver, paisas(1));
    for (const InstallmentScheduleItem& item : over.schedule) {
        EXPECT_TRUE(item.isPaid);
        EXPECT_EQ(item.notes, QStringLiteral("typed"));
    }
    // The passed schedule is still unpaid after the spread above, so the next two open parts are
    // 3334 and 3333. Asking for nine stops at the three that exist.
    EXPECT_EQ(is::openAmountOfNext(plan.schedule, 2), paisas(6667));
    EXPECT_EQ(is::openAmountOfNext(plan.schedule, 9), rs(100));
    EXPECT_EQ(is::openAmountOfNext(plan.schedule, 0), Money());
    EXPECT_EQ(is::openAmountOfNext(over.schedule, 1), Money());
    // A settled schedule takes nothing.
    EXPECT_EQ(is::spread(over.schedule, rs(5), local(2025, 2, 2), "cash", "REC-2", std::nullopt).leftOver, rs(5));
}


// Copies are ranked by paid amount, then paid count, then schedule length, and a later key matters
// only when the earlier ones are equal.
TEST(InstallmentScheduleTest, MergeKeepsTheCopyWithMoreProgress)
{
    struct Case {
        const char* what;
        Money existingPaid, incomingPaid;
        int existingCount, incomingCount, existingItems, incomingItems;
        bool incomingWins;
    };
    const Case cases[] = {
        {"more paid wins", rs(200), rs(300), 2, 1, 3, 3, true},
        {"less paid loses whatever its count", rs(300), rs(200), 1, 3, 3, 3, false},
        {"equal paid: the higher count", rs(300), rs(300), 1, 2, 3, 3, true},
        {"equal paid and count: the longer schedule", rs(300), rs(300), 2, 2, 0, 3, true},
        {"a tie keeps the copy already held", rs(300), rs(300), 2, 2, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstallmentModel existing = newPlan(rs(1000), Money(), 3);
        // The status serves as a marker here: whichever text the merged plan carries shows which
        // copy won.
        existing.status = "existing";
        existing.paidAmount = c.existingPaid;
        existing.paidCount = c.existingCount;
        // Zero items leaves an empty schedule, which is how one row makes the held copy the
        // shorter one.
        existing.schedule = existing.schedule.mid(0, c.existingItems);
        InstallmentModel incoming = newPlan(rs(1000), Money(), 3);
        incoming.status = "incoming";
        incoming.paidAmount = c.incomingPaid;
        incoming.paidCount = c.incomingCount;
        incoming.schedule = incoming.schedule.mid(0, c.incomingItems);
        EXPECT_EQ(is::mergeTwo(existing, incoming).status, c.incomingWins ? "incoming" : "existing");
    }

    // The winner keeps its own figures and takes only what it lacks from the other copy.
    InstallmentModel device = newPlan(rs(1000), Money(), 3);
    device.paidAmount = rs(500);
    device.customerName = QString();
    // The device copy still wins on its 500 paid, because schedule length is looked at only on a
    // tie. The three items in the result therefore come from the backend copy.
    device.schedule.clear();
    device.frequency.clear();
    InstallmentModel backend = newPlan(rs(1000), Money(), 3);
    backend.customerName = QStringLiteral("Ali");
    backend.customerPhone = QStringLiteral("0300");
    backend.itemName = QStringLiteral("Fridge");
    backend.guarantorName = QStringLiteral("Khalid");
    backend.frequency = QStringLiteral("weekly");
    const InstallmentModel merged = is::mergeTwo(backend, device);
    EXPECT_EQ(merged.paidAmount, rs(500));
    EXPECT_EQ(merged.customerName, QStringLiteral("Ali"));
    EXPECT_EQ(merged.customerPhone, QStringLiteral("0300"));
    EXPECT_EQ(merged.itemName, QStringLiteral("Fridge"));
    EXPECT_EQ(merged.guarantorName, QStringLiteral("Khalid"));
    EXPECT_EQ(merged.frequency, QStringLiteral("weekly"));
    EXPECT_EQ(merged.schedule.size(), 3);
}

// Ledger entries count only when type, customer, item, wording and time all fit; the matches are
// then spread over the schedule in date order, whatever order they are given in.
TEST(InstallmentScheduleTest, RebuildsLostPaymentsFromTheLedger)
{
    // 3 x 1,000 for Ali's fridge, made on 31 January at 10:00.
    auto plan = [] {
        InstallmentModel p = newPlan(rs(3000), Money(), 3);
        p.customerId = QStringLiteral("c-ali");
        // The spaces are deliberate: the receipts say "Fridge" or "fridge", so matching has to
        // ignore surrounding blanks and letter case.
        p.itemName = QStringLiteral(" Fridge ");
        p.createdAt = local(2025, 1, 31, 10);
        return p;
    };
    // The defaults describe a receipt that matches the plan, so a row that expects no match spells
    // out just the part that breaks it.
    auto receipt = [](Money amount, QDateTime date, const char* notes = "Installment received for Fridge (REC-1)",
                      const char* customer = "c-ali", const char* subType = "payment_received") {
        return is::LedgerReceipt{QString::fromLatin1(customer), QString::fromLatin1(subType), QString::fromLatin1(notes), amount, date};
    };
    const QDateTime feb = local(2025, 2, 20, 9);
    struct Case {
        const char* what;
        QList<is::LedgerReceipt> entries;
        Money paid;
        int paidItems;
        // Only as many items are checked as are listed, so an empty list skips the check, while an
        // entry of none demands that the item has no receipt number.
        QList<std::optional<QString>> receipts;
        const char* status;
        int nextDue; // 0: none
    };
    const std::optional<QString> none;
    const Case cases[] = {
        {"two receipts, one installment each, given newest first",
         {receipt(rs(1000), feb.addDays(28), "Installment received for Fridge (REC-222)"),
          receipt(rs(1000), feb, "installment RECEIVED for fridge (REC-111) by hand")},
         rs(2000),
         2,
         {QStringLiteral("REC-111"), QStringLiteral("REC-222"), none},
         "active",
         3},
        {"a part payment raises the next open item",
         {receipt(rs(1500), feb)},
         rs(1500),
         1,
         {QStringLiteral("REC-1"), QStringLiteral("REC-1"), none},
         "active",
         2},
        {"the whole price settles the plan", {receipt(rs(3000), feb)}, rs(3000), 3, {}, "completed", 0},
        {"an excess counts in the paid amount", {receipt(rs(3500), feb, "Installment received for Fridge")}, rs(3500), 3, {none, none, none},
         "completed", 0},
        {"one minute before the plan counts", {receipt(rs(1000), local(2025, 1, 31, 9, 59))}, rs(1000), 1, {}, "active", 2},
        {"three minutes before the plan does not", {receipt(rs(1000), local(2025, 1, 31, 9, 57))}, Money(), 0, {}, "active", 1},
        {"another customer's receipt", {receipt(rs(1000), feb, "Installment received for Fridge", "c-khalid")}, Money(), 0, {}, "active", 1},
        {"a receipt with no customer still counts", {receipt(rs(1000), feb, "Installment received for Fridge", "")}, rs(1000), 1, {},
         "active", 2},
        {"not a receipt", {receipt(rs(1000), feb, "Installment received for Fridge", "c-ali", "credit_entry")}, Money(), 0, {}, "active",
         1},
        {"another item's receipt", {receipt(rs(1000), feb, "Installment received for Radio (REC-9)")}, Money(), 0, {}, "active", 1},
        {"a receipt of another kind of payment", {receipt(rs(1000), feb, "Payment for Fridge")}, Money(), 0, {}, "active", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InstallmentModel before = plan();
        // An excess is kept in the paid amount: 3,500 against 3,000 gives 3,500 paid, although the
        // three items can hold only 3,000. The receipt number is read from the note, so a note
        // without one leaves the items without one too.
        const InstallmentModel after = is::reconciledFromLedger(before, c.entries);
        EXPECT_EQ(after.paidAmount, c.paid);
        EXPECT_EQ(after.paidCount, c.paidItems);
        for (int i = 0; i < c.receipts.size(); ++i)
            EXPECT_EQ(after.schedule[i].receiptNumber, c.receipts[i]) << "item " << i + 1;
        EXPECT_EQ(after.status, QString::fromLatin1(c.status));
        EXPECT_EQ(after.nextDueDate, c.nextDue ? std::optional<QDateTime>(after.schedule[c.nextDue - 1].dueDate) : std::nullopt);
    }

    // A plan that shows any progress of its own is left as it is.
    InstallmentModel paid = plan();
    // The progress sits on one item only, and the plan's own paid amount stays zero. That is
    // enough to keep the 3,000 receipt from being applied, so the paid amount is still zero
    // afterwards.
    paid.schedule[0].paidAmount = rs(1);
    const InstallmentModel kept = is::reconciledFromLedger(paid, {receipt(rs(3000), feb)});
    EXPECT_EQ(kept.paidAmount, Money());
    EXPECT_EQ(kept.status, QStringLiteral("active"));
    // A paid item's date, notes and kept payment method come from the ledger entry.
    InstallmentModel withMethod = plan();
    // Set on an item that is still unpaid, to show that rebuilding keeps a method already there.
    withMethod.schedule[0].paymentMethod = QStringLiteral("bank");
    const InstallmentModel rebuilt = is::reconciledFromLedger(withMethod, {receipt(rs(1000), feb)});
    EXPECT_EQ(rebuilt.schedule[0].paidDate, feb);
    EXPECT_EQ(rebuilt.schedule[0].notes, QStringLiteral("Installment received for Fridge (REC-1)"));
    EXPECT_EQ(rebuilt.schedule[0].paymentMethod, QStringLiteral("bank"));
}

} // namespace
} // namespace tv::installment_schedule_test
