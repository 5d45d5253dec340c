// The partnership records' reading and writing rules and the calculation's derived figures.
#include "core/utils/amount_text.h"
#include "features/partnerships/models/agreement_document_model.h"
#include "features/partnerships/models/capital_transaction_model.h"
#include "features/partnerships/models/partner_model.h"
#include "features/partnerships/models/partnership_audit_model.h"
#include "features/partnerships/models/partnership_model.h"
#include "features/partnerships/models/payout_model.h"
#include "features/partnerships/models/profit_calculation_model.h"
#include "features/partnerships/models/profit_distribution_model.h"
#include "support/fake_clock.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::rs;

// Passes stored rows, as QVariantMaps, through the partnership models' fromMap and toMap and
// compares what comes out: fallbacks for missing or unreadable values, dates, amounts to the paisa
// and the calculation's derived figures. No database is involved; the models are built from
// literal maps or by setting their fields. The fixture keeps a fake clock at a fixed moment, so a
// model that falls back to the current time yields a value that can be compared exactly.
class PartnershipRecordsTest : public ::testing::Test {
protected:
    const QDateTime m_now{QDate(2026, 6, 10), QTime(9, 30)};
    // Declared after m_now because members are initialised in declaration order and the clock
    // takes its moment from m_now.
    test::FakeClock m_clock{m_now};
};

TEST_F(PartnershipRecordsTest, PartnershipReadsItsDefaults)
{
    // Covers the ways a value can be absent: a null QVariant, a text that is no date, and keys
    // left out altogether such as notes or start_date. The unknown key must not disturb the
    // reading.
    const QVariantMap row{{"id", "PSHIP_1"}, {"currency", QVariant()}, {"payout_policy", QVariant()}, {"status", QVariant()},
                          {"created_at", "not a date"}, {"updated_at", "also not"}, {"unknown_key", 5}};
    const PartnershipModel p = PartnershipModel::fromMap(row);
    EXPECT_EQ(p.id, "PSHIP_1");
    EXPECT_EQ(p.currency, "PKR");
    EXPECT_EQ(p.payoutPolicy, "monthly");
    EXPECT_EQ(p.status, "active");
    EXPECT_EQ(p.profitSharingMethod, "proportional");
    EXPECT_EQ(p.lossSharingMethod, "proportional");
    EXPECT_EQ(p.financialYear, "2026");
    // A required date falls back to the clock's moment both for unreadable text (created_at) and
    // for a missing key (start_date). The optional updated_at gets the same kind of garbage but
    // stays empty.
    EXPECT_EQ(p.createdAt, m_now);
    EXPECT_EQ(p.startDate, m_now);
    EXPECT_FALSE(p.updatedAt.has_value());
    EXPECT_FALSE(p.notes.has_value());
}

