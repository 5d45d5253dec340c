// The cash book report: the range's whole days and nothing else, exact totals printed in whole
// units of the given currency, the party or note of each row, the file name, and the PDF read
// back in English whatever the screens' language.
#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "core/ledger/party_link_helper.h"
#include "features/cashbook/reports/cash_book_report.h"
#include "l10n/locale_notifier.h"
#include "support/pdf_tools.h"
#include "support/report_pdf_test.h"
#include "support/test_app.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Tests the cash book report at three depths: the rows and totals picked from a list of entries,
// the text of single cells, and the finished document with its PDF. Dates are built in March 2025
// by small helpers, so each expected day and total can be worked out by hand. The document tests
// send entries through the report builder and read the texts of its pages; one goes on to paint
// the PDF and search the text extracted from it. Entries are numbered from one counter shared by
// the tests, so no test may rely on a particular id.
QDateTime day(int d, int h = 12, int m = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(2025, 3, d), QTime(h, m, s, ms));
}

// Both days are inclusive. marchRange(3, 6) runs from 3 March 17:45 to 6 March 09:30 as written,
// yet must take in an entry at 23:30 on the 6th.
ReportDateRange marchRange(int from, int to)
{
    // The start carries a time of day on purpose: whole days count.
    return {day(from, 17, 45), day(to, 9, 30)};
}

CashEntryModel cashEntry(CashDirection direction, const char* amount, QDateTime when, std::optional<QString> description = {})
{
    // The counter lives across calls, so entries in one list never share an id.
    static int n = 0;
    CashEntryModel e;
    e.id = QStringLiteral("c-%1").arg(++n);
    e.businessId = QStringLiteral("b-1");
    e.direction = direction;
    // Amounts are given as text so that the test itself never passes them through a double. The
    // result is dereferenced directly, so the text must be one that Money can parse.
    e.amount = *Money::fromText(QString::fromLatin1(amount));
    e.entryDate = std::move(when);
    // Copied from entryDate because `when` has just been moved from. An invalid date therefore
    // leaves both fields invalid, and the report finds no usable date in either.
    e.createdAt = e.entryDate;
    e.description = std::move(description);
    return e;
}

QString tagged(const QString& type, const QString& name, const QString& words)
{
    // The note is built by the application's own helper, so these tests do not depend on how the
    // tag is written inside the text. The party id is the same for each tag; only type, name and
    // words differ.
    return PartyLinkHelper::buildNotesWithPartyTag(words, {type, QStringLiteral("p-1"), name});
}

TEST(CashBookReportTest, KeepsTheRangesWholeDaysAndNoOtherDays)
{
    struct Row {
        const char* what;
        QDateTime date;
        bool listed;
    };
    // For 3 to 6 March the days kept run from the 3rd at 00:00 up to, but not including, the 7th
    // at 00:00. The rows sit on both sides of each edge.
    const Row table[] = {
        {"midnight of the first day, though the range starts at 17:45", day(3, 0, 0), true},
        {"a millisecond before the first day", day(2, 23, 59, 59, 999), false},
        {"23:30 of the last day, though the range ends at 09:30", day(6, 23, 30), true},
        {"midnight of the next day", day(7, 0, 0), false},
        {"no usable date: kept, printed with the time of printing", QDateTime(), true},
    };
    for (const Row& row : table) {
        // Each row is tried in a list of its own, so the size alone tells whether it was kept.
        const CashBookContent content = cashBookContent({cashEntry(CashDirection::cashIn, "10", row.date)}, marchRange(3, 6));
        EXPECT_EQ(content.rows.size(), row.listed ? 1 : 0) << row.what;
    }
    // Entries of other days never stand in for an empty range.
    const CashBookContent none = cashBookContent(
        {cashEntry(CashDirection::cashIn, "500", day(20)), cashEntry(CashDirection::cashOut, "70", day(21))}, marchRange(3, 6));
    // The entries of the 20th and 21st lie outside 3 to 6 March, so neither rows nor totals may
    // show them: totals are summed over the range, not over the input.
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_EQ(none.totalIn, Money());
    EXPECT_EQ(none.totalOut, Money());

    // The caller's order is the report's order; totals are exact to the paisa.
    const CashBookContent content = cashBookContent({cashEntry(CashDirection::cashIn, "1234.50", day(5)),
                                                     cashEntry(CashDirection::cashOut, "0.75", day(3)),
                                                     cashEntry(CashDirection::cashIn, "0.25", day(4))},
                                                    marchRange(1, 31));
    // Asserted, not just expected, because the rows are indexed next.
    ASSERT_EQ(content.rows.size(), 3);
    // The input days are 5, 3, 4. Sorting upwards would put the 3rd first and sorting downwards
    // would put the 4th second, so these two checks rule out both.
    EXPECT_EQ(content.rows[0].date, day(5));
    EXPECT_EQ(content.rows[1].date, day(3));
    // 1234.50 + 0.25 = 1234.75. The 0.75 paid out stays in its own total and is not netted off
    // here.
    EXPECT_EQ(content.totalIn, *Money::fromText(u"1234.75"));
    EXPECT_EQ(content.totalOut, *Money::fromText(u"0.75"));
}

