/*
 * Checks the ledger book report at three levels: the rows and totals picked from the entries, the
 * texts and amounts formatted for its cells, and the document with its PDF. The plain tests
 * compare tables of input with expected text or rows. The fixture tests lay out a book for March
 * 2025 and inspect its text runs, and most of them also paint a PDF and read it back with outside
 * tools. Where pdftotext is not installed, the checks that depend on it are skipped. One test
 * switches the application's language, which is shared state, and sets it back to English.
 */
#include "core/documents/report_kit.h"
#include "core/documents/report_painter.h"
#include "core/ledger/party_link_helper.h"
#include "features/reports/services/ledger_book_report.h"
#include "l10n/locale_notifier.h"
#include "support/pdf_tools.h"
#include "support/test_app.h"
#include "support/test_paths.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

namespace tv {
namespace {

// A fixed day handed to the file name function, so the expected names do not depend on the clock.
const QDate kBookToday(2025, 3, 5);

// The entry type is derived from the subtype, so the two cannot disagree in a test. The id comes
// from the date in milliseconds, so entries of the same moment share an id; do not use it to tell
// rows apart.
TransactionModel bookEntry(TransactionSubType subType, double amount, QDateTime date, std::optional<QString> notes = {})
{
    TransactionModel t;
    t.id = QStringLiteral("t-%1").arg(date.toMSecsSinceEpoch());
    t.subType = subType;
    t.type = typeOf(subType);
    t.amount = *Money::fromDouble(amount);
    // The date is moved away here, so the id above has to be made from it first.
    t.transactionDate = std::move(date);
    t.notes = std::move(notes);
    return t;
}

// Goes down to milliseconds because the range tests probe the last instant of a day.
QDateTime bookDay(int day, int h = 12, int m = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(2025, 3, day), QTime(h, m, s, ms));
}

ReportDateRange marchRange(int fromDay, int toDay)
{
    // The start carries a time of day on purpose: whole days count.
    return {bookDay(fromDay, 17, 45), bookDay(toDay, 9, 30)};
}

// Makes the tagged notes with PartyLinkHelper itself, so these tests do not depend on how a tag is
// written inside the notes.
QString shopTwoTag(const QString& words)
{
    return PartyLinkHelper::buildNotesWithPartyTag(words, {LinkedPartyInfo::kSupplier, QStringLiteral("s-2"), QStringLiteral("Shop Two")});
}

TEST(LedgerBookTest, KeepsTheEntriesOfTheRangesWholeDaysInTheGivenOrder)
{
    struct Row {
        const char* what;
        QDateTime date;
        bool listed;
    };
    // The last day ends at the next midnight, not at 23:59:59: an end bound without milliseconds
    // would lose the entry at 23:59:59.999.
    const QList<Row> table{
        {"midnight of the first day, though the range starts at 17:45", bookDay(3, 0, 0), true},
        {"a millisecond before the first day", bookDay(2, 23, 59, 59, 999), false},
        {"23:59:59 of the last day", bookDay(6, 23, 59, 59), true},
        {"23:59:59.999 of the last day", bookDay(6, 23, 59, 59, 999), true},
        {"midnight of the next day", bookDay(7, 0, 0), false},
    };
    for (const Row& row : table) {
        // Only the transaction is given; party name, side and balance keep their defaults.
        const LedgerBookContent content = ledgerBookContent({{bookEntry(TransactionSubType::creditEntry, 10, row.date)}}, marchRange(3, 6));
        EXPECT_EQ(content.rows.size(), row.listed ? 1 : 0) << row.what;
    }

    // Not sorted: the caller's order is the book's order.
    const LedgerBookContent content = ledgerBookContent(
        {{bookEntry(TransactionSubType::creditEntry, 1, bookDay(5))}, {bookEntry(TransactionSubType::creditEntry, 2, bookDay(3))},
         {bookEntry(TransactionSubType::creditEntry, 3, bookDay(4))}},
        marchRange(1, 31));
    // The days 5, 3, 4 neither rise nor fall throughout, so sorting in either direction would be
    // noticed. The size is asserted because the rows are indexed next.
    ASSERT_EQ(content.rows.size(), 3);
    EXPECT_EQ(content.rows[0].date, bookDay(5));
    EXPECT_EQ(content.rows[1].date, bookDay(3));
    EXPECT_EQ(content.rows[2].date, bookDay(4));
}

// By default credit entries and payments given count as "You Gave", debit entries and payments
// received as "You Got". A side set by the caller overrides that both ways, as the last two rows
// show.
TEST(LedgerBookTest, SideFollowsTheEntryTypeUnlessTheCallerSaysOtherwise)
{
    struct Row {
        const char* what;
        TransactionSubType subType;
        // Three states: no value means the side follows the subtype, while true and false are both
        // decisions of the caller.
        std::optional<bool> isYouGot;
        bool got;
    };
    const QList<Row> table{
        {"credit entry", TransactionSubType::creditEntry, std::nullopt, false},
        {"payment given", TransactionSubType::paymentGiven, std::nullopt, false},
        {"payment received", TransactionSubType::paymentReceived, std::nullopt, true},
        {"debit entry", TransactionSubType::debitEntry, std::nullopt, true},
        {"credit entry the caller counts as got", TransactionSubType::creditEntry, true, true},
        {"payment received the caller counts as given", TransactionSubType::paymentReceived, false, false},
    };
    for (const Row& row : table) {
        LedgerBookEntry e{bookEntry(row.subType, 100, bookDay(5)), std::nullopt, row.isYouGot};
        const LedgerBookContent content = ledgerBookContent({e}, marchRange(1, 31));
        ASSERT_EQ(content.rows.size(), 1) << row.what;
        EXPECT_EQ(content.rows[0].got, row.got) << row.what;
        // The ledger's names for the sides, not the stored entry type.
        EXPECT_EQ(content.rows[0].type, row.got ? QStringLiteral("You Got") : QStringLiteral("You Gave")) << row.what;
        // The total must follow the same side as the row; an override that changed the label alone
        // would leave the 100 in the wrong sum.
        EXPECT_EQ(row.got ? content.totalGot : content.totalGave, Money::fromRupees(100)) << row.what;
    }
}

// The cell combines up to three sources: the party tagged in the notes, the user's own words, and
// the name the caller passes.
TEST(LedgerBookTest, PartyOrDetailsTextFromTheNotesAndTheCallersName)
{
    struct Row {
        const char* what;
        std::optional<QString> notes;
        QString partyName;
        QString expected;
    };
    // No notes, empty notes and a lone dash all give the placeholder text. Words are put in
    // brackets after a name, unless the name already holds them: "rice" with "Ali rice" stays "Ali
    // rice". A tagged party beats the caller's name, so "Khalid" gives way to "Shop Two", but a
    // caller's name that already contains the tagged name and the words is used as it is, so
    // nothing is said twice.
    const QList<Row> table{
        {"bare record, no notes", std::nullopt, {}, kLedgerEntryText},
        {"bare record, empty notes", QString(), {}, kLedgerEntryText},
        {"notes that are a dash", QStringLiteral("-"), {}, kLedgerEntryText},
        {"the user's words only", QStringLiteral("rice 10 kg"), {}, QStringLiteral("rice 10 kg")},
        {"name and words", QStringLiteral("rice 10 kg"), QStringLiteral("Ali"), QStringLiteral("Ali (rice 10 kg)")},
        {"name that already holds the words", QStringLiteral("rice"), QStringLiteral("Ali rice"), QStringLiteral("Ali rice")},
        {"the placeholder name counts as none", QStringLiteral("rice"), kLedgerEntryText, QStringLiteral("rice")},
        {"tag and words", shopTwoTag(QStringLiteral("paid in cash")), {}, QStringLiteral("Shop Two (paid in cash)")},
        {"tag with a name holding it and the words", shopTwoTag(QStringLiteral("paid in cash")),
         QStringLiteral("Supplier: Shop Two (paid in cash)"), QStringLiteral("Supplier: Shop Two (paid in cash)")},
        {"tag with a name not holding it", shopTwoTag(QStringLiteral("paid in cash")), QStringLiteral("Khalid"),
         QStringLiteral("Shop Two (paid in cash)")},
        {"tag alone", shopTwoTag(QString()), {}, QStringLiteral("Shop Two")},
    };
    for (const Row& row : table)
        EXPECT_EQ(ledgerBookDetails(row.notes, row.partyName), row.expected) << row.what;
}

TEST(LedgerBookTest, FileNameIsTheSafeTitleAndTheDate)
{
    struct Row {
        const char* what;
        std::optional<QString> title;
        QString expected;
    };
    // Characters are replaced one for one, then an underscore and the date follow. "(Customer)"
    // therefore ends in two underscores, one for the bracket and one as separator. Urdu letters
    // are replaced as well: three letters and the separator make four underscores. A blank title
    // counts as none.
    const QList<Row> table{
        {"no title", std::nullopt, QStringLiteral("LedgerBook_20250305.pdf")},
        {"blank title", QStringLiteral("  "), QStringLiteral("LedgerBook_20250305.pdf")},
        {"blanks and brackets", QStringLiteral("Shop 1 (Customer)"), QStringLiteral("Shop_1__Customer__20250305.pdf")},
        {"a dash and a path", QStringLiteral("../Ali-Sons"), QStringLiteral("___Ali_Sons_20250305.pdf")},
        {"an Urdu name", QStringLiteral("علی"), QStringLiteral("____20250305.pdf")},
    };
    for (const Row& row : table)
        EXPECT_EQ(ledgerBookFileName(row.title, kBookToday), row.expected) << row.what;
}

// Provides the test application and the font directory, both of which must be in place before a
// document is built.
class LedgerBookDocumentTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
    }

    // Builds the book for the whole of March and waits for the result. The options pass through
    // apart from the logo, which is overwritten here, so a case cannot test a logo of its own
    // through this helper.
    ReportDocument build(QList<LedgerBookEntry> entries, LedgerBookOptions options = {})
    {
        // Given logo bytes keep the build from looking for the active business.
        options.businessLogoBytes = QByteArray("not an image");
        // The bytes given as a logo are no picture, so each build here also has to get by with a
        // logo it cannot decode.
        return test::run(buildLedgerBookPdfDoc(QStringLiteral("Ali Traders"), QStringLiteral("Rs"), marchRange(1, 31),
                                               std::move(entries), std::move(options)));
    }
};

