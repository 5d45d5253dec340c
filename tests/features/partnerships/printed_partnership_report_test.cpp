// The two printed partnership statements read back from their PDF: the profit and loss box with
// the lines it shows only sometimes, the amount in words, each partner's allocation; the capital
// statement's totals, equity shares and its ten latest movements; a book of 40 partners flowing
// onto further pages with nothing cut or overlapping; and both in Urdu.
#include "core/documents/report_kit.h"
#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "features/partnerships/reports/printed_partnership_report.h"
#include "l10n/locale_notifier.h"
#include "support/money_printer.h"
#include "support/pdf_tools.h"
#include "support/report_pdf_test.h"
#include "support/test_app.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tv::printed_report_test {
namespace {

namespace report = printed_partnership_report;

using test::rs;

// The statements' print date and the day the movements are counted back from. Being fixed, it lets
// the tests expect exact dates.
const QDate kToday(2026, 12, 21);

// For amounts that whole rupees cannot express: 100 paisas make a rupee, so 4,500,050 is
// 45,000.50.
Money paisas(qint64 p)
{
    return Money::fromPaisas(p);
}

// The profit most tests print. 850,000 - 480,000 leaves a gross profit of 370,000; less 120,000 +
// 15,000 of expenses it is 235,000 net; the 10% reserve takes 23,500 and leaves 211,500 to
// distribute. Taxes are left unset, which the test of the box relies on.
ProfitCalculationModel quarter()
{
    ProfitCalculationModel c;
    c.id = QStringLiteral("CALC_Q3_2026");
    c.partnershipId = QStringLiteral("PSHIP_1");
    c.businessId = QStringLiteral("biz-1");
    c.periodTitle = QStringLiteral("Quarterly Financial Period (2026)");
    c.revenue = rs(850000);
    c.cogs = rs(480000);
    c.operatingExpenses = rs(120000);
    c.otherExpenses = rs(15000);
    c.retainedProfitPercent = 10;
    c.status = QStringLiteral("distributed");
    return c;
}

// Nothing is calculated or checked here: the caller passes figures that already agree, such as
// 111,860 - 11,186 = 100,674.
ProfitDistributionModel share(const QString& name, qint64 capital, double percent, qint64 allocated, qint64 retained, qint64 net,
                              const QString& method = QStringLiteral("proportional"))
{
    ProfitDistributionModel d;
    d.id = QStringLiteral("DIST_") + name;
    d.partnerName = name;
    d.distributionMethod = method;
    d.partnerCapital = rs(capital);
    d.sharePercentage = percent;
    d.allocatedAmount = rs(allocated);
    d.retainedAmount = rs(retained);
    d.netDistributable = rs(net);
    return d;
}

// These rows agree with quarter(): allocated adds up to 235,000, retained to 23,500 and net to
// 211,500. The percentages are shares of the 1,050,000 capital, for example 500,000 / 1,050,000 =
// 47.619%.
QList<ProfitDistributionModel> threeShares()
{
    return {share(QStringLiteral("Ali Raza"), 500000, 47.619, 111860, 11186, 100674),
            share(QStringLiteral("Khalid Mehmood"), 350000, 33.333, 78255, 7825, 70430),
            share(QStringLiteral("Sana Tariq"), 200000, 19.048, 44885, 4489, 40396)};
}

// The initial investment is given in whole rupees but the current balance as Money, so a test can
// pass any balance, including a negative one. The joining date is the same for everyone and prints
// as 5/1/2026.
PartnerModel partner(const QString& code, const QString& name, qint64 initial, Money current, double agreed)
{
    PartnerModel p;
    p.id = QStringLiteral("PTR_") + code;
    p.code = code;
    p.fullName = name;
    p.joiningDate = QDateTime(QDate(2026, 1, 5), QTime(0, 0));
    p.initialInvestment = rs(initial);
    p.currentCapitalBalance = current;
    p.profitSharePercent = agreed;
    return p;
}

// The currency is not set here. The statements then print PKR, and the currency test sets its own
// on a copy.
PartnershipModel traders()
{
    PartnershipModel p;
    p.id = QStringLiteral("PSHIP_1");
    p.name = QStringLiteral("Lahore General Traders");
    p.code = QStringLiteral("PART-202610-001");
    p.profitSharingMethod = QStringLiteral("proportional");
    return p;
}

// Fills in only the amount and the type, which is enough for the capital statement's payout total.
PayoutModel payout(qint64 rupees, const QString& type)
{
    PayoutModel p;
    p.amount = rs(rupees);
    p.payoutType = type;
    return p;
}

// Newest first, as the ledger is read: movement n is dated n days before today.
QList<CapitalTransactionModel> movements(int count)
{
    // Each movement can be told apart by its figures. Number 10 is dated 11/12/2026, is a
    // withdrawal because 10 is even, has amount 10,000, balance 500,010 and reference FT-10. The
    // balances are markers, not a running sum of the amounts.
    QList<CapitalTransactionModel> list;
    for (int n = 1; n <= count; ++n) {
        CapitalTransactionModel m;
        m.partnerName = QStringLiteral("Ali Raza");
        m.transactionType = n % 2 ? QStringLiteral("additional_investment") : QStringLiteral("withdrawal");
        m.amount = rs(1000 * n);
        m.balanceAfter = rs(500000 + n);
        m.referenceNo = QStringLiteral("FT-%1").arg(n, 2, 10, QLatin1Char('0'));
        m.transactionDate = QDateTime(kToday.addDays(-n), QTime(10, 0));
        list.append(m);
    }
    return list;
}

class PrintedPartnershipReportTest : public test::ReportPdfTest {
protected:

