// The expense summary and expense book reports: the period's exact moments, money out and money
// in apart everywhere (totals, accounts, categories, rows), exact sums printed in whole units of
// the given currency, the empty period's row, the file names, and the PDFs read back in English
// whatever the screens' language.
#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "core/ledger/party_link_helper.h"
#include "features/expenses/models/expense_entry_helper.h"
#include "features/expenses/reports/expense_book_report.h"
#include "features/expenses/reports/expense_reports.h"
#include "features/expenses/reports/expense_summary_report.h"
#include "l10n/locale_notifier.h"
#include "support/pdf_tools.h"
#include "support/report_pdf_test.h"
#include "support/test_app.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

QDateTime day(int d, int h = 12, int m = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(2025, 3, d), QTime(h, m, s, ms));
}

const ReportDateRange kMarch = expenseReportDays(QDate(2025, 3, 1), QDate(2025, 3, 31));

ExpenseAccountModel account(const char* id, const char* name)
{
    return {.id = QString::fromLatin1(id), .businessId = QStringLiteral("b-1"), .name = QString::fromUtf8(name), .createdAt = day(1)};
}

// Money out unless cashIn; the way is the description's tag, the note before it.
ExpenseEntryModel entry(const char* accountId, const char* amount, bool cashIn, QDateTime when = day(10),
                        std::optional<QString> category = QStringLiteral("Rent"), const QString& note = {})
{
    static int n = 0;
    ExpenseEntryModel e;
    e.id = QStringLiteral("e-%1").arg(++n);
    e.businessId = QStringLiteral("b-1");
    e.expenseAccountId = QString::fromLatin1(accountId);
    e.amount = *Money::fromText(QString::fromLatin1(amount));
    e.description = ExpenseEntryHelper::buildNotesWithType(note, cashIn);
    e.category = std::move(category);
    e.expenseDate = std::move(when);
    e.createdAt = e.expenseDate;
    return e;
}

Money money(const char* text)
{
    return *Money::fromText(QString::fromLatin1(text));
}

TEST(ExpenseReportRowsTest, ThePeriodsEndsAreExactMomentsBothIncluded)
{
    const ReportDateRange range{day(3, 9, 30), day(6, 17, 45)};
    struct Row {
        const char* what;
        QDateTime date;
        bool listed;
    };
    const Row table[] = {
        {"the start itself", day(3, 9, 30), true},
        {"a millisecond before the start", day(3, 9, 29, 59, 999), false},
        {"the end itself", day(6, 17, 45), true},
        {"later on the last day than the end", day(6, 23, 30), false},
        {"no usable date: kept", QDateTime(), true},
    };
    for (const Row& row : table) {
        const ExpenseEntryModel e = entry("a-1", "10", false, row.date);
        EXPECT_EQ(inExpenseRange(e, range), row.listed) << row.what;
        EXPECT_EQ(expenseBookContent({e}, range).rows.size(), row.listed ? 1 : 0) << row.what;
        EXPECT_EQ(expenseSummaryContent({account("a-1", "Rent")}, {e}, range).sections.size(), row.listed ? 1 : 0) << row.what;
    }
    // The screens hand whole days over: the last day's last millisecond is in.
    EXPECT_TRUE(inExpenseRange(entry("a-1", "1", false, day(31, 23, 59, 59, 999)), kMarch));
    EXPECT_FALSE(inExpenseRange(entry("a-1", "1", false, QDateTime(QDate(2025, 4, 1), QTime(0, 0))), kMarch));
}