TEST_F(LedgerBookDocumentTest, EmptyBookHasItsHeaderTheNoEntriesRowAndZeroTotals)
{
    // Moved on by a month to 20 April, so the one entry falls outside the range and the book is
    // empty through filtering.
    const ReportDocument doc = build({{bookEntry(TransactionSubType::creditEntry, 50, bookDay(20, 0, 0).addMonths(1))}});
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.texts(0);
    // Narrow cells wrap their text over lines.
    const QString joined = texts.join(u' ');
    for (const QString& want : {QStringLiteral("Ali Traders - Ledger Book Report"), QStringLiteral("Party / Details"),
                                QStringLiteral("You Gave (Rs)"), QStringLiteral("You Got (Rs)"), kNoLedgerBookRows,
                                QStringLiteral("Total Entries"), QStringLiteral("Page 1 of 1")})
        EXPECT_TRUE(joined.contains(want)) << want.toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("Rs 0")), 3) << "gave, got and net";
}

// The symbol is printed as given, and the sign stands between it and the digits. This differs from
// the bill book, which writes "-Rs 500".
TEST(LedgerBookTest, AmountsAreExactGroupedAndInTheGivenCurrency)
{
    struct Row {
        qint64 paisas;
        const char* symbol;
        QString expected;
    };
    // Amounts are in paisas, a hundred to the unit: 620000 is 6,200 and shows no decimals, while
    // 123450 shows 1,234.50 with both. Digits are grouped in threes throughout, also for large
    // rupee amounts. The last value does not fit in 32 bits, so the formatting has to stay in
    // 64-bit integers.
    const QList<Row> table{
        {9999, "Rs", QStringLiteral("Rs 99.99")},
        {620000, "Rs.", QStringLiteral("Rs. 6,200")},
        {123450, "PKR", QStringLiteral("PKR 1,234.50")},
        {5, "Rs", QStringLiteral("Rs 0.05")},
        {0, "Rs", QStringLiteral("Rs 0")},
        {-100025, "Rs", QStringLiteral("Rs -1,000.25")},
        {123456789012, "\u20B9", QStringLiteral("\u20B9 1,234,567,890.12")},
    };
    for (const Row& row : table)
        EXPECT_EQ(ledgerBookAmount(QString::fromUtf8(row.symbol), Money::fromPaisas(row.paisas)), row.expected) << row.paisas;
    // Whole units, for a report that prints them so: the fraction dropped towards zero.
    EXPECT_EQ(ledgerBookAmount(QStringLiteral("Rs"), Money::fromPaisas(-100025), AmountDigits::whole), QStringLiteral("Rs -1,000"));
    // 99.99 becomes 99 and not 100, so whole units here are cut off and not rounded.
    EXPECT_EQ(ledgerBookAmount(QStringLiteral("Rs"), Money::fromPaisas(9999), AmountDigits::whole), QStringLiteral("Rs 99"));
    // The balances keep the paisas too.
    EXPECT_EQ(ledgerBookBalance(QStringLiteral("Rs."), Money::fromPaisas(-420050)), QStringLiteral("Rs. 4,200.50 \u2014 You will give"));
    // In both balance texts the sign turns into words: a negative amount is printed without its
    // minus and said to be given, a positive one to be got.
    EXPECT_EQ(ledgerBookRunning(QStringLiteral("Rs."), Money::fromPaisas(9999)), QStringLiteral("Rs. 99.99 (Get)"));
}