    static ReportKit kit() { return ReportKit(reportTheme()); }
    static AppLocale english() { return AppLocale{}; }
    static AppLocale urdu() { return AppLocale::fromCode(QStringLiteral("ur")); }

    // The currency is an argument of its own here, whereas the capital statement takes it from the
    // partnership it is given.
    static ReportDocument distribution(const ProfitCalculationModel& c, const QList<ProfitDistributionModel>& rows,
                                       const AppLocale& locale = english(), const QString& currency = QStringLiteral("PKR"))
    {
        return report::layOutProfitDistribution(kit(), QStringLiteral("Ali Traders"), c, rows, currency, locale, kToday);
    }
    static ReportDocument summary(const QList<PartnerModel>& partners, const QList<PayoutModel>& payouts,
                                  const QList<CapitalTransactionModel>& moves, const AppLocale& locale = english(),
                                  const PartnershipModel& ship = traders())
    {
        return report::layOutPartnershipSummary(kit(), QStringLiteral("Ali Traders"), partners, ship, payouts, moves, locale, kToday);
    }

    // The document's text as pdftotext lays it out, each printed line with its blanks collapsed;
    // none without pdftotext.
    static std::optional<QStringList> printedLines(const ReportDocument& doc, const QString& keepAs = {})
    {
        // The text is read from the painted PDF and not from the layout, so these checks cover the
        // painter as well. The final "-" makes pdftotext write to standard output.
        const QByteArray pdf = ReportPainter::toPdf(doc);
        if (!keepAs.isEmpty())
            test::keepPdfForLooking(pdf, keepAs);
        const auto text = test::runPdfTool(QStringLiteral("pdftotext"), pdf, {QStringLiteral("-layout"), QStringLiteral("-")});
        if (!text)
            return std::nullopt;
        // Collapsing the blanks leaves one space between neighbouring cells, so a whole table row
        // can be expected as a single string. Without it the expected text would depend on column
        // widths.
        QStringList lines;
        for (const QString& line : text->split(u'\n'))
            lines << line.normalized(QString::NormalizationForm_KC).simplified(); // "ﬁ" as the two letters typed
        return lines;
    }
    // Label and value must stand on the same printed line, in either order. An empty value is
    // contained in any line, so then only the label counts.
    static bool hasLine(const QStringList& lines, const QString& label, const QString& value = {})
    {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(label) && l.contains(value); });
    }
    // Every page: each text inside the page, and no two texts on top of each other.
    static void expectNothingCutOrOverlapping(const ReportDocument& doc)
    {
        // Run boxes are compared with a page whose origin is its top left corner, so a text
        // reaching past any edge fails.
        const QRectF page(QPointF(0, 0), doc.pageSize);
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QList<ReportTextRun> runs = doc.textRuns(p);
            for (int i = 0; i < runs.size(); ++i) {
                EXPECT_TRUE(page.contains(runs[i].box)) << "page " << p + 1 << ": " << runs[i].text.toStdString();
                // Starting at i + 1 compares each pair once and keeps a text from being compared
                // with itself.
                for (int j = i + 1; j < runs.size(); ++j) {
                    // Boxes may touch or overlap by up to half a unit. It is a collision only when
                    // the shared area is larger than that in both width and height.
                    const QRectF both = runs[i].box.intersected(runs[j].box);
                    EXPECT_FALSE(both.width() > 0.5 && both.height() > 0.5)
                        << "page " << p + 1 << ": " << runs[i].text.toStdString() << " over " << runs[j].text.toStdString();
                }
            }
        }
    }
    static QString allText(const ReportDocument& doc)
    {
        QStringList all;
        for (int p = 0; p < doc.pageCount(); ++p)
            all << doc.texts(p);
        // The bar keeps neighbouring texts apart, so a search cannot match words that merely
        // happen to follow each other.
        return all.join(u'|');
    }
};

