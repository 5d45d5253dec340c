// The detailed party statement as laid out: who gets a section, its title, the net balance line,
// the balance column's Dr and Cr, the period's days, the totals, and the page with no data.
#include "core/documents/report_painter.h"
#include "core/ledger/party_link_helper.h"
#include "features/reports/services/party_statement_report.h"
#include "support/pdf_tools.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using Sub = TransactionSubType;

// The running balance is taken as given and never checked against the amount, so a test can pair
// any two figures. The signed amount, by contrast, is derived from the subtype. Both conversions
// are dereferenced unchecked, so pass only figures that Money::fromDouble accepts.
LedgerRow row(Sub sub, double rupees, double running, QDateTime when, std::optional<QString> notes = {})
{
    TransactionModel t;
    t.subType = sub;
    t.amount = *Money::fromDouble(rupees);
    t.transactionDate = when;
    t.notes = std::move(notes);
    const Money amount = t.amount;
    return {t, *Money::fromDouble(running), signedAmount(sub, amount)};
}

// The id is the name in lower case, so two parties with the same name also share an id. The
// balance is set independently of the rows; nothing here adds them up.
PartyStatementParty party(const QString& name, const QString& phone, double balance, QList<LedgerRow> rows = {}, const QString& type = "Customer")
{
    PartyStatementParty p;
    p.id = name.toLower();
    p.name = name;
    p.phone = phone;
    p.type = type;
    p.balance = *Money::fromDouble(balance);
    p.transactions = std::move(rows);
    return p;
}

// The times of day cut into the first and last day: an entry at 00:00 on 1 March or at 23:59:59 on
// 31 March lies outside these two instants, yet the tests expect both to be printed. Only the
// dates should count. The times are local, as are those of the rows.
const ReportDateRange kMarch{QDateTime(QDate(2025, 3, 1), QTime(15, 0)), QDateTime(QDate(2025, 3, 31), QTime(8, 0))};