// Midnight is read as "no time known". The row at 00:00 must show its date alone, while the row at
// noon keeps its 12:00 PM.
TEST_F(LedgerBookDocumentTest, AmountsKeepTheirPaisasAndADayOnlyRowShowsItsDayAlone)
{
    // A cash row keeps only its day, stored at local midnight.
    const ReportDocument doc = build({{bookEntry(TransactionSubType::creditEntry, 1500.75, bookDay(4))},
                                      {bookEntry(TransactionSubType::paymentReceived, 500.50, bookDay(5, 0, 0))}},
                                     {.customTitle = QStringLiteral("Customer Statement")});
    const QStringList texts = doc.texts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Ali Traders - Customer Statement")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Rs 1,500.75")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Rs 500.50")));
    // Got minus gave: 500.50 - 1,500.75 = -1,000.25, the paisas carried through the subtraction.
    EXPECT_TRUE(texts.contains(QStringLiteral("Rs -1,000.25"))) << "got - gave, exact";
    EXPECT_TRUE(texts.contains(QStringLiteral("You Gave")));
    // The type column names the side of the ledger; the name of the subtype must not appear beside
    // it.
    EXPECT_FALSE(texts.contains(QStringLiteral("Credit Entry")));

    const QByteArray pdf = ReportPainter::toPdf(doc);
    std::optional<QString> text = test::foldedPdfText(pdf);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    // Narrow cells wrap their words over lines.
    text = text->simplified();
    EXPECT_TRUE(text->contains(QStringLiteral("04 Mar 2025 12:00 PM"))) << text->toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("05 Mar 2025"))) << text->toStdString();
    EXPECT_FALSE(text->contains(QStringLiteral("12:00 AM"))) << "no invented time for the day-only row: " << text->toStdString();
    for (const char* amount : {"Rs 1,500.75", "Rs 500.50", "Rs -1,000.25"})
        EXPECT_TRUE(text->contains(QString::fromUtf8(amount))) << amount << " in " << text->toStdString();
}