TEST(PrintedPartnershipFormats, AmountsPercentsAndDates)
{
    EXPECT_EQ(report::currencyAmount("PKR", rs(45000)), "PKR 45000.00");
    EXPECT_EQ(report::currencyAmount("USD", paisas(4500050)), "USD 45000.50");
    // The minus sign comes after the currency code, directly before the figure.
    EXPECT_EQ(report::currencyAmount("PKR", rs(-5000)), "PKR -5000.00");
    // The partnership's setting as stored: any case or spacing; blank or unknown is PKR.
    const struct {
        const char* stored;
        const char* code;
    } currencies[] = {{"USD", "USD"}, {" aed ", "AED"}, {"", "PKR"}, {"XYZ", "PKR"}};
    for (const auto& c : currencies)
        EXPECT_EQ(report::currencyCode(QString::fromLatin1(c.stored)), c.code) << c.stored;
    // The sign has to survive even when the whole rupees are zero, where it cannot come from the
    // rupee part.
    EXPECT_EQ(report::plainAmount(paisas(-7)), "-0.07");
    EXPECT_EQ(report::plainAmount(rs(1234567)), "1234567.00") << "no grouping";
    // One decimal, rounded: 33.3333 gives 33.3 and -12.04 gives -12.0.
    EXPECT_EQ(report::percentText(33.3333), "33.3%");
    EXPECT_EQ(report::percentText(-12.04), "-12.0%");
    // Day, month, year, with no leading zeros.
    EXPECT_EQ(report::dateText(QDate(2026, 1, 5)), "5/1/2026");
    EXPECT_EQ(report::dateText(QDate(2026, 12, 21)), "21/12/2026");
}

