// The party-list PDF: which parties print, how their balances read, the heading, the table over
// pages, and what the PDF file holds (texts, Urdu in reading order, fonts embedded).
#include "core/documents/report_painter.h"
#include "features/parties/services/party_list_pdf.h"
#include "l10n/locale_notifier.h"
#include "support/pdf_tools.h"
#include "support/test_app.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Tests the printed party list at three depths: the small text helpers, the laid-out
// ReportDocument, and the finished PDF bytes. Parties made here go through the fixture's layout,
// which filters them with printable and fills in fixed heading data; the resulting document is
// then searched page by page, or painted by ReportPainter and read back with outside tools. A
// second fixture sets the locale to Urdu first and checks the same path again. Both fixtures must
// set the report font directory before anything is laid out.
UnifiedPartyItem item(const QString& id, const QString& name, PartyItemType type, double balance, const QString& phone = "0300")
{
    UnifiedPartyItem i;
    i.id = id;
    i.name = name;
    i.type = type;
    i.phone = phone;
    // fromDouble returns an optional that is dereferenced unchecked, so pass only amounts it can
    // convert.
    i.balance = *Money::fromDouble(balance);
    return i;
}

// Holds the heading data constant, so that a test can compare exact texts such as "04 May 2026"
// whatever day it runs.
class PartyListPdfTest : public ::testing::Test {
protected:
    void SetUp() override { setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts")); }
    ReportDocument layout(const QList<UnifiedPartyItem>& parties, QHash<QString, QImage> photos = {}, const QString& business = "Ali Traders")
    {
        PartyListPdfInput in;
        in.businessName = business;
        in.currency = "Rs";
        in.title = "Customers";
        in.parties = PartyPdfGenerator::printable(parties);
        in.photos = std::move(photos);
        in.today = QDate(2026, 5, 4);
        return PartyPdfGenerator::layout(ReportKit(reportTheme()), in);
    }
    // A page's items are variants of several kinds; only those holding a ReportImage count, so
    // initials drawn as text are left out.
    static int imagesOn(const ReportDocument& doc, int page)
    {
        int n = 0;
        for (const ReportItem& i : doc.pages[page].items)
            n += std::holds_alternative<ReportImage>(i) ? 1 : 0;
        return n;
    }
};

TEST_F(PartyListPdfTest, BalancesReadByTheKindOfParty)
{
    using T = PartyItemType;
    struct Row {
        const char* what;
        UnifiedPartyItem party;
        QString text;
    };
    // The word in brackets gives the direction, so the minus sign is dropped. Customers and
    // suppliers read the same sign in opposite ways, and the amount is rounded to whole rupees:
    // -1234.5 for a customer becomes "Rs 1,235 (Give)".
    const Row rows[] = {
        {"supplier owed", item("s1", "Mart", T::supplier, 500), "Rs 500 (Give)"},
        {"supplier owes", item("s2", "Mart", T::supplier, -500), "Rs 500 (Get)"},
        {"customer owes", item("c1", "Ali", T::customer, 500), "Rs 500 (Get)"},
        {"customer owed", item("c2", "Ali", T::customer, -1234.5), "Rs 1,235 (Give)"},
        {"bank holds", item("b1", "Meezan", T::bank, 70250), "Rs 70,250 (Get)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(PartyPdfGenerator::balanceText(r.party, "Rs"), r.text);
    }
    // Each space turns into its own underscore, so the two spaces in the title leave two
    // underscores in the file name.
    EXPECT_EQ(PartyPdfGenerator::jobName("Suppliers  Report"), "Talvoro_Suppliers__Report.pdf");
    // Leading spaces are skipped and the letter is made upper case; a name of nothing but spaces
    // falls back to "B".
    EXPECT_EQ(PartyPdfGenerator::businessLetter("   zafar store"), "Z");
    EXPECT_EQ(PartyPdfGenerator::businessLetter("   "), "B");
}

TEST_F(PartyListPdfTest, SettledPartiesArePrintedWithTheRest)
{
    const ReportDocument doc = layout({item("c1", "Ali", PartyItemType::customer, 0), item("s1", "Mart", PartyItemType::supplier, 0)});
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.texts(0);
    for (const char* t : {"Ali Traders", "Customers", "04 May 2026", "Photo", "Name", "Type", "Phone", "Balance", "Page 1 of 1"})
        EXPECT_TRUE(texts.contains(t)) << t;
    EXPECT_TRUE(texts.contains("Ali")) << "a settled party is one of the chosen list";
    EXPECT_TRUE(texts.contains("Mart"));
    // A zero balance has no direction, so it prints without the Give or Get word. The count is two
    // because both parties are at zero.
    EXPECT_EQ(texts.count("Rs 0"), 2);
    EXPECT_EQ(texts.count(kPoweredByLabel), 2) << "the end stamp and the footer";
    EXPECT_TRUE(texts.contains("A")) << "no logo: the business's initial";
}

TEST_F(PartyListPdfTest, LongListsFlowOverPagesWithTheHeaderRepeated)
{
    QList<UnifiedPartyItem> parties;
    QHash<QString, QImage> photos;
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Half of the 120 parties get a picture, so the image count below can tell a drawn photo from
    // an initial.
    for (int i = 0; i < 120; ++i) {
        parties.append(item(QStringLiteral("c%1").arg(i), QStringLiteral("Party %1").arg(i), PartyItemType::customer, 100 + i));
        // A photo is found by the kind's name and the id together, as in "Customer:c5"; the id
        // alone would not match.
        if (i < 60)
            photos.insert(QStringLiteral("Customer:c%1").arg(i), red);
    }
    const ReportDocument doc = layout(parties, photos);
    ASSERT_GT(doc.pageCount(), 2);
    for (int page = 0; page < doc.pageCount(); ++page) {
        // Pages are indexed from 0 but numbered from 1 in print.
        EXPECT_TRUE(doc.findText(page, QStringLiteral("Page %1 of %2").arg(page + 1).arg(doc.pageCount())));
        EXPECT_TRUE(doc.texts(page).contains("Balance")) << "header row on page " << page + 1;
    }
    int pictures = 0;
    // Every page carries one footer logo, which is an image too. On a five-page document the total
    // would be 60 photos, 5 logos and 1 stamp, 66 in all, and taking off 5 and then 1 leaves 60.
    for (int page = 0; page < doc.pageCount(); ++page)
        pictures += imagesOn(doc, page) - 1; // less the footer's logo
    pictures -= 1;                           // and the end stamp's
    EXPECT_EQ(pictures, 60) << "parties without a picture get their initial";
    // The last party must be on the last page, which shows that the flow over pages did not drop
    // the tail of the list.
    EXPECT_TRUE(doc.findText(doc.pageCount() - 1, "Party 119"));
}

TEST_F(PartyListPdfTest, PdfTextsUrduOrderAndEmbeddedFonts)
{
    const QString urdu = QStringLiteral("\u0645\u062F\u06CC\u0646\u06C1 \u0679\u0631\u06CC\u0688\u0631\u0632");
    QList<UnifiedPartyItem> parties{item("s1", urdu, PartyItemType::supplier, 45000, "042 35761234"),
                                    item("c1", "Ali Raza", PartyItemType::customer, 12500, "0300 1234567")};
    // The kind repeats every three parties and the sign every two, so the first six already cover
    // each pairing of the two. The cast needs 0, 1 and 2 to be valid PartyItemType values.
    // Balances start 1000, -1037, 1074.
    for (int i = 0; i < 40; ++i)
        parties.append(item(QStringLiteral("b%1").arg(i), QStringLiteral("Party %1").arg(i), PartyItemType(i % 3), (i % 2 ? -1 : 1) * (1000 + 37 * i)));
    QImage photo(48, 48, QImage::Format_RGB32);
    photo.fill(QColor(0x5F, 0x5A, 0xF6));
    const QByteArray pdf = ReportPainter::toPdf(layout(parties, {{"Customer:c1", photo}}));
    // Saved before the text is extracted, so the file is there to look at even when the test is
    // skipped below.
    test::keepPdfForLooking(pdf, "party_list.pdf");
    const std::optional<QString> text = test::foldedPdfText(pdf);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    // These texts are looked for in what the extraction tool reads back, so the Urdu name must
    // come out in the same reading order as it was stored.
    for (const QString& t : {urdu, QStringLiteral("Ali Raza"), QStringLiteral("Rs 45,000 (Give)"), QStringLiteral("Rs 12,500 (Get)"),
                             QStringLiteral("042 35761234"), QStringLiteral("Supplier"), QStringLiteral("Powered by: Talvoro")})
        EXPECT_TRUE(text->contains(t)) << t.toStdString() << "\n" << text->toStdString();
    // The optional is empty when the fonts could not be listed, which is a failure here; an empty
    // list inside it is the good result.
    const std::optional<QStringList> missing = test::unembeddedFonts(pdf);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isEmpty()) << missing->join("\n").toStdString();
}

// With Urdu chosen the PDF's own words are Urdu; the parties' names and numbers print as stored.
class PartyListPdfUrduTest : public test::AppTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because the locale provider used below belongs to the
        // app state it prepares.
        AppTest::SetUp();
        setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
        test::run(localeProvider().setLocale(QStringLiteral("ur")));
    }
};