TEST(CashBookReportTest, CellsSayThePartyOrTheNoteAndTheWholeAmount)
{
    struct Detail {
        const char* what;
        std::optional<QString> description;
        std::optional<QString> category;
        const char* expected;
    };
    // The table follows the order of choice: a party tag wins, then the plain note, then the
    // category, and a dash when there is nothing. The words \"hbl\" are dropped beside \"HBL\", so
    // the comparison with the name ignores case.
    const Detail details[] = {
        {"a customer's tag alone", tagged(QStringLiteral("customer"), QStringLiteral("Ali Khan"), QString()), {}, "Customer: Ali Khan"},
        {"a supplier with the user's words", tagged(QStringLiteral("supplier"), QStringLiteral("Shop Two"), QStringLiteral("rice bags")), {},
         "Supplier: Shop Two (rice bags)"},
        {"words that only repeat the name", tagged(QStringLiteral("bank"), QStringLiteral("HBL"), QStringLiteral("hbl")), {}, "Bank: HBL"},
        {"no tag: the words", QStringLiteral("Tea for staff"), {}, "Tea for staff"},
        {"no note: the category", {}, QStringLiteral("Rent"), "Rent"},
        {"nothing at all", {}, {}, "-"},
    };
    for (const Detail& row : details) {
        CashEntryModel e = cashEntry(CashDirection::cashIn, "1", day(3), row.description);
        e.category = row.category;
        EXPECT_EQ(cashBookDetails(e), QString::fromUtf8(row.expected)) << row.what;
    }

    // Negative amounts show the difference between cutting and rounding down: -40.90 gives -40,
    // not -41, and -0.50 gives 0 without a minus sign.
    struct Amount {
        const char* symbol;
        const char* amount;
        const char* expected;
    };
    // Whole units, the fraction dropped toward zero, no grouping.
    const Amount amounts[] = {
        {"Rs", "1234.50", "Rs 1234"}, {"Rs", "1250.75", "Rs 1250"}, {"Rs", "1999.99", "Rs 1999"}, {"Rs", "500", "Rs 500"},
        {"$", "0.40", "$ 0"},         {"Rs", "-40.90", "Rs -40"},   {"Rs", "-0.50", "Rs 0"},      {"AED", "2500000", "AED 2500000"},
    };
    for (const Amount& row : amounts)
        EXPECT_EQ(cashBookAmount(QString::fromUtf8(row.symbol), *Money::fromText(QString::fromLatin1(row.amount))),
                  QString::fromUtf8(row.expected))
            << row.amount;

    // A row that keeps only its day shows no invented time.
    EXPECT_EQ(cashBookDate(day(4, 0, 0)), QStringLiteral("04 Mar 2025"));
    // 15:07 is printed on the twelve-hour clock, while the midnight entry above prints its day
    // alone.
    EXPECT_EQ(cashBookDate(day(4, 15, 7)), QStringLiteral("04 Mar 2025 03:07 PM"));
    // The days' blanks are made safe like any other part of a file name.
    EXPECT_EQ(cashBookFileName(marchRange(1, 31)), QStringLiteral("CashBook_01_Mar_2025_31_Mar_2025.pdf"));
}