TEST_F(PrintedPartnershipReportTest, TheDistributionStatementPrintsTheBoxTheWordsAndEveryPartner)
{
    const ReportDocument doc = distribution(quarter(), threeShares());
    const auto lines = printedLines(doc, QStringLiteral("partnership_distribution.pdf"));
    if (!lines)
        GTEST_SKIP() << "pdftotext is not installed";
    // The rows below are looked for in the text of the whole document, so this is what ties them
    // to a single page.
    ASSERT_EQ(doc.pageCount(), 1);
    const QString text = lines->join(u'\n');
    // Each pair must share one printed line. A partner's value lists the cells in column order, so
    // swapped columns fail as well as wrong figures. The stored method prints in capitals, and
    // 47.619 prints as 47.6%.
    struct Row {
        const char* label;
        const char* value;
    } rows[] = {
        {"Ali Traders", "REF: CALC_Q3_2026"},
        {"Date: 21/12/2026", ""},
        {"PROFIT & LOSS DISTRIBUTION STATEMENT", ""},
        {"Quarterly Financial Period (2026)", ""},
        {"Gross Revenue / Sales", "PKR 850000.00"},
        {"Cost of Goods Sold (COGS)", "- PKR 480000.00"},
        {"Gross Profit", "PKR 370000.00"},
        {"Operating & Other Expenses", "- PKR 135000.00"},
        {"Net Business Profit / (Loss)", "PKR 235000.00"},
        {"Retained Reserve (10%)", "- PKR 23500.00"},
        {"Total Distributable Profit", "PKR 211500.00"},
        {"Amount in words: Rupees Two Lakh Eleven Thousand Five Hundred Only", ""},
        {"Partner Profit Allocations & Payout Schedule", ""},
        {"Partner Name", "Net Payable (PKR)"},
        {"Ali Raza", "PROPORTIONAL 500000.00 47.6% 111860.00 11186.00 100674.00"},
        {"Khalid Mehmood", "PROPORTIONAL 350000.00 33.3% 78255.00 7825.00 70430.00"},
        {"Sana Tariq", "PROPORTIONAL 200000.00 19.0% 44885.00 4489.00 40396.00"},
        {"Prepared By", "Auditor / Accountant"},
        {"Powered by: Talvoro", ""},
    };
    for (const Row& r : rows)
        EXPECT_TRUE(hasLine(*lines, QString::fromUtf8(r.label), QString::fromUtf8(r.value))) << r.label << " | " << r.value << "\n"
                                                                                             << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Taxes & Levies"))) << "no taxes, no line";
    expectNothingCutOrOverlapping(doc);
    // The signatures and the stamp stand at the foot of the page, under the table.
    const ReportTextRun* sign = doc.findText(0, QStringLiteral("Managing Partner"));
    // Stops the test before the pointer is used if the signature line was not laid out.
    ASSERT_NE(sign, nullptr);
    // The signature must start within the last 170 units of the page height, however short the
    // table above it is.
    EXPECT_GT(sign->box.top(), doc.pageSize.height() - 170);
}