TEST_F(PartyListPdfUrduTest, HeadingsBalancesAndFooterReadInUrdu)
{
    const UnifiedPartyItem owes = item("c1", "Ali Raza", PartyItemType::customer, 12500);
    const UnifiedPartyItem owed = item("s1", "Madina", PartyItemType::supplier, 45000);
    EXPECT_EQ(PartyPdfGenerator::balanceText(owes, "Rs"), QStringLiteral("Rs 12,500 (لینے ہیں)"));
    EXPECT_EQ(PartyPdfGenerator::balanceText(owed, "Rs"), QStringLiteral("Rs 45,000 (دینے ہیں)"));

    PartyListPdfInput in;
    in.businessName = "Ali Traders";
    in.currency = "Rs";
    in.title = "Customers";
    // The parties go in directly, without the printable step the other fixture uses.
    in.parties = {owes, owed};
    in.today = QDate(2026, 5, 4);
    const ReportDocument doc = PartyPdfGenerator::layout(ReportKit(reportTheme()), in);
    // The kinds are translated along with the headings, while "Ali Raza" must stay as it was
    // stored.
    for (const QString& t : {QStringLiteral("تصویر"), QStringLiteral("نام"), QStringLiteral("قسم"), QStringLiteral("فون"), QStringLiteral("بیلنس"),
                             QStringLiteral("گاہک"), QStringLiteral("سپلائر"), QStringLiteral("صفحہ 1 از 1"), QStringLiteral("پیشکش: Talvoro"), QStringLiteral("Ali Raza")})
        EXPECT_TRUE(doc.findText(0, t)) << t.toStdString();
    // Checks that the Urdu words replace the English ones and are not printed beside them. The
    // title is not in this list, since the caller passes it in as "Customers".
    for (const QString& english : {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Page 1 of 1"), QStringLiteral("Powered by: Talvoro")})
        EXPECT_FALSE(doc.findText(0, english)) << english.toStdString();

    const std::optional<QString> text = test::foldedPdfText(ReportPainter::toPdf(doc));
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    for (const QString& t : {QStringLiteral("قسم"), QStringLiteral("تصویر"), QStringLiteral("Talvoro")})
        EXPECT_TRUE(text->contains(t)) << t.toStdString() << "\n" << text->toStdString();
}

} // namespace
} // namespace tv