TEST(ExpenseReportRowsTest, CellsSayThePartyTheNoteAndTheAmount)
{
    const auto tagged = [](const QString& type, const QString& name, const QString& words) {
        return PartyLinkHelper::buildNotesWithPartyTag(words, {type, QStringLiteral("p-1"), name});
    };
    struct Detail {
        const char* what;
        std::optional<QString> description;
        const char* expected;
    };
    const Detail details[] = {
        {"a supplier's tag alone", tagged(LinkedPartyInfo::kSupplier, QStringLiteral("Karachi Wholesale"), {}), "Karachi Wholesale"},
        {"a customer with words", tagged(LinkedPartyInfo::kCustomer, QStringLiteral("Ali"), QStringLiteral("shop rent")), "Ali - shop rent"},
        {"the way's tag in capitals is no note", QStringLiteral("fuel [TYPE:CASH_IN]"), "fuel"},
        {"the older tag", QStringLiteral("[Cash Out] tea"), "tea"},
        {"only tags", QStringLiteral("[Type:cash_out] [Category:Rent]"), "-"},
        {"nothing at all", std::nullopt, "-"},
    };
    for (const Detail& row : details)
        EXPECT_EQ(expenseReportDescription(row.description), QString::fromUtf8(row.expected)) << row.what;

    struct Amount {
        const char* symbol;
        const char* amount;
        const char* expected;
    };
    const Amount amounts[] = {
        {"Rs", "1999.99", "Rs 1,999.99"}, {"Rs", "0.99", "Rs 0.99"}, {"Rs", "500", "Rs 500"},
        {"Rs", "-10.50", "Rs -10.50"},    {"AED", "2500000", "AED 2,500,000"},
    };
    // The entry screens show the exact amount.
    for (const Amount& row : amounts)
        EXPECT_EQ(expenseReportAmount(QString::fromUtf8(row.symbol), money(row.amount)), QString::fromUtf8(row.expected)) << row.amount;
    // The reports print whole units, the fraction dropped toward zero.
    const Amount printed[] = {
        {"Rs", "1999.99", "Rs 1999"}, {"Rs", "0.99", "Rs 0"},      {"Rs", "500", "Rs 500"},
        {"Rs", "-10.50", "Rs -10"},   {"Rs", "-0.99", "Rs 0"},     {"AED", "2500000", "AED 2500000"},
    };
    for (const Amount& row : printed)
        EXPECT_EQ(expensePrintedAmount(QString::fromUtf8(row.symbol), money(row.amount)), QString::fromUtf8(row.expected)) << row.amount;

    // The days' blanks are made safe like any other part of a file name.
    EXPECT_EQ(comprehensiveExpenseFileName(kMarch), QStringLiteral("ComprehensiveExpense_01_Mar_2025_31_Mar_2025.pdf"));
    EXPECT_EQ(expenseBookFileName(kMarch), QStringLiteral("ExpenseBook_01_Mar_2025_31_Mar_2025.pdf"));
}

TEST(ExpenseReportRowsTest, SummaryKeepsMoneyOutAndMoneyInApartPerAccount)
{
    const QList<ExpenseAccountModel> accounts{account("a-rent", "Rent"), account("a-fuel", "Transport"), account("a-idle", "Electricity"),
                                              account("a-rent2", "Rent")};
    const QList<ExpenseEntryModel> entries{
        entry("a-rent", "1200.75", false),
        entry("a-rent", "200", true, day(11), QStringLiteral("loan")),
        entry("a-fuel", "0.99", false, day(12), std::nullopt),
        entry("a-gone", "50", false),                        // its account was deleted
        entry("a-rent2", "100", false),                      // another account of the same name
        entry("a-fuel", "999", false, QDateTime(QDate(2025, 4, 2), QTime(9, 0))), // after the period
    };
    const ExpenseSummaryContent content = expenseSummaryContent(accounts, entries, kMarch);
    EXPECT_EQ(content.total.out, money("1351.74"));
    EXPECT_EQ(content.total.in, money("200"));
    EXPECT_EQ(content.total.net(), money("-1151.74"));

    // Accounts in their order, names shared, the deleted account's entries last; one that moved no money is left out.
    ASSERT_EQ(content.accounts.size(), 3);
    EXPECT_EQ(content.accounts[0].name, "Rent");
    EXPECT_EQ(content.accounts[0].totals, (ExpenseTotals{.in = money("200"), .out = money("1300.75")}));
    EXPECT_EQ(content.accounts[1].name, "Transport");
    EXPECT_EQ(content.accounts[1].totals, (ExpenseTotals{.in = {}, .out = money("0.99")}));
    EXPECT_EQ(content.accounts[2].name, kUncategorizedAccount);
    EXPECT_EQ(content.accounts[2].totals.out, money("50"));

    // A section per account with entries, each of its own; the deleted account's entries are in none.
    ASSERT_EQ(content.sections.size(), 3);
    EXPECT_EQ(content.sections[0].accountName, "Rent");
    ASSERT_EQ(content.sections[0].rows.size(), 2);
    EXPECT_FALSE(content.sections[0].rows[0].cashIn);
    EXPECT_TRUE(content.sections[0].rows[1].cashIn);
    EXPECT_EQ(content.sections[0].totals, (ExpenseTotals{.in = money("200"), .out = money("1200.75")}));
    EXPECT_EQ(content.sections[1].accountName, "Transport");
    EXPECT_EQ(content.sections[1].rows[0].category, "Other");
    EXPECT_EQ(content.sections[2].accountName, "Rent");
    EXPECT_EQ(content.sections[2].totals.out, money("100"));

    // A period without entries: no rows, no sections, zero totals.
    const ExpenseSummaryContent none = expenseSummaryContent(accounts, entries, expenseReportDays(QDate(2025, 5, 1), QDate(2025, 5, 31)));
    EXPECT_TRUE(none.accounts.isEmpty());
    EXPECT_TRUE(none.sections.isEmpty());
    EXPECT_EQ(none.total, ExpenseTotals{});
}