TEST_F(PrintedPartnershipReportTest, TheBoxShowsTaxesAndTheReserveOnlyWhenThereAreAny)
{
    // An empty document is enough to find out whether pdftotext is there. Asking once up front
    // lets the loop below treat missing text as a failure and not as a reason to skip.
    if (!printedLines(ReportDocument{}))
        GTEST_SKIP() << "pdftotext is not installed";
    ProfitCalculationModel noReserve = quarter();
    // With nothing retained, the distributable profit equals the net profit of 235,000, so both
    // lines drop out and the words spell the net figure.
    noReserve.retainedProfitPercent = 0;
    ProfitCalculationModel taxed = quarter();
    // Taxes come off before the reserve is taken: 235,000 - 5,000 = 230,000, and 10% of that is
    // 23,000.
    taxed.taxes = rs(5000);
    ProfitCalculationModel loss = quarter();
    loss.revenue = rs(100000);
    loss.cogs = rs(90000);
    loss.operatingExpenses = rs(15000);
    // Cleared so the loss comes to exactly 5,000: 100,000 - 90,000 - 15,000. The 10% reserve from
    // quarter() is still set, yet a loss prints no reserve line and its amount in words is zero.
    loss.otherExpenses = Money();
    // Built from a blank calculation, so the revenue of 45,000.50 reaches the amount in words
    // unchanged and the paisas have to be spelled out.
    ProfitCalculationModel paisasLeft;
    paisasLeft.id = QStringLiteral("CALC_2");
    paisasLeft.revenue = paisas(4500050);
    // Only an id: every figure keeps its default and must print as zero without upsetting the
    // layout.
    ProfitCalculationModel nothing;
    nothing.id = QStringLiteral("CALC_3");
    // Each text in shown must be found on one printed line, while a text in absent must not occur
    // anywhere in the document.
    struct Case {
        const char* what;
        ProfitCalculationModel calculation;
        QStringList shown;
        QStringList absent;
    } cases[] = {
        {"retained 0", noReserve, {"Net Business Profit / (Loss) PKR 235000.00", "Rupees Two Lakh Thirty Five Thousand Only"},
         {"Retained Reserve", "Total Distributable Profit"}},
        {"taxes", taxed, {"Taxes & Levies - PKR 5000.00", "Net Business Profit / (Loss) PKR 230000.00", "Retained Reserve (10%) - PKR 23000.00"}, {}},
        {"net loss of 5,000", loss, {"Net Business Profit / (Loss) PKR -5000.00", "Amount in words: Rupees Zero Only"},
         {"Retained Reserve", "Total Distributable Profit"}},
        {"45,000.50", paisasLeft, {"Amount in words: Rupees Forty Five Thousand and Fifty Paisas Only"}, {}},
        {"nothing at all", nothing, {"Gross Revenue / Sales PKR 0.00", "Amount in words: Rupees Zero Only"}, {"Taxes & Levies"}},
    };
    for (const Case& c : cases) {
        // No partner rows are passed, which is why the loop ends by checking that the table's
        // heads are printed all the same.
        const auto lines = printedLines(distribution(c.calculation, {}));
        ASSERT_TRUE(lines);
        const QString text = lines->join(u'\n');
        for (const QString& want : c.shown)
            EXPECT_TRUE(hasLine(*lines, want)) << c.what << ": " << want.toStdString() << "\n" << text.toStdString();
        for (const QString& not_ : c.absent)
            EXPECT_FALSE(text.contains(not_)) << c.what << ": " << not_.toStdString();
        EXPECT_TRUE(hasLine(*lines, QStringLiteral("Partner Name"), QStringLiteral("Net Payable (PKR)"))) << c.what << ": the heads stay";
    }
}

TEST_F(PrintedPartnershipReportTest, TheCapitalStatementTotalsSharesAndTheTenLatestMovements)
{
    QList<CapitalTransactionModel> moves = movements(25);
    // Index 3 is movement 4, dated 17/12, and index 4 is movement 5, dated 16/12. One has no
    // reference and the other only blanks; both must print a dash.
    moves[3].referenceNo = std::nullopt;
    moves[4].referenceNo = QStringLiteral("  ");
    // The third partner's capital is negative and still counts in the total: 550,674 + 420,430 -
    // 20,000 = 951,104. Each equity share is taken from that total, so 550,674 / 951,104 gives
    // 57.9%.
    const QList<PartnerModel> partners{partner(QStringLiteral("PTR-001"), QStringLiteral("Ali Raza"), 500000, rs(550674), 50),
                                       partner(QStringLiteral("PTR-002"), QStringLiteral("Khalid Mehmood"), 300000, rs(420430), 30),
                                       partner(QStringLiteral("PTR-003"), QStringLiteral("Sana Tariq"), 200000, rs(-20000), 20)};
    // All three types count towards the payout total: 50,000 + 20,000 + 5,000 = 75,000.
    const QList<PayoutModel> payouts{payout(50000, QStringLiteral("profit_payout")), payout(20000, QStringLiteral("capital_withdrawal")),
                                     payout(5000, QStringLiteral("advance"))};
    const ReportDocument doc = summary(partners, payouts, moves);
    const auto lines = printedLines(doc, QStringLiteral("partnership_summary.pdf"));
    if (!lines)
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = lines->join(u'\n');
    struct Row {
        const char* label;
        const char* value;
    } rows[] = {
        {"Ali Traders", "REF: PART-202610-001"},
        {"Date: 21/12/2026", ""},
        {"PARTNERSHIP CAPITAL & FINANCIAL STATEMENT", ""},
        {"Lahore General Traders", ""},
        {"Total Partners", "Profit Sharing"},
        {"3", "PKR 1000000.00 PKR 951104.00 PKR 75000.00 PROPORTIONAL"},
        {"Partner Capital Balances & Equity Breakdown", ""},
        {"PTR-001 Ali Raza 5/1/2026", "500000.00 550674.00 57.9% 50.0%"},
        {"PTR-002 Khalid Mehmood 5/1/2026", "300000.00 420430.00 44.2% 30.0%"},
        // A negative capital makes its share negative, and the others' add to more than 100.
        {"PTR-003 Sana Tariq 5/1/2026", "200000.00 -20000.00 -2.1% 20.0%"},
        {"Recent Capital Ledger Transactions", ""},
        {"20/12/2026 Ali Raza Additional Capital FT-01", "1000.00 500001.00"},
        {"19/12/2026 Ali Raza Capital Withdrawal FT-02", "2000.00 500002.00"},
        {"17/12/2026 Ali Raza Capital Withdrawal -", "4000.00 500004.00"},
        {"16/12/2026 Ali Raza Additional Capital -", "5000.00 500005.00"},
        {"11/12/2026 Ali Raza Capital Withdrawal FT-10", "10000.00 500010.00"},
    };
    for (const Row& r : rows)
        EXPECT_TRUE(hasLine(*lines, QString::fromUtf8(r.label), QString::fromUtf8(r.value))) << r.label << " | " << r.value << "\n"
                                                                                             << text.toStdString();
    // Movement 11 is the first one past the limit and movement 25 the oldest, so both ends of the
    // part left out are checked.
    EXPECT_FALSE(text.contains(QStringLiteral("FT-11"))) << "only the ten latest";
    EXPECT_FALSE(text.contains(QStringLiteral("FT-25")));
    expectNothingCutOrOverlapping(doc);
}

