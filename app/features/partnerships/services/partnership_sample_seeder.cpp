/*
 * Writes one worked partnership into the demo business step by step: tables, partnership,
 * partners, an added investment, a calculation with its distribution, payouts and last the deed.
 * Later steps use ids and list positions made by earlier ones, so the order of the steps and of
 * the tables below matters. Each write is awaited and checked before the next begins. The amounts
 * are fixed and agree with one another, while the record dates are worked out from the clock at
 * seeding.
 */
#include "partnership_sample_seeder.h"

#include "core/utils/clock.h"
#include "features/partnerships/data/partnership_repository.h"
#include "features/vouchers/services/demo_business.h"
#include "l10n/translate.h"

namespace tv::partnership_sample_seeder {

namespace {

const QString kNoDemoBusiness = QStringLiteral("The demo business could not be made: no demo partnership was saved.");

Money rs(qint64 rupees)
{
    return Money::fromRupees(rupees);
}

// The three demo partners, as the deed names them.
struct DemoPartner {
    const char* suffix;
    const char* code;
    const char* name;
    qint64 initial;
    qint64 additional;
    double share;
    const char* role;
    const char* method;
    const char* phone;
    const char* email;
    const char* cnic;
    const char* address;
    const char* paymentDetails;
};

// The row order is a contract: the shares below are matched to the partners by position, and the
// added investment and the payouts pick their partner by index. The agreed shares add up to 100
// (50 + 30 + 20). A null paymentDetails makes the seeder build a wallet text from the phone number
// instead.
const DemoPartner kPartners[] = {
    {"_P1", "PTR-001", "Demo Partner One", 500000, 0, 50, "Managing Partner - Senior oversight and banking signatory.", "bank_transfer",
     "0300-1112233", "partner.one@example.com", "35202-1234567-1", "12 Mall Road, Lahore", "Meezan Bank - IBAN PK36MEZN0001020304050607"},
    {"_P2", "PTR-002", "Demo Partner Two", 300000, 50000, 30, "Operations & Procurement Partner.", "bank_transfer", "0321-4445566",
     "partner.two@example.com", "42101-7654321-3", "45 Shahrah-e-Faisal, Karachi", "HBL - Account 0012-3456789-01"},
    {"_P3", "PTR-003", "Demo Partner Three", 200000, 0, 20, "Silent / Capital Partner.", "easypaisa", "0345-7778899",
     "partner.three@example.com", "61101-2468135-7", "8 Blue Area, Islamabad", nullptr},
};

// The distribution as the partners' meeting approved it: 211,500 shared by capital, the 23,500
// reserve set against each share.
struct DemoShare {
    double percent;
    qint64 allocated;
    qint64 retained;
    qint64 net;
};
// One row per partner, in the order of kPartners. The percentages are the capital shares rounded
// to one decimal: 500,000 of 1,050,000 is 47.6. Each allocation is that part of the 235,000 profit
// before the reserve, so 47.6% gives 111,860. The allocations add up to 235,000, the retained
// parts to 23,500 and the net parts to 211,500. Half rupees in the reserve are settled by hand
// (7,825 and 4,489) so that the totals hold; a changed figure needs its whole column added up
// again.
const DemoShare kShares[] = {{47.6, 111860, 11186, 100674}, {33.3, 78255, 7825, 70430}, {19.1, 44885, 4489, 40396}};

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

// The live business id is taken by value because the coroutine still reads it after its first
// suspension, when a caller's temporary could be gone. The repository is only referenced, so it
// must outlive the task.
QCoro::Task<QueryOutcome<SeededDemo>> seedDemoPartnership(PartnershipRepository& repository, QString liveBusinessId)
{
    using Outcome = QueryOutcome<SeededDemo>;
    const std::optional<QString> business = co_await demo_business::findOrCreate(repository.context(), liveBusinessId);
    // The last test keeps the demo out of the live book: when the demo business turns out to be
    // the live one, the seeding stops before its first write to the repository.
    if (!business || business->isEmpty() || *business == liveBusinessId)
        co_return Outcome{std::nullopt, translate(kNoDemoBusiness)};
    const QString businessId = *business;
    // The first failing step ends the seeding with its reason; what was stored before stays.
    PartnershipWrite written;
    // The tables come first, since the lookup below already reads them.
    written = co_await repository.ensureTablesCreated();
    if (!written.ok())
        co_return Outcome{std::nullopt, written.error};

    // Built from the business id and not from the clock, so a second seeding arrives at the same
    // id and can find the first one's record.
    const QString partnershipId = QStringLiteral("PSHIP_DEMO_") + businessId.left(8);
    // The demo is there already: it is shown again, not added to (a second investment and two
    // more payouts would break its figures).
    const QueryOutcome<std::optional<PartnershipModel>> existing = co_await repository.getPartnershipById(partnershipId);
    if (!existing.ok())
        co_return Outcome{std::nullopt, existing.error};
    // Two optionals are nested here: the outer one is filled once the read succeeded, the inner
    // one only when the partnership exists.
    if (*existing.value)
        co_return Outcome{SeededDemo{businessId, partnershipId}, {}};

    // Read once and shared, so that the month, the year, the id stamp and the distribution and
    // payout dates cannot fall on two sides of midnight.
    const QDateTime moment = Clock::instance().now();
    const QDate today = moment.date();
    const int year = today.year();
    const QDateTime newYear(QDate(year, 1, 1), QTime(0, 0));
    const QDateTime monthStart(QDate(year, today.month(), 1), QTime(0, 0));
    const QString stamp = QString::number(moment.toMSecsSinceEpoch());

    PartnershipModel partnership;
    partnership.id = partnershipId;
    partnership.businessId = businessId;
    partnership.name = QStringLiteral("Demo General Trading Partnership");
    partnership.businessName = QStringLiteral("Demo Enterprises");
    partnership.code = QStringLiteral("PART-202610-001");
    partnership.currency = QStringLiteral("PKR");
    partnership.startDate = newYear;
    partnership.financialYear = QStringLiteral("%1-%2").arg(year).arg(year + 1);
    partnership.profitSharingMethod = QStringLiteral("proportional");
    partnership.lossSharingMethod = QStringLiteral("proportional");
    partnership.payoutPolicy = QStringLiteral("monthly");
    partnership.status = QStringLiteral("active");
    partnership.notes = QStringLiteral("Premier partnership for commercial wholesale trade, logistics and general import distribution.");
    partnership.createdAt = newYear;
    written = co_await repository.createPartnership(partnership);
    if (!written.ok())
        co_return Outcome{std::nullopt, written.error};

    QList<PartnerModel> partners;
    for (const DemoPartner& d : kPartners) {
        PartnerModel p;
        p.id = partnershipId + text(d.suffix);
        p.partnershipId = partnershipId;
        p.businessId = businessId;
        p.code = text(d.code);
        p.fullName = text(d.name);
        p.phone = text(d.phone);
        p.email = text(d.email);
        p.cnic = text(d.cnic);
        p.address = text(d.address);
        p.joiningDate = newYear;
        p.initialInvestment = rs(d.initial);
        p.additionalInvestment = rs(d.additional);
        // The balance holds the later investment from the start: for the second partner 300,000 +
        // 50,000 = 350,000, the same figure the investment's transaction gives as its balance
        // after. The opening sum handed to createPartner is the initial 300,000 alone, because the
        // 50,000 has a transaction of its own.
        p.currentCapitalBalance = rs(d.initial + d.additional);
        p.profitSharePercent = d.share;
        p.lossSharePercent = d.share;
        p.agreementDetails = text(d.role);
        p.agreementVersion = QStringLiteral("1.0");
        p.agreementEffectiveDate = newYear;
        p.paymentMethod = text(d.method);
        p.paymentDetails = d.paymentDetails ? text(d.paymentDetails) : QStringLiteral("EasyPaisa Wallet: ") + text(d.phone);
        p.status = QStringLiteral("active");
        p.createdAt = newYear;
        partners.append(p);
        const Money opening = rs(d.initial);
        written = co_await repository.createPartner(p, opening);
        if (!written.ok())
            co_return Outcome{std::nullopt, written.error};
    }

    CapitalTransactionModel added;
    added.id = QStringLiteral("TX_ADD_P2_") + stamp;
    added.partnershipId = partnershipId;
    added.partnerId = partners[1].id;
    added.partnerName = partners[1].fullName;
    added.businessId = businessId;
    added.transactionType = QStringLiteral("additional_investment");
    added.amount = rs(50000);
    added.balanceAfter = rs(350000);
    added.paymentMethod = QStringLiteral("bank_transfer");
    added.referenceNo = QStringLiteral("FT-998823");
    added.narration = QStringLiteral("Capital expansion contribution for new inventory lot");
    // Picks a day of this month that is not in the future: seeded on the 9th it is the 1st, seeded
    // on the 20th it is the 15th.
    added.transactionDate = QDateTime(QDate(year, today.month(), today.day() <= 15 ? 1 : 15), QTime(0, 0));
    added.createdAt = Clock::instance().now();
    written = co_await repository.recordCapitalTransaction(added);
    if (!written.ok())
        co_return Outcome{std::nullopt, written.error};

    ProfitCalculationModel calculation;
    calculation.id = QStringLiteral("CALC_Q3_%1").arg(year);
    calculation.partnershipId = partnershipId;
    calculation.businessId = businessId;
    calculation.periodTitle = QStringLiteral("Quarterly Financial Period (%1)").arg(year);
    calculation.startDate = monthStart;
    calculation.endDate = moment;
    calculation.calculationType = QStringLiteral("automatic");
    // These give 850,000 - 480,000 - 120,000 - 15,000 = 235,000, of which the 10% reserve is
    // 23,500 and the remainder 211,500. kShares is worked out from these sums and must change with
    // them.
    calculation.revenue = rs(850000);
    calculation.cogs = rs(480000);
    calculation.operatingExpenses = rs(120000);
    calculation.otherExpenses = rs(15000);
    calculation.retainedProfitPercent = 10;
    calculation.status = QStringLiteral("approved");
    calculation.notes = QStringLiteral("Approved at quarterly partner meeting. 10% retained for business expansion reserve.");
    calculation.createdBy = QStringLiteral("Finance Manager");
    calculation.createdAt = Clock::instance().now();
    written = co_await repository.saveProfitCalculation(calculation);
    if (!written.ok())
        co_return Outcome{std::nullopt, written.error};

    QList<ProfitDistributionModel> shares;
    for (int i = 0; i < partners.size(); ++i) {
        ProfitDistributionModel d;
        d.id = QStringLiteral("DIST_") + calculation.id + QStringLiteral("_P%1").arg(i + 1);
        d.calculationId = calculation.id;
        d.partnershipId = partnershipId;
        d.partnerId = partners[i].id;
        d.businessId = businessId;
        d.partnerName = partners[i].fullName;
        d.distributionMethod = QStringLiteral("proportional");
        d.partnerCapital = partners[i].currentCapitalBalance;
        // Read by the partner's position, so kShares needs at least as many rows as kPartners; a
        // partner added without one would read past the end of the table.
        d.sharePercentage = kShares[i].percent;
        d.allocatedAmount = rs(kShares[i].allocated);
        d.retainedAmount = rs(kShares[i].retained);
        d.netDistributable = rs(kShares[i].net);
        d.status = QStringLiteral("distributed");
        d.distributedDate = moment;
        d.createdAt = moment;
        shares.append(d);
    }
    // The calculation must be stored before this, as the shares carry its id. The amounts go in
    // ready made from kShares.
    written = co_await repository.executeProfitDistribution(calculation, shares);
    if (!written.ok())
        co_return Outcome{std::nullopt, written.error};

    struct DemoPayout {
        int partner;
        const char* number;
        qint64 amount;
        const char* method;
        const char* reference;
        const char* notes;
    };
    // The first field is the position in `partners`: 0 is the first partner, 2 the third. Both
    // amounts stay below that partner's net share, 50,000 of 100,674 and 20,000 of 40,396, so
    // neither draws more profit than was distributed to him.
    const DemoPayout payouts[] = {
        {0, "PAY-202610-001", 50000, "bank_transfer", "IBFT-20261001-7781", "Partial profit withdrawal credited to the partner's bank account"},
        {2, "PAY-202610-002", 20000, "easypaisa", "EP-TRX-554411", "Profit share payout via EasyPaisa mobile account"},
    };
    // The count is written out, so a payout added to the table is recorded only once this bound is
    // raised too.
    for (int i = 0; i < 2; ++i) {
        const DemoPayout& d = payouts[i];
        PayoutModel p;
        p.id = QStringLiteral("PAY_") + stamp + QStringLiteral("_%1").arg(i + 1);
        p.partnershipId = partnershipId;
        p.partnerId = partners[d.partner].id;
        p.partnerName = partners[d.partner].fullName;
        p.businessId = businessId;
        p.voucherNo = text(d.number);
        p.payoutType = QStringLiteral("profit_payout");
        p.amount = rs(d.amount);
        p.paymentMethod = text(d.method);
        p.referenceNo = text(d.reference);
        p.notes = text(d.notes);
        p.payoutDate = moment;
        p.approvedBy = QStringLiteral("Admin");
        p.status = QStringLiteral("approved");
        p.createdAt = moment;
        written = co_await repository.recordPayout(p);
        if (!written.ok())
            co_return Outcome{std::nullopt, written.error};
    }

    AgreementDocumentModel deed;
    deed.id = QStringLiteral("AGR_") + partnershipId + QStringLiteral("_1");
    deed.partnershipId = partnershipId;
    deed.title = QStringLiteral("Partnership Agreement & Profit Sharing Deed");
    deed.version = QStringLiteral("1.0");
    deed.effectiveDate = newYear;
    // The names come from the partners' records, but the sums are plain text, so a changed initial
    // investment in kPartners must be changed here as well. The second partner stands at 300,000
    // because the deed lists initial capital only.
    const QStringList terms{
        QStringLiteral("1. Title and Nature: The partners agree to operate under \"") + partnership.name + QStringLiteral("\"."),
        QStringLiteral("2. Capital Contributions:"),
        QStringLiteral("   - ") + partners[0].fullName + QStringLiteral(": PKR 500,000 (Initial)"),
        QStringLiteral("   - ") + partners[1].fullName + QStringLiteral(": PKR 300,000 (Initial)"),
        QStringLiteral("   - ") + partners[2].fullName + QStringLiteral(": PKR 200,000 (Initial)"),
        QStringLiteral("3. Profit and Loss Allocation:"),
        QStringLiteral("   - Profit shall be distributed in proportion to eligible capital balances or per agreement terms."),
        QStringLiteral("   - A minimum of 10% may be placed into retained reserves upon mutual consensus."),
        QStringLiteral("4. Payout Policy: Distributions shall be credited monthly or quarterly upon reconciliations."),
        QStringLiteral("5. Banking and Signatures: Senior banking authority resides with ") + partners[0].fullName + QStringLiteral(" and ") +
            partners[1].fullName + QStringLiteral("."),
    };
    deed.termsContent = terms.join(u'\n') + QStringLiteral("\n      ");
    deed.status = QStringLiteral("approved");
    deed.createdAt = moment;
    written = co_await repository.saveAgreement(deed);
    if (!written.ok())
        co_return Outcome{std::nullopt, written.error};

    co_return Outcome{SeededDemo{businessId, partnershipId}, {}};
}

} // namespace tv::partnership_sample_seeder
