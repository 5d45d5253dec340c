// The cash book report: the range's whole days and nothing else, exact amounts in the given
// currency, the party or note of each row, the totals, the file name, and the PDF read back.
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

QDateTime day(int d, int h = 12, int m = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(2025, 3, d), QTime(h, m, s, ms));
}

ReportDateRange marchRange(int from, int to)
{
    // The start carries a time of day on purpose: whole days count.
    return {day(from, 17, 45), day(to, 9, 30)};
}

CashEntryModel cashEntry(CashDirection direction, const char* amount, QDateTime when, std::optional<QString> description = {})
{
    static int n = 0;
    CashEntryModel e;
    e.id = QStringLiteral("c-%1").arg(++n);
    e.businessId = QStringLiteral("b-1");
    e.direction = direction;
    e.amount = *Money::fromText(QString::fromLatin1(amount));
    e.entryDate = std::move(when);
    e.createdAt = e.entryDate;
    e.description = std::move(description);
    return e;
}

QString tagged(const QString& type, const QString& name, const QString& words)
{
    return PartyLinkHelper::buildNotesWithPartyTag(words, {type, QStringLiteral("p-1"), name});
}

TEST(CashBookReportTest, KeepsTheRangesWholeDaysAndNoOtherDays)
{
    struct Row {
        const char* what;
        QDateTime date;
        bool listed;
    };
    const Row table[] = {
        {"midnight of the first day, though the range starts at 17:45", day(3, 0, 0), true},
        {"a millisecond before the first day", day(2, 23, 59, 59, 999), false},
        {"23:30 of the last day, though the range ends at 09:30", day(6, 23, 30), true},
        {"midnight of the next day", day(7, 0, 0), false},
        {"no usable date: kept, printed with the time of printing", QDateTime(), true},
    };
    for (const Row& row : table) {
        const CashBookContent content = cashBookContent({cashEntry(CashDirection::cashIn, "10", row.date)}, marchRange(3, 6));
        EXPECT_EQ(content.rows.size(), row.listed ? 1 : 0) << row.what;
    }
    // Entries of other days never stand in for an empty range.
    const CashBookContent none = cashBookContent(
        {cashEntry(CashDirection::cashIn, "500", day(20)), cashEntry(CashDirection::cashOut, "70", day(21))}, marchRange(3, 6));
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_EQ(none.totalIn, Money());
    EXPECT_EQ(none.totalOut, Money());

    // The caller's order is the report's order; totals are exact to the paisa.
    const CashBookContent content = cashBookContent({cashEntry(CashDirection::cashIn, "1234.50", day(5)),
                                                     cashEntry(CashDirection::cashOut, "0.75", day(3)),
                                                     cashEntry(CashDirection::cashIn, "0.25", day(4))},
                                                    marchRange(1, 31));
    ASSERT_EQ(content.rows.size(), 3);
    EXPECT_EQ(content.rows[0].date, day(5));
    EXPECT_EQ(content.rows[1].date, day(3));
    EXPECT_EQ(content.totalIn, *Money::fromText(u"1234.75"));
    EXPECT_EQ(content.totalOut, *Money::fromText(u"0.75"));
}

TEST(CashBookReportTest, CellsSayThePartyOrTheNoteAndTheExactAmount)
{
    struct Detail {
        const char* what;
        std::optional<QString> description;
        std::optional<QString> category;
        const char* expected;
    };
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

    struct Amount {
        const char* symbol;
        const char* amount;
        const char* expected;
    };
    const Amount amounts[] = {
        {"Rs", "1234.50", "Rs 1,234.50"}, {"Rs", "1250.75", "Rs 1,250.75"}, {"Rs", "500", "Rs 500"},
        {"$", "0.40", "$ 0.40"},          {"Rs", "-40.90", "Rs -40.90"},    {"AED", "2500000", "AED 2,500,000"},
    };
    for (const Amount& row : amounts)
        EXPECT_EQ(cashBookAmount(QString::fromUtf8(row.symbol), *Money::fromText(QString::fromLatin1(row.amount))),
                  QString::fromUtf8(row.expected))
            << row.amount;

    // A row that keeps only its day shows no invented time.
    EXPECT_EQ(cashBookDate(day(4, 0, 0)), QStringLiteral("04 Mar 2025"));
    EXPECT_EQ(cashBookDate(day(4, 15, 7)), QStringLiteral("04 Mar 2025 03:07 PM"));
    EXPECT_EQ(cashBookFileName(marchRange(1, 31)), QStringLiteral("CashBook_01 Mar 2025_31 Mar 2025.pdf"));
}