TEST_F(PrintedPartnershipReportTest, ACapitalStatementWithoutPartnersShowsZerosAndTheHeads)
{
    // With no partners the total capital is zero, so there is nothing to take an equity share of.
    // The totals must still print as zeros, and both tables keep their heads.
    const auto lines = printedLines(summary({}, {}, {}));
    if (!lines)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(hasLine(*lines, QStringLiteral("0 PKR 0.00 PKR 0.00 PKR 0.00 PROPORTIONAL"))) << lines->join(u'\n').toStdString();
    EXPECT_TRUE(hasLine(*lines, QStringLiteral("Code Partner Name Joining Date"), QStringLiteral("Agreed Profit %")));
    EXPECT_TRUE(hasLine(*lines, QStringLiteral("Date Partner Type Reference"), QStringLiteral("Balance After")));
}

TEST_F(PrintedPartnershipReportTest, FortyPartnersFlowOntoASecondPageUnderTheirHeads)
{
    QList<PartnerModel> partners;
    QList<ProfitDistributionModel> shares;
    for (int i = 1; i <= 40; ++i) {
        // The number is padded to two digits because the names are searched for as parts of a
        // longer text: an unpadded "Partner Number 1" would also be found in "Partner Number 10".
        const QString name = QStringLiteral("Partner Number %1").arg(i, 2, 10, QLatin1Char('0'));
        partners.append(partner(QStringLiteral("PTR-%1").arg(i, 3, 10, QLatin1Char('0')), name, 10000, rs(10000 + i), 2.5));
        // These amounts are not meant to add up to quarter()'s profit; this test looks at the
        // layout, not the sums.
        shares.append(share(name, 10000 + i, 2.5, 5000, 500, 4500));
    }
    for (const auto& [what, doc] : {std::pair{"capital statement", summary(partners, {}, movements(10))},
                                    std::pair{"distribution statement", distribution(quarter(), shares)}}) {
        // An assertion and not an expectation, because page 2 is read by its index further down.
        ASSERT_GE(doc.pageCount(), 2) << what;
        // The first word of the label names the kept file, for example
        // partnership_forty_capital.pdf.
        test::keepPdfForLooking(ReportPainter::toPdf(doc), QStringLiteral("partnership_forty_%1.pdf").arg(QString::fromUtf8(what).section(u' ', 0, 0)));
        const QString all = allText(doc);
        for (int i = 1; i <= 40; ++i)
            EXPECT_TRUE(all.contains(QStringLiteral("Partner Number %1").arg(i, 2, 10, QLatin1Char('0')))) << what << ": partner " << i;
        // Every page carries the letterhead and, where the table goes on, its heads; the
        // signatures come once, on the last page.
        for (int p = 0; p < doc.pageCount(); ++p) {
            EXPECT_TRUE(doc.texts(p).contains(QStringLiteral("Ali Traders"))) << what << " page " << p + 1;
            EXPECT_TRUE(doc.texts(p).contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc.pageCount()))) << what << " page " << p + 1;
            // Compares two yes-or-no answers, so it fails both when the signatures are missing
            // from the last page and when they appear on an earlier one.
            EXPECT_EQ(doc.findText(p, QStringLiteral("Managing Partner")) != nullptr, p == doc.pageCount() - 1) << what << " page " << p + 1;
        }
        EXPECT_TRUE(doc.texts(1).contains(QStringLiteral("Partner Name"))) << what << ": the heads again on page 2";
        expectNothingCutOrOverlapping(doc);
    }
}

