// The live settlement's own rules: what a typed reserve keeps and shares, where the next
// settlement's period starts in a month that has distributions, and the calculation it records.
#include "features/partnerships/services/partnership_live_settlement.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::rs;
namespace settlement = partnership_live_settlement;

// Calls the settlement functions with values built in memory, with no database or provider behind
// them. The moment is passed in as this constant, so the expected dates stay fixed. The first two
// tests take the typed reserve and the period's start separately; the last checks that
// calculation() brings both together with the month's figures.
const QDateTime kNow(QDate(2026, 12, 21), QTime(15, 0));

// A period of four calendar days that ends at 18:30, so a next start at midnight shows that the
// day counts and not the moment.
ProfitCalculationModel ended(const char* status, QDate end)
{
    ProfitCalculationModel c;
    c.status = QLatin1String(status);
    c.startDate = QDateTime(end.addDays(-3), QTime(0, 0));
    c.endDate = QDateTime(end, QTime(18, 30));
    return c;
}

TEST(PartnershipLiveSettlement, TheReserveAsTyped)
{
    struct Case {
        const char* typed;
        double percent;
        Money reserved, toDivide;
    };
    // Of 60,000, a typed 12.5 with blanks round it keeps 7,500 and shares 52,500. Empty, wordy and
    // negative input counts as 0, and anything above 100 as 100. "nan" has its own case because Qt
    // can parse it as a number.
    const Case cases[] = {
        {"10", 10, rs(6000), rs(54000)}, {"", 0, {}, rs(60000)},        {"ten", 0, {}, rs(60000)}, {"-5", 0, {}, rs(60000)},
        {"150", 100, rs(60000), {}},     {" 12.5 ", 12.5, rs(7500), rs(52500)}, {"nan", 0, {}, rs(60000)},
    };
    for (const Case& c : cases) {
        const settlement::Split split = settlement::split(rs(60000), QLatin1String(c.typed));
        EXPECT_DOUBLE_EQ(split.percent, c.percent) << c.typed;
        EXPECT_EQ(split.reserved, c.reserved) << c.typed;
        EXPECT_EQ(split.toDivide, c.toDivide) << c.typed;
    }
    EXPECT_EQ(settlement::split(Money(), "10").toDivide, Money()) << "nothing to settle shares nothing";
}

TEST(PartnershipLiveSettlement, ThePeriodStartsAfterTheMonthsLastDistributedOne)
{
    struct Case {
        const char* what;
        QList<ProfitCalculationModel> calculations;
        QDate start;
    };
    // The later of the two stands first in its list, so taking the last element would give the 4th
    // and not the 15th. A period that ended today moves the start to tomorrow, past kNow.
    const Case cases[] = {
        {"none", {}, QDate(2026, 12, 1)},
        {"last month's", {ended("distributed", QDate(2026, 11, 30))}, QDate(2026, 12, 1)},
        {"one on the 10th", {ended("distributed", QDate(2026, 12, 10))}, QDate(2026, 12, 11)},
        {"the latest of two", {ended("distributed", QDate(2026, 12, 14)), ended("distributed", QDate(2026, 12, 3))}, QDate(2026, 12, 15)},
        {"an approved one is not distributed", {ended("approved", QDate(2026, 12, 15))}, QDate(2026, 12, 1)},
        {"one settled earlier today", {ended("distributed", QDate(2026, 12, 21))}, QDate(2026, 12, 22)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settlement::periodStart(kNow, c.calculations), QDateTime(c.start, QTime(0, 0))) << c.what;
}

TEST(PartnershipLiveSettlement, TheCalculationItRecords)
{
    PartnershipModel ship;
    ship.id = QStringLiteral("PSHIP_1");
    ship.businessId = QStringLiteral("biz");
    LiveCashSummary month;
    month.periodIn = rs(100000);
    month.periodOut = rs(40000);
    month.alreadyDistributed = rs(20000);
    // 100,000 in less 40,000 out less 20,000 settled is 40,000, and the period that ended on the
    // 9th puts the start on the 10th.
    const ProfitCalculationModel c =
        settlement::calculation(ship, month, QStringLiteral("150"), kNow, {ended("distributed", QDate(2026, 12, 9))}, QStringLiteral("CALC_LIVE_1"));
    EXPECT_EQ(c.id, "CALC_LIVE_1");
    EXPECT_EQ(c.partnershipId, "PSHIP_1");
    EXPECT_EQ(c.businessId, "biz");
    EXPECT_EQ(c.periodTitle, "Live Period Settlement (21 Dec 2026)");
    EXPECT_EQ(c.startDate, QDateTime(QDate(2026, 12, 10), QTime(0, 0)));
    EXPECT_EQ(c.endDate, kNow);
    EXPECT_EQ(c.status, "approved");
    EXPECT_EQ(c.calculationType, "automatic");
    EXPECT_EQ(c.netProfitLoss(), rs(40000)) << "what the month shows beyond the earlier settlement";
    EXPECT_DOUBLE_EQ(c.retainedProfitPercent, 100) << "a reserve above 100 keeps it all and shares nothing";
    EXPECT_EQ(c.distributableProfit(), Money());
    EXPECT_EQ(c.notes, "Settled via Live Profit Engine from cash entries.");
}

} // namespace
} // namespace tv