class CashBookDocumentTest : public test::ReportPdfTest {
protected:
    // Waits for the builder to finish and returns the document. The shop name is fixed because the
    // title checks look for it.
    static ReportDocument build(QList<CashEntryModel> entries, ReportDateRange range = marchRange(1, 31), QString symbol = QStringLiteral("Rs"))
    {
        return test::run(buildCashBookPdfDoc(QStringLiteral("Ali Traders"), range, std::move(entries), std::move(symbol)));
    }
};

TEST_F(CashBookDocumentTest, AnEmptyRangePrintsItsRowAndZeroTotalsNeverOtherDays)
{
    // An empty list and a list whose one entry falls on the 25th must give the same page for 1 to
    // 10 March.
    const QList<QList<CashEntryModel>> inputs{{}, {cashEntry(CashDirection::cashIn, "900", day(25))}};
    for (const QList<CashEntryModel>& entries : inputs) {
        const ReportDocument doc = build(entries, marchRange(1, 10));
        ASSERT_EQ(doc.pageCount(), 1);
        const QStringList texts = doc.texts(0);
        const QString joined = texts.join(u' ');
        for (const QString& want : {QStringLiteral("Ali Traders - Cash Book Report"), QStringLiteral("Notes / Category"),
                                    QStringLiteral("Amount (Rs)"), kNoCashBookRows, QStringLiteral("Total Cash In"),
                                    QStringLiteral("Total Cash Out"), QStringLiteral("Net Balance"), QStringLiteral("Total Entries")})
            EXPECT_TRUE(joined.contains(want)) << want.toStdString() << " in " << joined.toStdString();
        // The count takes whole texts equal to \"Rs 0\", so an amount that merely contains it
        // would not add to the three.
        EXPECT_EQ(texts.count(QStringLiteral("Rs 0")), 3) << "in, out and net";
        EXPECT_FALSE(joined.contains(QStringLiteral("900"))) << "an entry of another day stands in for none";
    }
}

TEST_F(CashBookDocumentTest, PdfHoldsTheRowsTotalsAndPagesInEnglishWhateverTheLanguage)
{
    QList<CashEntryModel> entries{
        cashEntry(CashDirection::cashIn, "1234.50", day(4, 10, 5), tagged(QStringLiteral("customer"), QStringLiteral("محمد علی"), QString())),
        cashEntry(CashDirection::cashOut, "200.25", day(5, 0, 0), QStringLiteral("Electricity bill")),
        cashEntry(CashDirection::cashIn, "5.75", day(31, 23, 30), QStringLiteral("Late sale")),
        cashEntry(CashDirection::cashIn, "999", QDateTime(QDate(2025, 4, 1), QTime(0, 0)), QStringLiteral("Next month")),
    };
    // Seventy filler rows push the table onto a second page. Their days run from 6 (i = 0) to 25
    // (i = 19) and start over, all inside the range, and they add 700 to cash in.
    for (int i = 0; i < 70; ++i)
        entries.append(cashEntry(CashDirection::cashIn, "10", day(6 + i % 20, 9)));
    // The screens speak Urdu; the document stays English.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    const ReportDocument doc = build(entries, marchRange(1, 31), QStringLiteral("AED"));
    // With one page the first and last page labels would be the same text, and the page numbering
    // would go untested.
    ASSERT_GE(doc.pageCount(), 2);
    const QString pages = QString::number(doc.pageCount());
    const QByteArray pdf = ReportPainter::toPdf(doc);
    test::keepPdfForLooking(pdf, QStringLiteral("cash_book.pdf"));
    const std::optional<QString> text = test::foldedPdfText(pdf);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    // In 1,240.25 (1,234.50 + 5.75 + 70 × 10 = 1,940.25), out 200.25, net 1,740, 73 entries: the
    // 23:30 sale of the last day is in, the next month's first minute is not.
    for (const QString& want : {QStringLiteral("Ali Traders - Cash Book Report"), QStringLiteral("Amount (AED)"), QStringLiteral("Date & Time"),
                                QStringLiteral("Notes / Category"), QStringLiteral("AED 1234"), QStringLiteral("AED 200"),
                                QStringLiteral("Late sale"), QStringLiteral("31 Mar 2025 11:30 PM"), QStringLiteral("AED 5"),
                                QStringLiteral("Total Cash In"), QStringLiteral("AED 1940"), QStringLiteral("Total Cash Out"),
                                QStringLiteral("Net Balance"), QStringLiteral("AED 1740"), QStringLiteral("Total Entries"),
                                QStringLiteral("73"), QStringLiteral("Electricity bill"), QStringLiteral("04 Mar 2025 10:05 AM"),
                                QStringLiteral("05 Mar 2025"), QStringLiteral("Cash In"), QStringLiteral("Cash Out"),
                                QStringLiteral("Customer: محمد علی"), QStringLiteral("Page 1 of ") + pages,
                                QStringLiteral("Page ") + pages + QStringLiteral(" of ") + pages})
        EXPECT_TRUE(text->contains(want)) << want.toStdString();
    // Each text stands for one slip: the April entry by note and amount, the default currency,
    // digit grouping, a printed fraction, a time invented for the midnight entry, and Urdu
    // headings.
    for (const QString& never : {QStringLiteral("Next month"), QStringLiteral("999"), QStringLiteral("Rs "), QStringLiteral("AED 1,"),
                                 QStringLiteral("1234.50"), QStringLiteral("12:00 AM"), QStringLiteral("کیش بک رپورٹ"),
                                 QStringLiteral("کل کیش ان")})
        EXPECT_FALSE(text->contains(never)) << never.toStdString();
}