// A positive amount means the party owes the user. Zero belongs to neither side: the balance says
// "Settled", and the running form drops its bracket altogether.
TEST(LedgerBookTest, BalancesAreStatedAsTheScreensStateThem)
{
    struct Row {
        qint64 owed;
        QString balance;
        QString running;
    };
    const QList<Row> table{
        {4200, QStringLiteral("Rs. 4,200 \u2014 You will get"), QStringLiteral("Rs. 4,200 (Get)")},
        {-15000, QStringLiteral("Rs. 15,000 \u2014 You will give"), QStringLiteral("Rs. 15,000 (Give)")},
        {0, QStringLiteral("Rs. 0 \u2014 Settled"), QStringLiteral("Rs. 0")},
    };
    for (const Row& row : table) {
        EXPECT_EQ(ledgerBookBalance(QStringLiteral("Rs."), Money::fromRupees(row.owed)), row.balance) << row.owed;
        EXPECT_EQ(ledgerBookRunning(QStringLiteral("Rs."), Money::fromRupees(row.owed)), row.running) << row.owed;
    }
}

// A statement for a single party uses two more inputs than a general book: a running balance on
// each entry and an overall position in the options. With them the balance is put into words, and
// the net line of the general book has to go.
TEST_F(LedgerBookDocumentTest, OnePartysStatementStatesItsBalanceWithTheRunningBalanceColumn)
{
    // A customer given Rs 6,200 who paid Rs 2,000 owes Rs 4,200.
    QList<LedgerBookEntry> entries{{bookEntry(TransactionSubType::paymentReceived, 2000, bookDay(6)), QStringLiteral("Ali"), true, Money::fromRupees(4200)},
                                   {bookEntry(TransactionSubType::creditEntry, 6200, bookDay(4)), QStringLiteral("Ali"), false, Money::fromRupees(6200)}};
    // The entries above are newest first, and each carries the balance after it: 6,200 once the
    // goods were given, then 6,200 - 2,000 = 4,200 after the payment.
    LedgerBookOptions options;
    options.customTitle = QStringLiteral("Ali (Customer)");
    options.position = LedgerBookPosition{Money::fromRupees(4200), Money(), true};
    // A phone camera's picture of the party, far larger than the few points it is drawn in.
    QImage photo(2400, 2400, QImage::Format_RGB32);
    // Fills the picture with noise from a fixed seed, the same on each run. Noise hardly
    // compresses, so the PNG stays many megabytes large and the size check below can tell whether
    // the picture was scaled down. The multiplication wraps around as unsigned arithmetic does,
    // and the final OR makes the pixel opaque.
    quint32 seed = 7;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) | 0xFF000000u);
    QByteArray photoBytes;
    QBuffer sink(&photoBytes);
    // The buffer must be open for writing before the image can be saved into it.
    sink.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&sink, "PNG"));
    options.partyPhotoBytes = photoBytes;
    const ReportDocument doc = build(entries, options);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.texts(0);
    const QString joined = texts.join(u' ');
    EXPECT_TRUE(texts.contains(QStringLiteral("Balance"))) << "the running balance column and the summary";
    EXPECT_TRUE(texts.contains(QStringLiteral("Rs 6,200")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Rs 6,200 (Get)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Rs 4,200 (Get)")));
    EXPECT_TRUE(joined.contains(QStringLiteral("Rs 4,200 \u2014 You will get"))) << joined.toStdString();
    // Got minus gave would be 2,000 - 6,200 = -4,200 here. Printed beside "You will get" it would
    // contradict the stated balance, so neither the net label nor the negative figure may appear,
    // grouped or not.
    EXPECT_FALSE(texts.contains(QStringLiteral("Net Balance")));
    EXPECT_FALSE(joined.contains(QStringLiteral("-4,200")));
    EXPECT_FALSE(joined.contains(QStringLiteral("-4200")));

    // One page travels with subsets of its faces and its pictures at the size they are drawn.
    const QByteArray pdf = ReportPainter::toPdf(doc);
    test::keepPdfForLooking(pdf, QStringLiteral("party_ledger_book.pdf"));
    // The raw pixels are about 17 MB at three bytes each, so embedding the photo at full size
    // would go far beyond this limit.
    EXPECT_LT(pdf.size(), 400 * 1024) << "a one-page statement of " << pdf.size() << " bytes";
    // When the font check gives no result, this part is passed over and the test goes on.
    if (const auto missing = test::unembeddedFonts(pdf)) {
        EXPECT_EQ(*missing, QStringList()) << "every face travels with the document";
    }
}

TEST_F(LedgerBookDocumentTest, PdfHoldsTheTextsTheUrduNameInOrderEmbeddedFontsAndPageNumbers)
{
    QList<LedgerBookEntry> entries;
    entries.append({bookEntry(TransactionSubType::creditEntry, 700, bookDay(2), QStringLiteral("چاول")), QStringLiteral("محمد علی")});
    // Sixty more rows, enough to run past one page. The days run from 3 to 22 and start over, so
    // they stay inside March, and the total becomes 61 rows.
    for (int i = 0; i < 60; ++i)
        entries.append({bookEntry(TransactionSubType::paymentReceived, 100 + i, bookDay(3 + i % 20)), QStringLiteral("Khalid")});
    int lastDone = 0;
    int lastTotal = 0;
    LedgerBookOptions options;
    // The callback writes to the two locals by reference and keeps just the latest report, so the
    // checks below see the final one. It is copied into the build by way of the options, so the
    // locals have to outlive the build.
    options.progress = [&](int done, int total) {
        lastDone = done;
        lastTotal = total;
    };
    const ReportDocument doc = build(entries, options);
    test::settle();
    EXPECT_EQ(lastDone, 61) << "progress reaches the last row";
    EXPECT_EQ(lastTotal, 61);
    ASSERT_GE(doc.pageCount(), 2);
    const QByteArray pdf = ReportPainter::toPdf(doc);
    test::keepPdfForLooking(pdf, QStringLiteral("ledger_book.pdf"));

    // The -layout switch keeps the cells of a row together on a line, and "-" sends the text to
    // standard output, where it can be captured.
    const auto text = test::runPdfTool(QStringLiteral("pdftotext"), pdf, {QStringLiteral("-layout"), QStringLiteral("-")});
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    for (const QString& want : {QStringLiteral("Ali Traders - Ledger Book Report"), QStringLiteral("Khalid"),
                                QStringLiteral("You Got"), QStringLiteral("Net Balance"), QStringLiteral("Powered by: Talvoro")})
        EXPECT_TRUE(text->contains(want)) << want.toStdString();
    for (int page = 1; page <= doc.pageCount(); ++page)
        EXPECT_TRUE(text->contains(QStringLiteral("Page %1 of %2").arg(page).arg(doc.pageCount()))) << page;
    // Letters in the order they are read, not the order they are drawn; the shaped glyphs come
    // back as presentation forms, which compatibility folding turns into the letters.
    const QString letters = text->normalized(QString::NormalizationForm_KC);
    // Compared after folding, because the raw text may hold presentation forms that do not equal
    // the letters typed here. The failure message is cut to 1,500 characters to stay readable.
    EXPECT_TRUE(letters.contains(QStringLiteral("محمد علی"))) << letters.left(1500).toStdString();
    EXPECT_TRUE(letters.contains(QStringLiteral("چاول")));
    if (const auto missing = test::unembeddedFonts(pdf)) {
        EXPECT_EQ(*missing, QStringList()) << "every face travels with the document";
    }
}

// The book's own words follow the language; what the user wrote, names and amounts stay as written.
TEST_F(LedgerBookDocumentTest, TheBooksOwnWordsFollowTheLanguage)
{
    struct Row {
        const char* code;
        QString title;
        QStringList words;
    };
    // The business name and the "(Rs)" in the headings stay as they are within the translated
    // text, which is why they appear in the expected words.
    const Row table[] = {
        {"ur", QStringLiteral("Ali Traders - کھاتہ بک رپورٹ"),
         {QStringLiteral("تاریخ اور وقت"), QStringLiteral("پارٹی / تفصیل"), QStringLiteral("آپ نے دیے (Rs)"), QStringLiteral("آپ نے دیے"),
          QStringLiteral("کل اندراجات"), QStringLiteral("آپ نے کل دیے"), QStringLiteral("خالص بیلنس")}},
        {"ur_roman", QStringLiteral("Ali Traders - Khata Book Report"),
         {QStringLiteral("Tareekh aur Waqt"), QStringLiteral("Party / Tafseel"), QStringLiteral("Aap ne diye (Rs)"), QStringLiteral("Aap ne diye"),
          QStringLiteral("Kul Entries"), QStringLiteral("Aap ne Kul Diye"), QStringLiteral("Khalis Balance")}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.code);
        // The language has to be in place before the build, since the book's words are laid out as
        // fixed text in the document.
        test::run(localeProvider().setLocale(QString::fromLatin1(row.code)));
        const ReportDocument doc = build({{bookEntry(TransactionSubType::creditEntry, 1500, bookDay(4), QStringLiteral("Rice bags")), QStringLiteral("Khalid")}});
        ASSERT_EQ(doc.pageCount(), 1);
        const QStringList texts = doc.texts(0);
        const QString joined = texts.join(u' ');
        EXPECT_TRUE(joined.contains(row.title)) << joined.toStdString();
        for (const QString& want : row.words)
            EXPECT_TRUE(joined.contains(want)) << want.toStdString() << " in " << joined.toStdString();
        // A heading that was left in English would pass the checks above, so the English words are
        // ruled out separately.
        for (const QString& english : {QStringLiteral("Ledger Book Report"), QStringLiteral("Date & Time"), QStringLiteral("Total Entries")})
            EXPECT_FALSE(joined.contains(english)) << english.toStdString();
        EXPECT_TRUE(joined.contains(QStringLiteral("Khalid")) && joined.contains(QStringLiteral("Rice"))) << "the user's words as written";
        // Digits and grouping do not change with the language, in Urdu script either.
        EXPECT_TRUE(texts.contains(QStringLiteral("Rs 1,500")));
    }
    // In the PDF itself, read back in reading order.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    const QByteArray pdf = ReportPainter::toPdf(build({{bookEntry(TransactionSubType::creditEntry, 1500, bookDay(4)), QStringLiteral("Khalid")}}));
    // Back to English before the possible skip, because GTEST_SKIP leaves the test at once and
    // would otherwise leave the shared language on Urdu. The PDF is already painted by then, so
    // the switch cannot affect it.
    test::run(localeProvider().setLocale(QStringLiteral("en")));
    const std::optional<QString> text = test::foldedPdfText(pdf);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text->contains(QStringLiteral("کل اندراجات"))) << text->toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("آپ نے دیے"))) << text->toStdString();
}

} // namespace
} // namespace tv