TEST_F(PrintedPartnershipReportTest, BothStatementsSpeakUrduAndKeepNamesAndFigures)
{
    const ReportDocument dist = distribution(quarter(), threeShares(), urdu());
    const ReportDocument capital = summary({partner(QStringLiteral("PTR-001"), QStringLiteral("Ali Raza"), 500000, rs(550674), 50)},
                                           {payout(50000, QStringLiteral("profit_payout"))}, movements(3), urdu());
    const QByteArray distPdf = ReportPainter::toPdf(dist);
    const QByteArray capitalPdf = ReportPainter::toPdf(capital);
    test::keepPdfForLooking(distPdf, QStringLiteral("partnership_distribution_urdu.pdf"));
    test::keepPdfForLooking(capitalPdf, QStringLiteral("partnership_summary_urdu.pdf"));
    const auto distText = test::foldedPdfText(distPdf);
    if (!distText)
        GTEST_SKIP() << "pdftotext is not installed";
    // The tool has already worked once by now, so missing text here becomes an empty string and
    // fails the checks below instead of skipping them.
    const QString capitalText = test::foldedPdfText(capitalPdf).value_or(QString());
    for (const char* want : {"نفع و نقصان کی تقسیم کا گوشوارہ", "مجموعی منافع", "شراکت دار کا نام", "تیار کنندہ", "Ali Raza", "CALC_Q3_2026"})
        EXPECT_TRUE(distText->contains(QString::fromUtf8(want))) << want << "\n" << distText->toStdString();
    for (const char* want : {"شراکت کے سرمائے اور مالیات کا گوشوارہ", "کل شراکت دار", "اضافی سرمایہ", "بعد کا بقایا", "PART-202610-001"})
        EXPECT_TRUE(capitalText.contains(QString::fromUtf8(want))) << want << "\n" << capitalText.toStdString();
    // Some of these labels belong to just one of the two statements, but each is checked against
    // both, so an untranslated label is caught wherever it turns up.
    for (const char* english : {"Gross Profit", "Partner Name", "Total Partners", "Additional Capital", "Prepared By"}) {
        EXPECT_FALSE(distText->contains(QString::fromUtf8(english))) << english;
        EXPECT_FALSE(capitalText.contains(QString::fromUtf8(english))) << english;
    }
    // (A line that mixes both directions comes back from the PDF in another order: these are checked as laid out.)
    EXPECT_TRUE(dist.texts(0).contains(QStringLiteral("Quarterly Financial Period (2026)")));
    EXPECT_TRUE(dist.texts(0).contains(QString::fromUtf8("کل قابلِ تقسیم منافع")));
    // Figures and the amount in words stay as laid out, in Urdu too.
    EXPECT_TRUE(dist.texts(0).contains(QStringLiteral("PKR 211500.00"))) << dist.texts(0).join(u'|').toStdString();
    // The words are searched for across the whole document, so the check does not depend on which
    // page they stand on.
    EXPECT_TRUE(allText(dist).contains(QStringLiteral("Rupees Two Lakh Eleven Thousand Five Hundred Only")));
    EXPECT_TRUE(allText(capital).contains(QStringLiteral("PKR 550674.00")));
    expectNothingCutOrOverlapping(dist);
    expectNothingCutOrOverlapping(capital);
}