TEST_F(PartnershipRecordsTest, DatesReadAndWriteAsLocalIsoText)
{
    struct Case {
        const char* what;
        QVariant stored;
        std::optional<QDateTime> read;
        // Null skips the check of the written text. The zoned case needs that, since its local
        // text depends on the time zone of the machine running the test.
        const char* written;
    };
    // The 5 seconds and 250 milliseconds are there so that a reader or writer that drops the
    // fraction fails.
    const QDateTime noon(QDate(2026, 6, 1), QTime(12, 0, 5, 250));
    const Case cases[] = {
        {"bare date is local midnight", "2026-06-01", QDateTime(QDate(2026, 6, 1), QTime(0, 0)), "2026-06-01T00:00:00.000"},
        {"date-time without zone is local", "2026-06-01T12:00:05.250", noon, "2026-06-01T12:00:05.250"},
        {"microseconds are read", "2026-06-01T12:00:05.250000", noon, "2026-06-01T12:00:05.250"},
        {"a zoned time is shown locally", "2026-06-01T12:00:05.250Z", QDateTime(QDate(2026, 6, 1), QTime(12, 0, 5, 250), Qt::UTC),
         nullptr},
        {"garbage is null", "31/06/2026", std::nullopt, nullptr},
        {"null is null", QVariant(), std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One stored value goes into an optional and a required date column, because the two treat
        // an unreadable value differently.
        const PartnerModel p = PartnerModel::fromMap({{"updated_at", c.stored}, {"joining_date", c.stored}});
        ASSERT_EQ(p.updatedAt.has_value(), c.read.has_value());
        if (!c.read) {
            EXPECT_EQ(p.joiningDate, m_now) << "a required date that does not read is the moment of reading";
            EXPECT_TRUE(p.toMap().value("updated_at").isNull());
            // The checks below dereferences c.read and p.updatedAt, which are both empty here.
            continue;
        }
        // QDateTime compares moments, not clock faces, so the UTC expectation of the zoned case
        // equals the local time the model holds.
        EXPECT_EQ(*p.updatedAt, *c.read);
        EXPECT_EQ(p.joiningDate, *c.read);
        if (c.written)
            EXPECT_EQ(p.toMap().value("updated_at").toString(), c.written);
        EXPECT_EQ(PartnerModel::fromMap(p.toMap()).updatedAt, p.updatedAt) << "a written date reads back as itself";
    }
}

TEST_F(PartnershipRecordsTest, AmountsReadToThePaisa)
{
    struct Case {
        const char* what;
        QVariant stored;
        Money read;
    };
    // Doubles are rounded to the nearest paisa: 0.1 + 0.2 is slightly more than 0.3 and gives 30
    // paisas, while 1234.565000001 is 123456.5000001 paisas, just past the half, and gives 123457.
    // Text that is no number reads as zero, as a missing amount does.
    const Case cases[] = {
        {"an integer", 5000, rs(5000)},
        {"a real", 5000.0, rs(5000)},
        {"missing", QVariant(), Money{}},
        {"binary noise of a sum", 0.1 + 0.2, Money::fromPaisas(30)},
        {"just under a paisa boundary", 1234.565000001, Money::fromPaisas(123457)},
        {"negative", -200.5, Money::fromPaisas(-20050)},
        {"numeric text", "250000", rs(250000)},
        {"not a number", "abc", Money{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVariantMap row;
        // An invalid QVariant stands for a missing column, so the key is left out of the row
        // instead of being stored as null.
        if (c.stored.isValid())
            row.insert("amount", c.stored);
        const CapitalTransactionModel t = CapitalTransactionModel::fromMap(row);
        EXPECT_EQ(t.amount, c.read);
        EXPECT_EQ(CapitalTransactionModel::fromMap(t.toMap()).amount, c.read) << "written and read back unchanged";
    }
    EXPECT_EQ(amountGroupedPaisasText(QStringLiteral("Rs"), CapitalTransactionModel::fromMap({{"amount", 5000}}).amount), "Rs 5,000.00");
    // The map carries rupees, not paisas: an amount held as 500000 paisas is written as 5000.0.
    EXPECT_EQ(CapitalTransactionModel::fromMap({{"amount", 5000}}).toMap().value("amount").toDouble(), 5000.0);
}

TEST_F(PartnershipRecordsTest, CalculationFigures)
{
    // The retained percent is held within 0-100: a negative reserve would hand out more than the
    // net profit, a reserve above 100 would keep more than there is.
    struct Case {
        const char* what;
        // Inputs and expected figures are whole rupees; they go into the row as doubles and are
        // compared through rs().
        qint64 revenue, cogs, opex, other, taxes, adjustments;
        double retainedPercent;
        qint64 gross, net, retained, distributable;
        bool profitable;
    };
    // The first case runs 1000 - 400 = 600 gross, then 600 - 100 - 50 - 50 = 400 net; 10 percent
    // of that, 40, is retained and 360 is left to distribute. Adjustments are added to the net:
    // 600 + 100 = 700. With a net of zero or below, nothing is retained or distributed.
    const Case cases[] = {
        {"profit with a reserve", 1000, 400, 100, 50, 50, 0, 10, 600, 400, 40, 360, true},
        {"a loss", 1000, 900, 200, 100, 0, 0, 10, 100, -200, 0, 0, false},
        {"exactly nothing", 1000, 600, 400, 0, 0, 0, 10, 400, 0, 0, 0, false},
        {"adjustment adds", 1000, 400, 0, 0, 0, 100, 0, 600, 700, 0, 700, true},
        {"reserve above 100 keeps all", 100, 0, 0, 0, 0, 0, 150, 100, 100, 100, 0, true},
        {"negative reserve keeps nothing", 100, 0, 0, 0, 0, 0, -10, 100, 100, 0, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row also carries a gross profit of 1 and a distributable profit of 99999, which
        // contradict its inputs. The figures must come from the inputs, whatever was stored.
        ProfitCalculationModel calc = ProfitCalculationModel::fromMap(
            {{"revenue", double(c.revenue)}, {"cogs", double(c.cogs)}, {"operating_expenses", double(c.opex)},
             {"other_expenses", double(c.other)}, {"taxes", double(c.taxes)}, {"adjustments", double(c.adjustments)},
             {"retained_profit_percent", c.retainedPercent}, {"gross_profit", 1.0}, {"distributable_profit", 99999.0}});
        EXPECT_EQ(calc.grossProfit(), rs(c.gross));
        EXPECT_EQ(calc.netProfitLoss(), rs(c.net));
        EXPECT_EQ(calc.retainedProfitAmount(), rs(c.retained));
        EXPECT_EQ(calc.distributableProfit(), rs(c.distributable));
        EXPECT_EQ(calc.isProfitable(), c.profitable);
        const QVariantMap written = calc.toMap();
        EXPECT_EQ(written.value("gross_profit").toDouble(), double(c.gross)) << "a stored figure that disagrees is written anew";
        EXPECT_EQ(written.value("net_profit_loss").toDouble(), double(c.net));
        EXPECT_EQ(written.value("retained_profit_amount").toDouble(), double(c.retained));
        EXPECT_EQ(written.value("distributable_profit").toDouble(), double(c.distributable));
        // The two shares must split a profit without remainder; for a loss or a zero net both are
        // zero, so their sum is zero and not the net.
        EXPECT_EQ(calc.retainedProfitAmount() + calc.distributableProfit(), c.profitable ? rs(c.net) : Money{});
    }
}

TEST_F(PartnershipRecordsTest, ReservesRoundToThePaisaAndAddUp)
{
    ProfitCalculationModel calc;
    calc.revenue = Money::fromPaisas(100001); // 1000.01
    // 33.3333 percent of 100001 paisas is about 33333.63, rounded to 33334. The distributable
    // share has to be the rest, 66667: rounded on its own it would be 66666, and one paisa would
    // vanish from the sum.
    calc.retainedProfitPercent = 33.3333;
    EXPECT_EQ(calc.retainedProfitAmount(), Money::fromPaisas(33334)); // 333.3366…
    EXPECT_EQ(calc.retainedProfitAmount() + calc.distributableProfit(), calc.netProfitLoss());
    // NaN answers false to every ordering comparison, so a plain range check may let it through.
    // It has to count as no reserve, leaving the whole net distributable.
    calc.retainedProfitPercent = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(calc.distributableProfit(), calc.netProfitLoss());
}

TEST_F(PartnershipRecordsTest, GettersAndLabels)
{
    // The status is matched without regard to case, and an empty text does not count as active.
    for (const auto& [status, active] : {std::pair{"ACTIVE", true}, {"Active", true}, {"inactive", false}, {"", false}})
        EXPECT_EQ(PartnerModel::fromMap({{"status", status}}).isActive(), active) << status;

    struct Movement {
        const char* type;
        bool credit;
        // What a movement of 100 does to the partner's capital: plus for a credit, minus for a
        // debit, zero for a type that is not known.
        qint64 signedRupees;
        const char* label;
    };
    for (const Movement& m : {Movement{"initial_investment", true, 100, "Initial Investment"},
                              {"additional_investment", true, 100, "Additional Capital"},
                              {"profit_credit", true, 100, "Profit Allocation"},
                              {"withdrawal", false, -100, "Capital Withdrawal"},
                              {"loss_debit", false, -100, "Loss Absorption"},
                              {"bonus", false, 0, "bonus"}}) {
        // The last movement shows why isCredit alone cannot decide the sign: "bonus" is no credit,
        // yet it must not be deducted either. Its label falls back to the stored type text.
        const auto t = CapitalTransactionModel::fromMap({{"transaction_type", m.type}, {"amount", 100}});
        EXPECT_EQ(t.isCredit(), m.credit) << m.type;
        EXPECT_EQ(t.signedAmount(), rs(m.signedRupees)) << m.type;
        EXPECT_EQ(t.typeLabel(), m.label) << m.type;
    }
    for (const auto& [type, label] : {std::pair{"profit_payout", "Profit Share Disbursement"},
                                      {"capital_withdrawal", "Capital Withdrawal"},
                                      {"advance", "Partner Advance"},
                                      {"loan", "loan"}})
        EXPECT_EQ(PayoutModel::fromMap({{"payout_type", type}}).typeLabel(), label);
}

TEST_F(PartnershipRecordsTest, CopyWithChangesOnlyWhatIsGiven)
{
    PartnershipModel p;
    p.currency = "USD";
    p.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    // An argument left out or given as nullopt keeps the old value, so the currency and the update
    // time survive a change of status.
    const PartnershipModel closed = p.copyWith(std::nullopt, QStringLiteral("closed"));
    EXPECT_EQ(closed.status, "closed");
    EXPECT_EQ(closed.currency, "USD");
    EXPECT_EQ(closed.updatedAt, p.updatedAt);

    PartnerModel partner;
    partner.initialInvestment = rs(1000);
    // Both parameters are Money and go by position, the current balance first and the initial
    // investment second; swapping them would still compile.
    EXPECT_EQ(partner.copyWith(rs(750)).currentCapitalBalance, rs(750));
    EXPECT_EQ(partner.copyWith(rs(750)).initialInvestment, rs(1000));
    EXPECT_EQ(partner.copyWith(rs(750), rs(500)).initialInvestment, rs(500));
}

TEST_F(PartnershipRecordsTest, EveryRecordWritesEveryKeyAndReadsItBack)
{
    // Each map holds every column, nulls included, and a record read from its own map is itself.
    PartnerModel partner = PartnerModel::fromMap({{"id", "PTR_1"}, {"full_name", "Ali"}, {"profit_share_percent", 60}, {"phone", "0300"}});
    // The number is the count of keys the model writes, so it has to change together with the
    // model when a column is added or dropped.
    EXPECT_EQ(partner.toMap().size(), 23);
    EXPECT_TRUE(partner.toMap().contains("email"));
    // Comparing the whole maps covers all written columns at once, with no need for an equality
    // operator on the model.
    EXPECT_EQ(PartnerModel::fromMap(partner.toMap()).toMap(), partner.toMap());
    EXPECT_EQ(PartnershipModel::fromMap({}).toMap().size(), 15);
    EXPECT_EQ(CapitalTransactionModel::fromMap({}).toMap().size(), 13);
    EXPECT_EQ(ProfitCalculationModel::fromMap({}).toMap().size(), 22);
    EXPECT_EQ(ProfitDistributionModel::fromMap({}).toMap().size(), 15);
    EXPECT_EQ(PayoutModel::fromMap({}).toMap().size(), 16);
    EXPECT_EQ(AgreementDocumentModel::fromMap({}).toMap().size(), 9);
    EXPECT_EQ(PartnershipAuditModel::fromMap({}).toMap().size(), 8);
    EXPECT_EQ(AgreementDocumentModel::fromMap({}).title, "Partnership Deed");
    EXPECT_EQ(PayoutModel::fromMap({}).status, "approved");
    EXPECT_EQ(ProfitDistributionModel::fromMap({}).status, "distributed");
    const ProfitCalculationModel calc = ProfitCalculationModel::fromMap({{"revenue", 10.5}, {"status", "approved"}});
    // The written map includes the derived figures as well as the inputs, so this also shows that
    // they are worked out alike after a reading.
    EXPECT_EQ(ProfitCalculationModel::fromMap(calc.toMap()).toMap(), calc.toMap());
}

} // namespace
} // namespace tv