// Gives each test one way to lay out a statement: business name, currency and period stay fixed,
// while the parties and the language vary. Tests then read the finished ReportDocument by page
// instead of comparing images.
class PartyStatementReportTest : public ::testing::Test {
protected:
    // Runs before each test, so the fonts beside the test binary are set before any layout is
    // made.
    void SetUp() override { setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts")); }
    ReportDocument layout(QList<PartyStatementParty> parties, const AppLocale& locale = {})
    {
        PartyStatementLayout in;
        in.locale = locale;
        in.businessName = "Ali Traders";
        in.currency = "Rs";
        in.parties = std::move(parties);
        in.range = kMarch;
        return party_statement::layout(ReportKit(reportTheme()), in);
    }
};

// A party gets a section when its balance is not zero or it has an entry within the period; either
// is enough. Only when no party qualifies does the single no-data page appear.
TEST_F(PartyStatementReportTest, WhoGetsAStatement)
{
    struct Row {
        const char* what;
        QList<PartyStatementParty> parties;
        QStringList titles; // one per section, in order; none: the no-data page
    };
    const QDateTime inMarch(QDate(2025, 3, 10), QTime(9, 0));
    const QDateTime inApril(QDate(2025, 4, 2), QTime(9, 0));
    // An empty phone still leaves its brackets, as in "Shop Two ()". In the last row Mart has
    // neither balance nor entries and drops out, while Zed and Abid keep their order.
    const Row rows[] = {
        {"no parties", {}, {}},
        {"nothing in range and a zero balance", {party("Shop One", "0300", 0, {row(Sub::creditEntry, 100, 0, inApril)})}, {}},
        {"a balance without entries in range", {party("Shop Two", "", 250)}, {"Customer Report: Shop Two ()"}},
        {"a zero balance with entries in range", {party("Shop Three", "0301", 0, {row(Sub::creditEntry, 100, 0, inMarch)})},
         {"Customer Report: Shop Three (0301)"}},
        {"no type reads as a customer; list order kept",
         {party("Zed", "1", 5, {}, ""), party("Mart", "2", 0), party("Abid", "3", -5, {}, "Supplier")},
         {"Customer Report: Zed (1)", "Supplier Report: Abid (3)"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const ReportDocument doc = layout(r.parties);
        if (r.titles.isEmpty()) {
            ASSERT_EQ(doc.pageCount(), 1);
            EXPECT_TRUE(doc.findText(0, party_statement::kNoData));
            EXPECT_TRUE(doc.findText(0, kPoweredByLabel)) << "the end stamp";
            continue;
        }
        // Only the expected titles are searched for, so a section that should not be there would
        // go unnoticed in this list; the page count below is what catches it. The outer loop runs
        // over pages, which makes the collected order the printed order.
        QStringList titles;
        for (int page = 0; page < doc.pageCount(); ++page)
            for (const QString& title : r.titles)
                if (doc.findText(page, title) && !titles.contains(title))
                    titles.append(title);
        EXPECT_EQ(titles, r.titles);
        EXPECT_EQ(doc.pageCount(), r.titles.size()) << "each statement starts on a page of its own";
    }
}

TEST_F(PartyStatementReportTest, BalancesPrintWholeWithTheirMeaning)
{
    // The party's balance and the running figure are separate inputs: the net line reads the first
    // and the balance cell the second. Row B sets them apart, with -250.75 giving "Rs 250" and
    // -300 giving "Rs 300 Cr".
    struct Row {
        const char* what;
        PartyStatementParty party;
        double running;
        QString net;
        QColor colour;
        QString balanceCell;
    };
    const QColor green(0x4C, 0xAF, 0x50), red(0xF4, 0x43, 0x36);
    // Amounts print without sign or fraction, so the direction rests on the wording alone. The
    // sign reads the opposite way for a supplier: 500 is Dr and green for a customer, but Cr and
    // red for a supplier. A customer's zero falls on the Cr side.
    const Row rows[] = {
        {"customer owes: get, Dr", party("A", "1", 1200.9), 1200.9, "Net Balance: Rs 1,200 \u2014 You will get", green, "Rs 1,200 Dr"},
        {"customer is owed: give, Cr", party("B", "1", -250.75), -300, "Net Balance: Rs 250 \u2014 You will give", red, "Rs 300 Cr"},
        {"settled: green, no direction, Cr", party("C", "1", 0), 0, "Net Balance: Rs 0 \u2014 Settled", green, "Rs 0 Cr"},
        // A supplier's positive balance is what the business owes them.
        {"supplier is owed: give, Cr", party("D", "1", 500, {}, "Supplier"), 500, "Net Balance: Rs 500 \u2014 You will give", red, "Rs 500 Cr"},
        {"supplier owes: get, Dr", party("E", "1", -80, {}, "Supplier"), -80, "Net Balance: Rs 80 \u2014 You will get", green, "Rs 80 Dr"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(party_statement::netBalanceText(r.party, "Rs"), r.net);
        EXPECT_EQ(party_statement::runningBalanceText(r.party, *Money::fromDouble(r.running), "Rs"), r.balanceCell);
        PartyStatementParty p = r.party;
        // The table's parties have no entries, so one within March is added; without it there
        // would be no row to carry the balance cell. Its amount of 10 plays no part in the
        // expected texts.
        p.transactions = {row(Sub::creditEntry, 10, r.running, QDateTime(QDate(2025, 3, 5), QTime(12, 0)))};
        const ReportDocument doc = layout({p});
        // The search matches part of a run and returns a pointer to the whole run, which is why
        // the full line can be compared next. The document has to outlive that pointer.
        const ReportTextRun* net = doc.findText(0, QStringLiteral("Net Balance:"));
        ASSERT_TRUE(net);
        EXPECT_EQ(net->text, r.net);
        EXPECT_EQ(net->color, r.colour);
        EXPECT_EQ(net->role, ReportFontRole::bold);
        EXPECT_TRUE(doc.findText(0, r.balanceCell));
    }
}

TEST_F(PartyStatementReportTest, PeriodDaysRowsAndTotals)
{
    const QString tag = PartyLinkHelper::buildNotesWithPartyTag(QStringLiteral("cash"), {"bank", "b1", "Meezan Bank"});
    // Newest first, as the ledger hands them over.
    PartyStatementParty p = party("Ali", "0300", 650, {
        row(Sub::paymentReceived, 50, 650, QDateTime(QDate(2025, 4, 1), QTime(0, 0))),        // after the period
        row(Sub::paymentReceived, 100, 700, QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59)), tag),
        row(Sub::creditEntry, 800.99, 800, QDateTime(QDate(2025, 3, 1), QTime(0, 0))),        // first day, midnight
        row(Sub::creditEntry, 999, 0, QDateTime(QDate(2025, 2, 28), QTime(23, 59, 59))),      // before
    });
    // Index 2 is the entry of 1 March, built with a running balance of 800. Raising it to 800.99
    // makes the "Rs 800 Dr" check below prove that the fraction is cut, not rounded up to 801.
    // Reordering the list above would change the wrong row.
    p.transactions[2].runningBalance = *Money::fromDouble(800.99);
    const ReportDocument doc = layout({p});
    const QStringList texts = doc.texts(0);
    EXPECT_TRUE(texts.contains("31 Mar 2025"));
    EXPECT_TRUE(texts.contains("01 Mar 2025"));
    EXPECT_FALSE(texts.contains("01 Apr 2025")) << "the range ends with its last day";
    EXPECT_FALSE(texts.contains("28 Feb 2025"));
    // Joined with spaces because a cell's text may be spread over several runs, whereas contains()
    // on the list matches whole entries only.
    EXPECT_TRUE(texts.join(u' ').contains("You Got (Meezan Bank)")) << "the tagged party follows the ledger's name of the column";
    EXPECT_FALSE(texts.join(u' ').contains("Payment Received")) << "one set of names: the ledger's";
    EXPECT_FALSE(texts.join(u' ').contains("Credit Entry"));
    EXPECT_TRUE(texts.contains("Rs 700 Dr"));
    EXPECT_TRUE(texts.contains("Rs 800 Dr")) << "fractions dropped";
    // Amount cells and the totals of the two entries in range: 100 received, 800.99 given.
    EXPECT_EQ(texts.count("Rs 100"), 2) << texts.join(" | ").toStdString();
    // Whole entries are counted, so the balance cell "Rs 800 Dr" does not add to the two: one
    // amount cell and one total. The 999 and the 50 outside the period must not reach the totals.
    EXPECT_EQ(texts.count("Rs 800"), 2);
    // Looking only from this label onwards keeps a "2" printed earlier on the page from satisfying
    // the check. A missing label gives -1, so the test stops before slicing.
    const qsizetype entries = texts.indexOf("Total Entries");
    ASSERT_GE(entries, 0);
    EXPECT_TRUE(texts.mid(entries).contains("2"));
    EXPECT_TRUE(texts.contains("Total Received (In Range)"));
    EXPECT_TRUE(texts.contains("Total Given (In Range)"));
    EXPECT_EQ(party_statement::fileName(kMarch), "ComprehensiveReport_01 Mar 2025_31 Mar 2025.pdf");
}

TEST_F(PartyStatementReportTest, PdfHoldsUrduNamesInReadingOrderWithFontsEmbedded)
{
    const QString urdu = QStringLiteral("\u0639\u0644\u06CC \u0631\u0636\u0627");
    // Rows are built newest first, so the running balance is worked backwards from the closing
    // 500: day 28 shows 500, and day 27 shows 500 less the signed amount of day 28's 128. Days
    // divisible by 3 are payments, the rest credits.
    QList<LedgerRow> rows;
    double running = 500;
    for (int day = 28; day >= 1; --day) {
        const Sub sub = day % 3 ? Sub::creditEntry : Sub::paymentReceived;
        rows.append(row(sub, 100 + day, running, QDateTime(QDate(2025, 3, day), QTime(9, 0))));
        running -= signedAmount(sub, *Money::fromDouble(100 + day)).toDouble();
    }
    const ReportDocument doc = layout({party(urdu, "0300 1234567", 500, rows), party("Madina Traders", "042 35761234", -1200, {}, "Supplier")});
    const QByteArray pdf = ReportPainter::toPdf(doc);
    test::keepPdfForLooking(pdf, "party_statement.pdf");
    const std::optional<QString> text = test::foldedPdfText(pdf);
    // Skipping here also skips the font check below, but the PDF has by then been painted and
    // handed to keepPdfForLooking.
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    // The extracted text must hold the same characters in the same order as the name passed in.
    EXPECT_TRUE(text->contains(urdu)) << text->toStdString();
    EXPECT_TRUE(text->contains("Net Balance: Rs 500 \u2014 You will get"));
    const std::optional<QStringList> missing = test::unembeddedFonts(pdf);
    // An unset result means there is no font list to judge, which differs from an empty list,
    // where no font is left unembedded.
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isEmpty()) << missing->join("\n").toStdString();
}

// The statement's own words in the language; the party's name and phone and the amounts as they are.
TEST_F(PartyStatementReportTest, OwnWordsFollowTheLanguage)
{
    struct Row {
        AppLocale locale;
        QStringList words;
        QStringList english;
    };
    // Each row lists words that must appear and English ones that must not, so a half-translated
    // page fails. Roman Urdu is chosen by the country code, with "en" as its language. The default
    // locale is the English baseline and has nothing to exclude.
    const Row table[] = {
        {AppLocale{"ur", ""},
         {QStringLiteral("گاہک رپورٹ: Ali Raza (0300 1234567)"), QStringLiteral("کل بیلنس: Rs 500 \u2014 آپ کو ملیں گے"), QStringLiteral("تاریخ"),
          QStringLiteral("قسم"), QStringLiteral("رقم"), QStringLiteral("آپ نے دیے"), QStringLiteral("Rs 500 بنام"), QStringLiteral("کل اندراجات"),
          QStringLiteral("کل وصولی (منتخب مدت میں)")},
         {QStringLiteral("Customer Report"), QStringLiteral("Net Balance"), QStringLiteral("You Gave"), QStringLiteral("Total Entries"), QStringLiteral(" Dr")}},
        {AppLocale{"en", "ROMAN"},
         {QStringLiteral("Gahak Report: Ali Raza (0300 1234567)"), QStringLiteral("Kul Balance: Rs 500 \u2014 Aap ko milenge"), QStringLiteral("Aap ne diye"),
          QStringLiteral("Rs 500 Banaam"), QStringLiteral("Kul Entries")},
         {QStringLiteral("Customer Report"), QStringLiteral("Net Balance"), QStringLiteral("Total Entries")}},
        {AppLocale{},
         {QStringLiteral("Customer Report: Ali Raza (0300 1234567)"), QStringLiteral("Net Balance: Rs 500 \u2014 You will get"), QStringLiteral("You Gave"),
          QStringLiteral("Rs 500 Dr"), QStringLiteral("Total Entries")},
         {}},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.locale.languageCode.toStdString() + r.locale.countryCode.toStdString());
        const QList<LedgerRow> rows{row(Sub::creditEntry, 500, 500, QDateTime(QDate(2025, 3, 4), QTime(9, 0)))};
        const ReportDocument doc = layout({party(QStringLiteral("Ali Raza"), QStringLiteral("0300 1234567"), 500, rows)}, r.locale);
        ASSERT_GE(doc.pageCount(), 1);
        // Both loops search for substrings in the first page's joined text, so a forbidden word is
        // found even inside a longer run, such as " Dr" at the end of a balance.
        const QString joined = doc.texts(0).join(u' ');
        for (const QString& want : r.words)
            EXPECT_TRUE(joined.contains(want)) << want.toStdString() << " in " << joined.toStdString();
        for (const QString& english : r.english)
            EXPECT_FALSE(joined.contains(english)) << english.toStdString();
    }
    // No statement at all says so in the language too.
    const ReportDocument none = layout({party(QStringLiteral("Ali Raza"), QStringLiteral("0300"), 0)}, AppLocale{"ur", ""});
    EXPECT_TRUE(none.texts(0).join(u' ').contains(QStringLiteral("منتخب شرائط پر کوئی ڈیٹا نہیں ملا۔")));
}

} // namespace
} // namespace tv
