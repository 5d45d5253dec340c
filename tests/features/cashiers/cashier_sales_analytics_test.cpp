// The cashier reports' arithmetic: how bills group under a cashier, what a return bill and a
// returned line count, the payment buckets, the slot a bill falls in, the period bounds and the
// windows of the before/after comparison.
#include "features/cashiers/services/cashier_sales_analytics.h"

#include <gtest/gtest.h>

#include <map>

namespace tv {
namespace {

// Takes whole rupees and stores them as paisas, so 5 becomes 500 paisas; every expected amount in
// these tests is therefore a whole number of rupees.
Money sheetRs(qint64 rupees) { return Money::fromPaisas(rupees * 100); }

// Builds the instant in the machine's local zone, the zone in which the period bounds are tested,
// so the cases hold wherever the tests run.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime); }

// Wednesday 5 March 2025, 15:00 local.
const QDateTime kNow = at(2025, 3, 5, 15, 0);

// The defaults describe an ordinary sale: Ali, 100 rupees, paid in cash, at 10:00 on the day of
// kNow. A test names only the fields it cares about. Those are designated initialisers, which must
// follow declaration order, so moving a field here stops the calls below from compiling.
struct BillSpec {
    std::optional<QString> cashier = QStringLiteral("Ali");
    qint64 net = 100;
    QDateTime when = at(2025, 3, 5, 10, 0);
    QString method = QStringLiteral("cash");
    QString status = QStringLiteral("paid");
    // Left at 0 even though the default status is "paid"; the payment cases show that a cash bill
    // still books its whole net with nothing recorded here.
    qint64 paid = 0;
    std::optional<QString> returnedFrom{};
    std::optional<QString> slot{};
    std::vector<CashierBillLine> lines{};
    QString number{};
    std::optional<QString> party{};
};

CashierBillRef bill(BillSpec s)
{
    // Static, so the number keeps rising across all tests in the run and no two bills share an id.
    // Tests that check an invoice number set their own instead of relying on this one.
    static int serial = 0;
    auto b = std::make_shared<CashierBill>();
    b->id = QStringLiteral("b-%1").arg(++serial);
    b->invoiceNumber = s.number.isEmpty() ? QStringLiteral("INV-%1").arg(serial) : s.number;
    b->cashierName = s.cashier;
    b->cashierSlot = s.slot;
    b->returnedFromInvoiceId = s.returnedFrom;
    b->partyName = s.party;
    b->status = s.status;
    b->paymentMethod = s.method;
    b->paidAmount = sheetRs(s.paid);
    b->effectiveNetTotal = sheetRs(s.net);
    b->createdAt = s.when;
    b->lines = std::move(s.lines);
    return b;
}

// A total of 0 stands for a line that carries no total of its own. The expectations then value it
// as quantity times unit price, so Tea 4 at 75 counts as 300.
CashierBillLine line(const char* product, double quantity, qint64 unitPrice, qint64 total = 0)
{
    return {QString::fromUtf8(product), quantity, sheetRs(unitPrice), sheetRs(total)};
}

// Pins the clock to kNow so that "today" and "7d" do not depend on the day the tests run. Mind the
// argument order: here the roster comes after the key and the range, while the function called
// takes it second.
QList<CashierSalesSummary> summaries(const CashierBills& bills, const QString& key = QStringLiteral("all"),
                                     std::optional<CashierDateRange> range = std::nullopt, const QList<CashierAllocationModel>& roster = {},
                                     std::optional<QString> slot = std::nullopt)
{
    return computeCashierSalesSummaries(bills, roster, key, range, slot, kNow);
}

// An end earlier than the start, such as 22:00 to 06:00, describes a slot running past midnight.
// The id joins name and start, so two entries of one cashier stay distinct as long as their start
// times differ.
CashierAllocationModel entry(const char* name, const char* slot, const char* start, const char* end, bool active = true)
{
    CashierAllocationModel m;
    m.id = QString::fromUtf8(name) + QString::fromUtf8(start);
    m.cashierName = QString::fromUtf8(name);
    m.slotName = QString::fromUtf8(slot);
    m.startTime = QString::fromUtf8(start);
    m.endTime = QString::fromUtf8(end);
    m.isActive = active;
    return m;
}

TEST(CashierSalesAnalytics, NothingToCount)
{
    EXPECT_TRUE(summaries({}).isEmpty());
    EXPECT_TRUE(buildWholeTrackingDateGroups({}, std::nullopt, std::nullopt, {}).isEmpty());
    // The padded lower-case "owner" must come back as the main counter's name even with no bills,
    // so the name is normalised from the argument and not taken from a matching bill.
    const CashierBeforeAfterComparison c = computeCashierBeforeAfterComparison({}, QStringLiteral(" owner "), std::nullopt, "all", kNow);
    EXPECT_EQ(c.cashierName, kOwnerMainCounter);
    EXPECT_FALSE(c.windowStart);
    EXPECT_FALSE(c.windowEnd);
    // With a bill count of 0 the average must be zero money in all four windows, which means the
    // division by the count has to be guarded.
    for (const ShiftWindowMetrics* m : {&c.before, &c.cashierWork, &c.after, &c.storeTotal}) {
        EXPECT_EQ(m->billCount, 0) << m->label.toStdString();
        EXPECT_EQ(m->netSales, Money{}) << m->label.toStdString();
        EXPECT_EQ(m->avgBill, Money{}) << m->label.toStdString();
    }
    EXPECT_EQ(c.before.label, "Before Shift");
    EXPECT_EQ(c.after.label, "After Shift");
    EXPECT_EQ(c.deltaNetSales, Money{});
    EXPECT_EQ(c.deltaAvgBill, Money{});
}

TEST(CashierSalesAnalytics, NamesGroupUnderTheirNormalisedForm)
{
    // Nine spellings that must all fold into the main counter: a missing name, an empty one, one
    // of blanks only, and six generic words in mixed case.
    const std::optional<QString> owners[] = {std::nullopt, QString(""), QString("   "), QString("Owner"), QString("POS Cashier"),
                                             QString("follower device"), QString("Main Counter"), QString("UNASSIGNED"), QString("cashier")};
    CashierBills bills;
    for (const auto& name : owners)
        bills.push_back(bill({.cashier = name}));
    bills.push_back(bill({.cashier = QString(" Sana "), .net = 700}));
    bills.push_back(bill({.cashier = QString("Sana"), .net = 700}));
    // An hour later than every other bill here, so that the day view's cashier order can be told
    // apart from insertion order.
    bills.push_back(bill({.cashier = QString("sana"), .net = 50, .when = at(2025, 3, 5, 11, 0)}));
    // QString keys compare case-sensitively, so "Sana" and "sana" stay separate entries, and
    // comparing the whole map also catches any unexpected extra cashier.
    std::map<QString, int> counted;
    for (const CashierSalesSummary& s : summaries(bills))
        counted[s.cashierName] = s.billCount;
    EXPECT_EQ(counted, (std::map<QString, int>{{kOwnerMainCounter, 9}, {"Sana", 2}, {"sana", 1}}))
        << "generic and blank names are the owner's; a trimmed name is one cashier; letter case splits summaries";

    const QList<WholeTrackingDateGroup> days = buildWholeTrackingDateGroups(bills, std::nullopt, std::nullopt, {});
    ASSERT_EQ(days.size(), 1);
    ASSERT_EQ(days[0].cashiers.size(), 3) << "the day lists each exact name";
    EXPECT_EQ(days[0].cashiers[0].first, "sana") << "the newest bill's cashier first";

    const QList<WholeTrackingDateGroup> filtered = buildWholeTrackingDateGroups(bills, std::nullopt, QString("SANA "), {});
    ASSERT_EQ(filtered.size(), 1);
    EXPECT_EQ(filtered[0].billCount, 3) << "the filter ignores letter case";
    // The filter text is normalised like the bill names, so "owner" finds all nine generic
    // spellings and not just the one literally written "Owner".
    EXPECT_EQ(buildWholeTrackingDateGroups(bills, std::nullopt, QString("owner"), {})[0].billCount, 9);

    // Both "Sana" bills and the "sana" one match, 2 + 1 = 3. The name handed back keeps the letter
    // case that was asked for, so case is ignored for matching only.
    const CashierBeforeAfterComparison c = computeCashierBeforeAfterComparison(bills, "SANA", std::nullopt, "all", kNow);
    EXPECT_EQ(c.cashierWork.billCount, 3) << "the comparison ignores letter case";
    EXPECT_EQ(c.cashierName, "SANA");
}

// A return bill, a returned line, and how each view counts them.
TEST(CashierSalesAnalytics, ReturnBillsAndReturnedLines)
{
    // In the summary, net is gross less returns: 300 - 100 = 200 for the untotalled milk line and
    // 300 - 90 = 210 for the one with its own total. A return bill has no gross, so its net is
    // minus its absolute value, whatever the sign stored.
    const struct {
        const char* name;
        BillSpec spec;
        int billCount, returnCount;
        // Cash equals the net for a sale and is 0 for a return bill, because these specs leave the
        // method at "cash".
        qint64 gross, returns, net, cash;
        // The day view: its signed net and returned value; the comparison window's returns.
        qint64 daySigned, dayReturned, windowReturns;
    } cases[] = {
        {"return bill of -500", {.net = -500, .returnedFrom = QString("b-0")}, 0, 1, 0, 500, -500, 0, -500, 500, 500},
        {"return named by an empty text", {.net = 300, .returnedFrom = QString("")}, 0, 1, 0, 300, -300, 0, -300, 300, 300},
        {"return by its status alone", {.net = -200, .status = "Returned"}, 0, 1, 0, 200, -200, 0, -200, 200, 200},
        {"returned line without a total", {.net = 200, .lines = {line("Tea", 4, 75), line("Milk", -2, 50, 0)}}, 1, 1, 300, 100, 200, 200,
         200, 100, 100},
        {"returned line with its own total", {.net = 210, .lines = {line("Tea", 4, 75), line("Milk", -2, 50, -90)}}, 1, 1, 300, 90, 210,
         210, 210, 100, 90},
        {"a line of quantity 0 counts nowhere", {.net = 150, .lines = {line("Tea", 2, 75), line("Milk", 0, 50, 0)}}, 1, 0, 150, 0, 150, 150,
         150, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A single bill per case, so each total checked below comes from that bill alone and index
        // 0 is the only group there can be.
        const CashierBills bills{bill(c.spec)};
        const QList<CashierSalesSummary> s = summaries(bills);
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(s[0].billCount, c.billCount);
        EXPECT_EQ(s[0].returnCount, c.returnCount);
        EXPECT_EQ(s[0].grossSales, sheetRs(c.gross));
        EXPECT_EQ(s[0].returnsTotal, sheetRs(c.returns));
        EXPECT_EQ(s[0].netSales, sheetRs(c.net));
        EXPECT_EQ(s[0].cashSales + s[0].bankSales + s[0].creditSales, sheetRs(c.cash)) << "return bills book to no payment";
        // A return bill adds nothing to the bill count but still has to appear in the cashier's
        // list of bills.
        EXPECT_EQ(s[0].invoices.size(), 1u);
        ASSERT_EQ(s[0].timeSlots.size(), 1) << "a slot met only through returns is still listed";
        EXPECT_EQ(s[0].timeSlots[0].netSales, sheetRs(c.net)) << "the slots add up to the cashier's net";

        const QList<WholeTrackingDateGroup> days = buildWholeTrackingDateGroups(bills, std::nullopt, std::nullopt, {});
        ASSERT_EQ(days.size(), 1);
        EXPECT_EQ(days[0].billCount, 1) << "a return bill is a bill of the day";
        // The day view sums the stored net with its sign. The return bill stored as +300 therefore
        // adds 300 here, while the summary and the comparison count it as -300.
        EXPECT_EQ(days[0].netSales, sheetRs(c.daySigned));
        // For the milk line of -2 at 50 with a total of -90, the day view values the return by
        // quantity and price, 100, while the summary and the comparison use the line's total, 90.
        // The table keeps separate columns for this reason.
        EXPECT_EQ(days[0].returnsTotal, sheetRs(c.dayReturned));
        EXPECT_EQ(days[0].returnCount, c.dayReturned ? 1 : 0);

        const CashierBeforeAfterComparison w = computeCashierBeforeAfterComparison(bills, "Ali", std::nullopt, "all", kNow);
        EXPECT_EQ(w.cashierWork.returnsTotal, sheetRs(c.windowReturns));
        EXPECT_EQ(w.cashierWork.netSales, sheetRs(c.net));
    }
}

TEST(CashierSalesAnalytics, EachSaleBooksToOnePaymentBucket)
{
    // Each row splits a sale of 1000 and the three buckets add back to 1000. "Credit Card" goes to
    // credit although "card" alone goes to the bank, so the credit match has to win. A method
    // matching no known word, such as "Mobile Wallet", falls to cash.
    const struct {
        const char* method;
        const char* status;
        // Counts only for partial payment, whether the method or the status says so. It is held
        // between 0 and the net: 300 gives 300 cash and 700 credit, 5000 gives 1000 cash and no
        // credit, and -50 gives all credit. For a "Credit Card" sale the 1000 paid changes
        // nothing.
        qint64 paid;
        qint64 cash, bank, credit;
    } cases[] = {
        {"cash", "paid", 0, 1000, 0, 0},
        {"Credit Card", "paid", 1000, 0, 0, 1000},
        {"cash", "unpaid", 0, 0, 0, 1000},
        {"partial", "paid", 0, 0, 0, 1000},
        {"Partial", "paid", 300, 300, 0, 700},
        {"partial", "paid", 5000, 1000, 0, 0},
        {"partial", "paid", -50, 0, 0, 1000},
        {"cash", "Partial", 200, 200, 0, 800},
        {"card", "paid", 0, 0, 1000, 0},
        {"Bank Transfer", "paid", 0, 0, 1000, 0},
        {"Online Payment", "paid", 0, 0, 1000, 0},
        {"JazzCash", "paid", 0, 0, 1000, 0},
        {"EasyPaisa", "paid", 0, 0, 1000, 0},
        {"Mobile Wallet", "paid", 0, 1000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " / " + c.status);
        const QList<CashierSalesSummary> s = summaries({bill({.net = 1000, .method = c.method, .status = c.status, .paid = c.paid})});
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(s[0].cashSales, sheetRs(c.cash));
        EXPECT_EQ(s[0].bankSales, sheetRs(c.bank));
        EXPECT_EQ(s[0].creditSales, sheetRs(c.credit));
    }
}

TEST(CashierSalesAnalytics, SlotLabelOfABill)
{
    // Inactive on purpose. It covers 23:30 and is Ali's own entry, so picking it would show that
    // the active flag was ignored.
    const CashierAllocationModel aliNight = entry("Ali", "Night", "22:00", "06:00", false);
    const CashierAllocationModel bobNight = entry("Bob", "Late", "22:00", "06:00");
    // Padding and lower case check that roster names are matched to bill names after trimming and
    // without regard to case; "ALI" on a bill must still find it.
    const CashierAllocationModel aliDay = entry(" ali ", "Day", "09:00", "17:00");
    const CashierAllocationModel bobDay = entry("Bob", "Early", "08:00", "12:00");
    // The order matters: bobDay comes first and also covers 10:00. Taking the first entry that
    // fits would give Ali's morning bills Bob's label, so the test can tell the own-entry rule
    // from plain roster order.
    const QList<CashierAllocationModel> roster{bobDay, aliNight, bobNight, aliDay};
    const struct {
        const char* name;
        std::optional<QString> cashier;
        std::optional<QString> slot;
        QDateTime when;
        QString label;
    } cases[] = {
        {"the bill's own slot", QString("Ali"), QString("  Evening  "), at(2025, 3, 5, 23, 30), "Evening"},
        {"a blank slot is none", QString("Ali"), QString("  "), at(2025, 3, 5, 10, 0), aliDay.slotDisplay()},
        {"the cashier's own entry before an earlier one of another", QString("ALI"), std::nullopt, at(2025, 3, 5, 10, 0),
         aliDay.slotDisplay()},
        {"a stopped entry gives way to another cashier's overnight slot", QString("Ali"), std::nullopt, at(2025, 3, 5, 23, 30),
         bobNight.slotDisplay()},
        {"the overnight slot after midnight", QString("Ali"), std::nullopt, at(2025, 3, 6, 5, 0), bobNight.slotDisplay()},
        {"no name: the first entry of the time", std::nullopt, std::nullopt, at(2025, 3, 5, 10, 0), bobDay.slotDisplay()},
        {"no entry of the time", QString("Ali"), std::nullopt, at(2025, 3, 5, 20, 0), "Unscheduled / General"},
    };
    // Shared by all the cases, so a label wrongly remembered from an earlier bill would show up as
    // a difference from the fresh lookup on the line before it.
    CashierSlotResolver many(roster);
    CashierBills all;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CashierBillRef b = bill({.cashier = c.cashier, .when = c.when, .slot = c.slot});
        EXPECT_EQ(resolveInvoiceSlotLabel(*b, roster), c.label);
        EXPECT_EQ(many.labelOf(*b), c.label) << "a resolver that saw other bills first";
        // Keeps the order of the cases, which lets the check after the loop pair bill i with case
        // i.
        all.push_back(b);
    }
    // Every bill of a list resolved at once, each label held once.
    const CashierSlotLabels labels = resolveCashierSlotLabels(all, roster);
    ASSERT_EQ(labels.of.size(), all.size());
    // Each bill holds a key into the shared texts, at the same position as the bill has in the
    // list.
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(labels.texts.value(labels.of[i]), cases[i].label) << cases[i].name;
    // Seven bills share five labels: Ali's day and Bob's overnight slot are each used twice.
    EXPECT_EQ(labels.texts.size(), 5) << "Evening, Ali's day, Bob's two slots and the unscheduled one";
    const CashierBillRef stopped = bill({.when = at(2025, 3, 5, 23, 30)});
    EXPECT_EQ(resolveInvoiceSlotLabel(*stopped, {aliNight}), "Unscheduled / General") << "a stopped cashier gives no label";
    EXPECT_EQ(resolveInvoiceSlotLabel(*stopped, {}), "Unscheduled / General");

    // Ali's three bills land in three slots: 100 at 10:00 in his own day entry, 300 at 23:00 in
    // Bob's overnight slot because his own is stopped, and 40 in the slot written on the bill. By
    // net that orders them 300, 100, 40.
    const CashierBills bills{bill({.net = 100, .when = at(2025, 3, 5, 10, 0)}), bill({.net = 300, .when = at(2025, 3, 5, 23, 0)}),
                             bill({.net = 40, .when = at(2025, 3, 5, 20, 0), .slot = QString("Evening")})};
    const QList<CashierSalesSummary> s = summaries(bills, "all", std::nullopt, roster);
    ASSERT_EQ(s.size(), 1);
    ASSERT_EQ(s[0].timeSlots.size(), 3);
    EXPECT_EQ(s[0].timeSlots[0].slotLabel, bobNight.slotDisplay()) << "highest net first";
    EXPECT_EQ(s[0].timeSlots[2].slotLabel, "Evening");
    // The padding around the filter text is trimmed before comparing, but letter case is not
    // folded, as the next check with "evening" shows.
    const QList<CashierSalesSummary> evening = summaries(bills, "all", std::nullopt, roster, QString(" Evening "));
    ASSERT_EQ(evening.size(), 1);
    EXPECT_EQ(evening[0].netSales, sheetRs(40)) << "the slot filter keeps that slot's bills";
    EXPECT_TRUE(summaries(bills, "all", std::nullopt, roster, QString("evening")).isEmpty()) << "the filter is exact";

    // The summaries given the labels resolved once count as the summaries that resolve them.
    const CashierSlotLabels held = resolveCashierSlotLabels(bills, roster);
    // Covers no filter, a padded one, one that matches nothing because of its case, and a label
    // that came from the roster and not from the bill.
    for (const std::optional<QString>& slot : {std::optional<QString>(), std::optional<QString>(" Evening "), std::optional<QString>("evening"),
                                               std::optional<QString>(bobNight.slotDisplay())}) {
        SCOPED_TRACE(slot.value_or("no slot").toStdString());
        const QList<CashierSalesSummary> plain = summaries(bills, "all", std::nullopt, roster, slot);
        // The held labels line up with bills by position, so they must be resolved from this same
        // list in this same order.
        const QList<CashierSalesSummary> given = computeCashierSalesSummaries(bills, held, "all", std::nullopt, slot, kNow);
        ASSERT_EQ(given.size(), plain.size());
        for (qsizetype i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(given[i].netSales, plain[i].netSales);
            ASSERT_EQ(given[i].timeSlots.size(), plain[i].timeSlots.size());
            for (qsizetype k = 0; k < plain[i].timeSlots.size(); ++k) {
                EXPECT_EQ(given[i].timeSlots[k].slotLabel, plain[i].timeSlots[k].slotLabel);
                EXPECT_EQ(given[i].timeSlots[k].billCount, plain[i].timeSlots[k].billCount);
                EXPECT_EQ(given[i].timeSlots[k].netSales, plain[i].timeSlots[k].netSales);
            }
        }
    }
}

TEST(CashierSalesAnalytics, PeriodBounds)
{
    // First and last day are the same and both are included, so the range runs from 00:00:00 on 3
    // March up to, but not including, 00:00:00 on 4 March.
    const CashierDateRange march3{QDate(2025, 3, 3), QDate(2025, 3, 3)};
    // A picked range overrides the key: a bill of 3 March counts under "today" although kNow is 5
    // March. For "7d" the first day is six days before today, and since February 2025 has 28 days,
    // 5 March leads back to 27 February.
    const struct {
        const char* name;
        QString key;
        std::optional<CashierDateRange> range;
        QDateTime when;
        bool counts;
    } cases[] = {
        {"today from midnight", "today", std::nullopt, at(2025, 3, 5, 0, 0, 0), true},
        {"not the second before", "today", std::nullopt, at(2025, 3, 4, 23, 59, 59), false},
        {"today has no end", "today", std::nullopt, at(2025, 3, 9, 12, 0), true},
        {"seven days from six days back", "7d", std::nullopt, at(2025, 2, 27, 0, 0, 0), true},
        {"not the second before them", "7d", std::nullopt, at(2025, 2, 26, 23, 59, 59), false},
        {"all time", "all", std::nullopt, at(2019, 1, 1, 9, 0), true},
        {"a picked day's first second", "today", march3, at(2025, 3, 3, 0, 0, 0), true},
        {"a picked day's last second", "all", march3, at(2025, 3, 3, 23, 59, 59), true},
        {"not the next day", "all", march3, at(2025, 3, 4, 0, 0, 0), false},
        {"not the day before", "all", march3, at(2025, 3, 2, 23, 59, 59), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same instant written in UTC counts the same: bounds are local instants.
        for (const QDateTime& when : {c.when, c.when.toUTC()}) {
            const CashierBills bills{bill({.when = when})};
            EXPECT_EQ(summaries(bills, c.key, c.range).size(), c.counts ? 1 : 0);
            // The store total is the window to check here, as it holds each bill inside the
            // period, whoever the cashier is and wherever the shift begins.
            EXPECT_EQ(computeCashierBeforeAfterComparison(bills, "Ali", c.range, c.key, kNow).storeTotal.billCount, c.counts ? 1 : 0);
            // The day view takes a range but no period key, so without a range there is no bound
            // for it to apply and the expected count would not hold.
            if (c.range) {
                EXPECT_EQ(buildWholeTrackingDateGroups(bills, c.range, std::nullopt, {}).size(), c.counts ? 1 : 0);
            }
        }
    }
}

TEST(CashierSalesAnalytics, ComparisonWindows)
{
    // Ali's first and last bills set the window, 10:00 to 12:00. Bob's three bills of 1000 sit on
    // its start, inside it and on its end, so one that leaked into before or after would shift
    // that window's net by 1000.
    const CashierBills bills{
        bill({.cashier = QString("Bob"), .net = 90, .when = at(2025, 3, 5, 9, 0)}),
        bill({.cashier = QString("Ali"), .net = 200, .when = at(2025, 3, 5, 10, 0), .lines = {line("Tea", 2, 100)}}),
        bill({.cashier = QString("Bob"), .net = 1000, .when = at(2025, 3, 5, 10, 0)}),
        bill({.cashier = QString("Bob"), .net = 1000, .when = at(2025, 3, 5, 11, 0)}),
        bill({.cashier = QString("ali"), .net = 400, .when = at(2025, 3, 5, 12, 0), .lines = {line("Tea", 3, 100), line("Milk", -1, 50)}}),
        bill({.cashier = QString("Bob"), .net = 1000, .when = at(2025, 3, 5, 12, 0)}),
        bill({.cashier = QString("Bob"), .net = 60, .when = at(2025, 3, 5, 13, 0)}),
        bill({.cashier = QString("Bob"), .net = -30, .when = at(2025, 3, 5, 14, 0), .returnedFrom = QString("x")}),
    };
    const CashierBeforeAfterComparison c = computeCashierBeforeAfterComparison(bills, "ALI", std::nullopt, "today", kNow);
    ASSERT_TRUE(c.windowStart && c.windowEnd);
    EXPECT_EQ(*c.windowStart, at(2025, 3, 5, 10, 0));
    EXPECT_EQ(*c.windowEnd, at(2025, 3, 5, 12, 0));
    EXPECT_EQ(c.before.billCount, 1) << "a bill at the window's start is in no window";
    EXPECT_EQ(c.before.netSales, sheetRs(90));
    EXPECT_EQ(c.cashierWork.billCount, 2);
    // Tea 2 + 3 = 5. The milk line of -1 neither adds to nor subtracts from the units; it shows up
    // as the one return of the shift.
    EXPECT_EQ(c.cashierWork.unitsSold, 5) << "returned lines are not units sold";
    EXPECT_EQ(c.cashierWork.returnCount, 1);
    EXPECT_EQ(c.cashierWork.netSales, sheetRs(600));
    EXPECT_EQ(c.cashierWork.avgBill, sheetRs(300));
    EXPECT_EQ(c.after.billCount, 1) << "a bill at the window's end is in no window; the return is after it";
    EXPECT_EQ(c.after.returnCount, 1);
    // The later sale of 60 less the return bill of 30. The return lowers the net but is not
    // counted as a bill.
    EXPECT_EQ(c.after.netSales, sheetRs(30));
    EXPECT_EQ(c.storeTotal.billCount, 7) << "the store total holds every bill";
    // 90 + 200 + 400 + 3 × 1000 + 60 - 30 = 3720, including Bob's bills during the shift that
    // belong to neither before nor after. That is why the other three windows do not add up to the
    // store total.
    EXPECT_EQ(c.storeTotal.netSales, sheetRs(3720));
    // The deltas compare the shift with the time before it, leaving out the time after: 600 - 90 =
    // 510 in net, and 300 - 90 = 210 in average bill.
    EXPECT_EQ(c.deltaNetSales, sheetRs(510));
    EXPECT_EQ(c.deltaAvgBill, sheetRs(210));

    const CashierBeforeAfterComparison nobody = computeCashierBeforeAfterComparison(bills, "Zara", std::nullopt, "all", kNow);
    EXPECT_FALSE(nobody.windowStart);
    EXPECT_EQ(nobody.before.billCount, 7) << "without the cashier, everything is before";
    EXPECT_EQ(nobody.after.billCount, 0);
    // The absent cashier's own window is empty, so the delta is 0 less everything before, which
    // here is the whole store.
    EXPECT_EQ(nobody.deltaNetSales, -sheetRs(3720));
    EXPECT_EQ(nobody.deltaAvgBill, -nobody.storeTotal.avgBill);

    const CashierBills onlyReturns{bill({.net = -500, .returnedFrom = QString("x")})};
    const CashierBeforeAfterComparison returns = computeCashierBeforeAfterComparison(onlyReturns, "Ali", std::nullopt, "all", kNow);
    // A cashier with returns alone has no bills to divide by, so the average stays zero while the
    // net is still -500.
    EXPECT_EQ(returns.cashierWork.billCount, 0);
    EXPECT_EQ(returns.cashierWork.avgBill, Money{});
    EXPECT_EQ(returns.cashierWork.netSales, -sheetRs(500));
}

TEST(CashierSalesAnalytics, ProductsBillsAndOrder)
{
    // The bills are listed out of date order and two share the number "A-2", so newest-first
    // sorting and the removal of repeated numbers are both put to the test.
    const CashierBills bills{
        bill({.net = 300, .when = at(2025, 3, 4, 9, 0), .lines = {line(" Tea ", 2, 100), line("", 1, 10)}, .number = "A-1"}),
        bill({.net = 500, .when = at(2025, 3, 5, 9, 0), .lines = {line("Tea", 1.5, 100), line("Tea", 1, 100), line("tea", 1, 5)}, .number = "A-2"}),
        bill({.net = 90, .when = at(2025, 3, 3, 9, 0), .lines = {line("Tea", 1, 90)}, .number = "A-2"}),
        bill({.cashier = QString("Bob"), .net = 9000, .when = at(2025, 3, 2, 9, 0)}),
    };
    const QList<CashierSalesSummary> s = summaries(bills);
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].cashierName, "Bob") << "highest net first";
    const CashierSalesSummary& ali = s[1];
    ASSERT_EQ(ali.invoices.size(), 3u);
    EXPECT_EQ(ali.invoices[0]->invoiceNumber, "A-2") << "newest first";
    EXPECT_EQ(ali.invoices[2]->createdAt, at(2025, 3, 3, 9, 0));
    ASSERT_EQ(ali.products.size(), 3);
    const CashierProductSale& tea = ali.products[0];
    EXPECT_EQ(tea.productName, "Tea") << "names are trimmed, case kept";
    // Over three bills, 2 + 1.5 + 1 + 1 = 5.5, worth 200 + 150 + 100 + 90 = 540. The padded " Tea
    // " joins in, the lower-case "tea" does not.
    EXPECT_DOUBLE_EQ(tea.quantity, 5.5);
    EXPECT_EQ(tea.amount, sheetRs(540));
    // One time per line sold, not per bill: the bill of 5 March has two "Tea" lines and gives two
    // equal times. Newest comes first, as with the bills.
    EXPECT_EQ(tea.soldAt.size(), 4);
    EXPECT_EQ(tea.soldAt.first(), at(2025, 3, 5, 9, 0));
    EXPECT_EQ(tea.soldAt.last(), at(2025, 3, 3, 9, 0));
    EXPECT_EQ(tea.billNumbers, (QStringList{"A-2", "A-1"})) << "a number once, even when two bills carry it";
    EXPECT_EQ(ali.products[1].productName, "Item") << "a blank name";
    // The amounts fall from 540 for "Tea" to 10 for "Item" and 5 for "tea".
    EXPECT_EQ(ali.products[2].productName, "tea");
}

TEST(CashierSalesAnalytics, DayByDayTracking)
{
    const CashierBills bills{
        bill({.cashier = QString("Ali"), .net = 100, .when = at(2025, 3, 4, 9, 0), .number = "K-1", .party = QString("Khalid Traders")}),
        bill({.cashier = QString("Sana"), .net = 250, .when = at(2025, 3, 5, 18, 0), .lines = {line("Basmati Rice", 1, 250)}, .number = "K-2"}),
        bill({.cashier = QString("Ali"), .net = -40, .when = at(2025, 3, 5, 9, 0), .returnedFrom = QString("b-1"), .number = "K-3"}),
    };
    const QList<WholeTrackingDateGroup> days = buildWholeTrackingDateGroups(bills, std::nullopt, std::nullopt, {});
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].dateLabel, "05 Mar 2025 (Wed)") << "newest day first";
    EXPECT_EQ(days[0].billCount, 2);
    // The return keeps its sign here: 250 - 40 = 210, and it still counts as one of the day's two
    // bills.
    EXPECT_EQ(days[0].netSales, sheetRs(210));
    EXPECT_EQ(days[0].invoices[0]->invoiceNumber, "K-2") << "newest first within the day";
    ASSERT_EQ(days[0].cashiers.size(), 2);
    // Second because Sana's bill at 18:00 is newer than his at 09:00.
    EXPECT_EQ(days[0].cashiers[1].first, "Ali");
    EXPECT_EQ(days[0].cashiers[1].second.netSales, -sheetRs(40));
    EXPECT_EQ(days[1].dateLabel, "04 Mar 2025 (Tue)");

    // The query is trimmed, ignores letter case and matches part of a text. In order, the first
    // four hits come from the bill number, the party, a product line and the cashier's name. A
    // query of blanks filters nothing, so all three bills remain.
    const struct {
        const char* query;
        int bills;
    } searches[] = {{"k-3", 1}, {" KHALID ", 1}, {"rice", 1}, {"sana", 1}, {"owner", 0}, {"  ", 3}, {"k-", 3}};
    for (const auto& q : searches) {
        int found = 0;
        // The matches may fall on different days, so the bills are summed over all the groups
        // returned.
        for (const WholeTrackingDateGroup& d : buildWholeTrackingDateGroups(bills, std::nullopt, std::nullopt, QString(q.query)))
            found += d.billCount;
        EXPECT_EQ(found, q.bills) << q.query;
    }
    // Cashier filter and search must both match: K-1 is Ali's bill, so the same search under Sana
    // finds nothing.
    EXPECT_EQ(buildWholeTrackingDateGroups(bills, std::nullopt, QString("ali"), QString("k-1")).size(), 1);
    EXPECT_TRUE(buildWholeTrackingDateGroups(bills, std::nullopt, QString("sana"), QString("k-1")).isEmpty());
}

TEST(CashierSalesAnalytics, QuantityText)
{
    // Adding 0.1 thirty times does not land exactly on 3 in binary floating point. The text must
    // still read "3", so the whole-number check needs a tolerance and cannot be an exact
    // comparison.
    double tenths = 0;
    for (int i = 0; i < 30; ++i)
        tenths += 0.1;
    // Whole values print without decimals, others with two. 0.125 is held exactly in binary, so it
    // is a true tie and must round up to 0.13. Negative zero must lose its sign, and 1234567 must
    // come out without grouping or an exponent.
    const struct {
        double value;
        const char* text;
    } cases[] = {{3, "3"}, {2.5, "2.50"}, {0.125, "0.13"}, {tenths, "3"}, {-2, "-2"}, {-0.0, "0"}, {0, "0"}, {1234567, "1234567"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatCashierQuantity(c.value), c.text) << c.value;
}

} // namespace
} // namespace tv