// Paisas that add up to whole rupees only when summed exactly: as doubles in this order, two 0.10s
// and nine 0.20s make 1.9999999999999998 and would print as Rs 1, ten 0.10s as Rs 0.
TEST_F(CashBookDocumentTest, TotalsAreTheExactSumsOfTheRowsCutOnlyWhenPrinted)
{
    QList<CashEntryModel> entries;
    for (int i = 0; i < 2; ++i)
        entries.append(cashEntry(CashDirection::cashIn, "0.10", day(3, 9, i)));
    for (int i = 0; i < 9; ++i)
        entries.append(cashEntry(CashDirection::cashIn, "0.20", day(3, 10, i)));
    for (int i = 0; i < 10; ++i)
        entries.append(cashEntry(CashDirection::cashOut, "0.10", day(4, 11, i)));
    const CashBookContent content = cashBookContent(entries, marchRange(1, 31));
    // 2 × 10 + 9 × 20 = 200 paisas in, and 10 × 10 = 100 out.
    EXPECT_EQ(content.totalIn, Money::fromPaisas(200));
    EXPECT_EQ(content.totalOut, Money::fromPaisas(100));
    const ReportDocument doc = build(entries);
    QStringList texts;
    // The totals may land on any page, so the texts of all pages are joined in order before the
    // search.
    for (int page = 0; page < doc.pageCount(); ++page)
        texts += doc.texts(page);
    struct Want {
        const char* label;
        const char* value;
    };
    for (const Want& want : {Want{"Total Cash In", "Rs 2"}, Want{"Total Cash Out", "Rs 1"}, Want{"Net Balance", "Rs 1"},
                             Want{"Total Entries", "21"}}) {
        // Labels are matched as whole texts, and the value must be the text that directly follows
        // its label.
        const qsizetype at = texts.indexOf(QString::fromLatin1(want.label));
        ASSERT_GE(at, 0) << want.label;
        ASSERT_LT(at + 1, texts.size()) << want.label;
        EXPECT_EQ(texts[at + 1], QString::fromLatin1(want.value)) << want.label;
    }
    // The 2 + 9 + 10 rows are each below one unit and print as zero, while no total does, so the
    // count is exactly 21.
    EXPECT_EQ(texts.count(QStringLiteral("Rs 0")), 21) << "every row prints its whole units";
}

} // namespace
} // namespace tv