class CashBookDocumentTest : public test::ReportPdfTest {
protected:
    static ReportDocument build(QList<CashEntryModel> entries, ReportDateRange range = marchRange(1, 31), QString symbol = QStringLiteral("Rs"))
    {
        return test::run(buildCashBookPdfDoc(QStringLiteral("Ali Traders"), range, std::move(entries), std::move(symbol)));
    }
};

TEST_F(CashBookDocumentTest, AnEmptyRangePrintsItsRowAndZeroTotalsNeverOtherDays)
{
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
        EXPECT_EQ(texts.count(QStringLiteral("Rs 0")), 3) << "in, out and net";
        EXPECT_FALSE(joined.contains(QStringLiteral("900"))) << "an entry of another day stands in for none";
    }
}

TEST_F(CashBookDocumentTest, PdfHoldsTheRowsExactTotalsTheCurrencyAndUrduWords)
{
    QList<CashEntryModel> entries{
        cashEntry(CashDirection::cashIn, "1234.50", day(4, 10, 5), tagged(QStringLiteral("customer"), QStringLiteral("محمد علی"), QString())),
        cashEntry(CashDirection::cashOut, "200.25", day(5, 0, 0), QStringLiteral("Electricity bill")),
    };
    for (int i = 0; i < 70; ++i)
        entries.append(cashEntry(CashDirection::cashIn, "10", day(6 + i % 20, 9)));
    const ReportDocument doc = build(entries, marchRange(1, 31), QStringLiteral("AED"));
    ASSERT_GE(doc.pageCount(), 2);
    const QByteArray pdf = ReportPainter::toPdf(doc);
    test::keepPdfForLooking(pdf, QStringLiteral("cash_book.pdf"));
    const std::optional<QString> text = test::foldedPdfText(pdf);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    // In 1,934.50 (1,234.50 + 70 × 10), out 200.25, net 1,734.25, 72 entries.
    for (const QString& want : {QStringLiteral("Ali Traders - Cash Book Report"), QStringLiteral("Amount (AED)"), QStringLiteral("AED 1,234.50"),
                                QStringLiteral("AED 200.25"), QStringLiteral("AED 1,934.50"), QStringLiteral("AED 1,734.25"),
                                QStringLiteral("Electricity bill"), QStringLiteral("04 Mar 2025 10:05 AM"), QStringLiteral("05 Mar 2025"),
                                QStringLiteral("Cash Out"), QStringLiteral("72"), QStringLiteral("محمد علی")})
        EXPECT_TRUE(text->contains(want)) << want.toStdString();
    EXPECT_FALSE(text->contains(QStringLiteral("Rs "))) << "the given currency only";
    EXPECT_FALSE(text->contains(QStringLiteral("12:00 AM"))) << "a day-only row has no invented time";
    EXPECT_FALSE(text->contains(QStringLiteral("AED 1234 "))) << "no fraction dropped";

    // The book's own words in Urdu; names, notes and amounts as written.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    const QByteArray urduPdf = ReportPainter::toPdf(build(entries));
    test::keepPdfForLooking(urduPdf, QStringLiteral("cash_book_urdu.pdf"));
    const std::optional<QString> urdu = test::foldedPdfText(urduPdf);
    ASSERT_TRUE(urdu);
    for (const QString& want : {QStringLiteral("کیش بک رپورٹ"), QStringLiteral("کل کیش ان"), QStringLiteral("Electricity bill"),
                                QStringLiteral("Rs 1,234.50")})
        EXPECT_TRUE(urdu->contains(want)) << want.toStdString() << " in " << urdu->left(2000).toStdString();
    EXPECT_FALSE(urdu->contains(QStringLiteral("Total Cash In")));
}

} // namespace
} // namespace tv