// A USD partnership's statements write every amount and amount column in USD, none in PKR.
TEST_F(PrintedPartnershipReportTest, BothStatementsCarryThePartnershipsCurrency)
{
    PartnershipModel ship = traders();
    // Stored in small letters on purpose: the statements must print USD.
    ship.currency = QStringLiteral("usd");
    // The distribution statement gets the currency as an argument, while the capital statement
    // below finds it in the partnership, so both routes are covered.
    const auto dist = printedLines(distribution(quarter(), threeShares(), english(), ship.currency));
    const auto capital = printedLines(summary({partner(QStringLiteral("PTR-001"), QStringLiteral("Ali Raza"), 500000, rs(550674), 50)},
                                              {payout(50000, QStringLiteral("profit_payout"))}, movements(2), english(), ship));
    if (!dist || !capital)
        GTEST_SKIP() << "pdftotext is not installed";
    const QString distText = dist->join(u'\n');
    const QString capitalText = capital->join(u'\n');
    // The figure is the same 850,000 as in the PKR statement: the currency changes the code that
    // is printed and converts nothing.
    EXPECT_TRUE(hasLine(*dist, QStringLiteral("Gross Revenue / Sales"), QStringLiteral("USD 850000.00"))) << distText.toStdString();
    EXPECT_TRUE(hasLine(*dist, QStringLiteral("Retained Reserve (10%)"), QStringLiteral("- USD 23500.00"))) << distText.toStdString();
    EXPECT_TRUE(hasLine(*dist, QStringLiteral("Partner Name"), QStringLiteral("Net Payable (USD)"))) << distText.toStdString();
    for (const char* head : {"Capital (USD)", "Allocated (USD)", "Retained (USD)"})
        EXPECT_TRUE(distText.contains(QString::fromLatin1(head))) << head << "\n" << distText.toStdString();
    EXPECT_TRUE(hasLine(*capital, QStringLiteral("1"), QStringLiteral("USD 500000.00 USD 550674.00 USD 50000.00 PROPORTIONAL")))
        << capitalText.toStdString();
    for (const char* head : {"Initial Inv (USD)", "Current Capital (USD)", "Amount (USD)"})
        EXPECT_TRUE(capitalText.contains(QString::fromLatin1(head))) << head << "\n" << capitalText.toStdString();
    // Looking for PKR anywhere in the text catches a heading or amount that ignores the
    // partnership's currency, even one not listed above.
    EXPECT_FALSE(distText.contains(QStringLiteral("PKR"))) << distText.toStdString();
    EXPECT_FALSE(capitalText.contains(QStringLiteral("PKR"))) << capitalText.toStdString();
}

TEST_F(PrintedPartnershipReportTest, TheStatementsComeAsPdfBytes)
{
    QString error;
    // The other tests call the layout functions directly; this one goes through the functions that
    // return finished PDF bytes. It checks only how the bytes begin, so it needs no pdftotext and
    // is not skipped without it.
    const QByteArray dist = test::run(report::generateProfitDistributionPdf(QStringLiteral("Ali Traders"), quarter(), threeShares(), QStringLiteral("USD"), &error));
    EXPECT_TRUE(dist.startsWith("%PDF")) << error.toStdString();
    const QByteArray capital = test::run(report::generatePartnershipSummaryPdf(
        QStringLiteral("Ali Traders"), {partner(QStringLiteral("PTR-001"), QStringLiteral("Ali Raza"), 1000, rs(1000), 100)}, traders(), {},
        movements(2), &error));
    EXPECT_TRUE(capital.startsWith("%PDF")) << error.toStdString();
    // Both calls were given the same error string, so this one check covers the two of them.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

} // namespace
} // namespace tv::printed_report_test