// An id listed twice (a stale copy beside the stored one) books its entries in the first.
TEST(ExpenseReportRowsTest, TheFirstAccountOfARepeatedIdTakesItsEntries)
{
    const ExpenseSummaryContent content =
        expenseSummaryContent({account("a-1", "Rent"), account("a-1", "Old Rent")}, {entry("a-1", "100", false)}, kMarch);
    ASSERT_EQ(content.sections.size(), 1);
    EXPECT_EQ(content.sections[0].accountName, "Rent");
    ASSERT_EQ(content.accounts.size(), 1);
    EXPECT_EQ(content.accounts[0].name, "Rent");
    EXPECT_EQ(content.accounts[0].totals.out, money("100"));
}

TEST(ExpenseReportRowsTest, BookTotalsEachCategoryByWayInTheOrderTheyCame)
{
    const ExpenseBookContent content = expenseBookContent(
        {entry("a", "300", false, day(5), QStringLiteral("Rent")), entry("a", "40.50", false, day(6), QStringLiteral("Fuel")),
         entry("a", "100", true, day(7), QStringLiteral("Rent")), entry("a", "9", false, day(8), std::nullopt),
         entry("a", "1", false, day(9), QString())},
        kMarch);
    EXPECT_EQ(content.rows.size(), 5);
    EXPECT_EQ(content.total, (ExpenseTotals{.in = money("100"), .out = money("350.50")}));
    ASSERT_EQ(content.categories.size(), 4);
    EXPECT_EQ(content.categories[0].name, "Rent");
    EXPECT_EQ(content.categories[0].totals, (ExpenseTotals{.in = money("100"), .out = money("300")}));
    EXPECT_EQ(content.categories[1].name, "Fuel");
    EXPECT_EQ(content.categories[2].name, "Other") << "no category";
    EXPECT_EQ(content.categories[3].name, "") << "an empty category stays empty";
}

class ExpenseReportDocumentTest : public test::ReportPdfTest {
protected:
    static const QList<ExpenseAccountModel>& accounts()
    {
        static const QList<ExpenseAccountModel> list{account("a-rent", "Rent"), account("a-fuel", "Transport")};
        return list;
    }
    static QString pdfText(const ReportDocument& doc, const QString& keepAs)
    {
        const QByteArray pdf = ReportPainter::toPdf(doc);
        test::keepPdfForLooking(pdf, keepAs);
        return test::foldedPdfText(pdf).value_or(QString());
    }
    static bool hasPdfText()
    {
        return test::foldedPdfText(ReportPainter::toPdf(ReportDocument{})).has_value();
    }
    static void expectAll(const QString& text, std::initializer_list<QString> wants)
    {
        for (const QString& want : wants)
            EXPECT_TRUE(text.contains(want)) << want.toStdString() << " in " << text.left(3000).toStdString();
    }
};

TEST_F(ExpenseReportDocumentTest, SummaryPdfPutsMoneyOutMoneyInAndTheNetApart)
{
    if (!hasPdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    QList<ExpenseEntryModel> entries{
        entry("a-rent", "1200.75", false, day(3), QStringLiteral("Rent"),
              PartyLinkHelper::buildNotesWithPartyTag(QString(), {LinkedPartyInfo::kSupplier, QStringLiteral("s-1"), QStringLiteral("محمد علی")})),
        entry("a-rent", "200", true, day(4), QStringLiteral("loan")),
        entry("a-gone", "50", false, day(5)),
    };
    for (int i = 0; i < 60; ++i)
        entries.append(entry("a-fuel", "10", false, day(6 + i % 20)));
    // The last day's 23:30 is in the period; the next day's first minute is not.
    entries.append(entry("a-fuel", "7.25", false, day(31, 23, 30), QStringLiteral("Late fuel")));
    entries.append(entry("a-fuel", "999", false, QDateTime(QDate(2025, 4, 1), QTime(0, 0)), QStringLiteral("Next month")));
    // The screens speak Urdu; the document stays English.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    const ReportDocument doc = test::run(buildComprehensiveExpensePdfDoc(accounts(), "Ali Traders", "AED", entries, kMarch));
    ASSERT_GE(doc.pageCount(), 3) << "the summary, then each account from a page of its own";
    EXPECT_TRUE(doc.findText(0, QStringLiteral("Expense Summary Report")));
    EXPECT_FALSE(doc.findText(0, QStringLiteral("Detailed Report"))) << "the first account starts on a new page";
    EXPECT_TRUE(doc.findText(1, QStringLiteral("Rent - Detailed Report")));

    const QString pages = QString::number(doc.pageCount());
    const QString text = pdfText(doc, QStringLiteral("expense_summary.pdf"));
    // Out 1,200.75 + 50 + 60 × 10 + 7.25 = 1,858; in 200; net -1,658; Transport 607.25, Rent's net -1,000.75.
    expectAll(text, {QStringLiteral("Total Expenses: AED 1858"), QStringLiteral("Total Cash In: AED 200"),
                     QStringLiteral("Net Balance: AED -1658"), QStringLiteral("Account Name"), QStringLiteral("Cash Out (AED)"),
                     QStringLiteral("Cash In (AED)"), QStringLiteral("Uncategorized"), QStringLiteral("Transport - Detailed Report"),
                     QStringLiteral("AED -1000"), QStringLiteral("AED 607"), QStringLiteral("AED 1200"), QStringLiteral("AED 7"),
                     QStringLiteral("Late fuel"), QStringLiteral("31 Mar 2025"), QStringLiteral("محمد علی"),
                     QStringLiteral("03 Mar 2025"), QStringLiteral("Cash In"), QStringLiteral("Entries Count"), QStringLiteral("61"),
                     QStringLiteral("Page 1 of ") + pages, QStringLiteral("Page ") + pages + QStringLiteral(" of ") + pages});
    for (const QString& never : {QStringLiteral("AED 2058"), QStringLiteral("Next month"), QStringLiteral("999"), QStringLiteral("Rs "),
                                 QStringLiteral("1,"), QStringLiteral("1200.75"), QStringLiteral("تفصیلی رپورٹ"), QStringLiteral("کل اخراجات"),
                                 QStringLiteral("بغیر کھاتہ")})
        EXPECT_FALSE(text.contains(never)) << never.toStdString() << " in " << text.left(3000).toStdString();
}

TEST_F(ExpenseReportDocumentTest, BookPdfSaysEachRowsWayAndEachCategorysSides)
{
    if (!hasPdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QList<ExpenseEntryModel> entries{entry("a-rent", "300.50", false, day(5), QStringLiteral("Rent"), QStringLiteral("March rent")),
                                           entry("a-rent", "100", true, day(6), QStringLiteral("Rent")),
                                           entry("a-rent", "0.99", false, day(7), QStringLiteral("Fuel"))};
    const QString text = pdfText(test::run(buildExpenseBookPdfDoc("Ali Traders", "Rs", entries, kMarch)), QStringLiteral("expense_book.pdf"));
    expectAll(text, {QStringLiteral("Ali Traders - Expense Book Report"), QStringLiteral("Amount (Rs)"), QStringLiteral("March rent"),
                     QStringLiteral("Rs 300"), QStringLiteral("Rs 0"), QStringLiteral("Cash Out"), QStringLiteral("Cash In"),
                     QStringLiteral("Total Expenses"), QStringLiteral("Rs 301"), QStringLiteral("Total Cash In"),
                     QStringLiteral("Rs -201"), QStringLiteral("Rent (Cash Out)"), QStringLiteral("Rent (Cash In)"),
                     QStringLiteral("Fuel (Cash Out)"), QStringLiteral("Page 1 of 1")});
    EXPECT_FALSE(text.contains(QStringLiteral("Rs 401"))) << "money in was counted as spent";
    EXPECT_FALSE(text.contains(QStringLiteral("300.50"))) << "printed in whole units";
    EXPECT_FALSE(text.contains(QStringLiteral("Fuel (Cash In)"))) << "a side without money";
}

TEST_F(ExpenseReportDocumentTest, AnEmptyPeriodPrintsItsRowAndZeroTotals)
{
    const QList<ExpenseEntryModel> april{entry("a-rent", "900", false, QDateTime(QDate(2025, 4, 2), QTime(9, 0)))};
    const ReportDocument summary = test::run(buildComprehensiveExpensePdfDoc(accounts(), "Ali Traders", "Rs", april, kMarch));
    const ReportDocument book = test::run(buildExpenseBookPdfDoc("Ali Traders", "Rs", april, kMarch));
    for (const ReportDocument* doc : {&summary, &book}) {
        ASSERT_EQ(doc->pageCount(), 1);
        const QString joined = doc->texts(0).join(u' ');
        EXPECT_TRUE(joined.contains(kNoExpenseRows)) << joined.toStdString();
        EXPECT_FALSE(joined.contains(QStringLiteral("900"))) << "an entry of another month";
        EXPECT_TRUE(joined.contains(QStringLiteral("Rs 0"))) << joined.toStdString();
    }
    EXPECT_TRUE(summary.findText(0, QStringLiteral("Total Expenses: Rs 0")));
    EXPECT_TRUE(book.texts(0).contains(QStringLiteral("0"))) << "no entries counted";
}

// Paisas that add up to whole rupees only when summed exactly: as doubles in this order, two 0.10s
// and nine 0.20s make 1.9999999999999998 and would print as Rs 1.
TEST_F(ExpenseReportDocumentTest, TotalsAreTheExactSumsOfTheRowsCutOnlyWhenPrinted)
{
    QList<ExpenseEntryModel> entries;
    for (int i = 0; i < 2; ++i)
        entries.append(entry("a-rent", "0.10", false, day(3, 9, i), QStringLiteral("Tea")));
    for (int i = 0; i < 9; ++i)
        entries.append(entry("a-rent", "0.20", false, day(3, 10, i), QStringLiteral("Tea")));
    const ReportDocument book = test::run(buildExpenseBookPdfDoc("Ali Traders", "Rs", entries, kMarch));
    const ReportDocument summary = test::run(buildComprehensiveExpensePdfDoc(accounts(), "Ali Traders", "Rs", entries, kMarch));
    const auto valueAfter = [](const ReportDocument& doc, int page, const QString& label) {
        const QStringList texts = doc.texts(page);
        const qsizetype at = texts.indexOf(label);
        return at >= 0 && at + 1 < texts.size() ? texts[at + 1] : QString();
    };
    struct Want {
        const ReportDocument* doc;
        int page;
        const char* label;
        const char* value;
    };
    const Want wants[] = {
        {&book, 0, "Total Expenses", "Rs 2"},    {&book, 0, "Tea (Cash Out)", "Rs 2"}, {&book, 0, "Total Entries", "11"},
        {&summary, 1, "Total Expenses", "Rs 2"}, {&summary, 1, "Entries Count", "11"},
    };
    for (const Want& want : wants)
        EXPECT_EQ(valueAfter(*want.doc, want.page, QString::fromLatin1(want.label)), QString::fromLatin1(want.value)) << want.label;
    EXPECT_TRUE(summary.findText(0, QStringLiteral("Total Expenses: Rs 2")));
    EXPECT_TRUE(summary.texts(0).contains(QStringLiteral("Rs 2"))) << "the account's row";
    EXPECT_EQ(book.texts(0).count(QStringLiteral("Rs 0")), 11 + 1) << "every row prints its whole units, and the money in";
}

} // namespace
} // namespace tv
