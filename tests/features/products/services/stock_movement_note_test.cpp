// A stock movement's note in the reader's language: the app's own notes by their kind (told by
// the columns, or read back from the English form every counter and the server store), a typed
// note as typed.
#include "features/products/services/stock_movement_note.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The English and the Roman reader share the language code "en" and differ only in the second
// field, so wording picked by the code alone would give both the same words and fail one of the
// two columns.
const AppLocale kNoteEnglish{"en", ""};
const AppLocale kNoteUrdu{"ur", ""};
const AppLocale kNoteRoman{"en", "ROMAN"};

// Fills in just the two fields the note is judged by and leaves the rest at their defaults. A
// missing note and an empty one stay different inputs here, because both occur in the tables
// below.
StockMovement noteMovementOf(std::optional<QString> notes, StockReference reference = StockReference::manual)
{
    StockMovement m;
    m.notes = std::move(notes);
    m.referenceType = reference;
    return m;
}

TEST(StockMovementNoteTest, EachKindInEachLanguage)
{
    // The expected parse and the three expected texts stand side by side, so a row shows whether a
    // wrong text comes from a misread kind or from the wording. The argument list holds the parts
    // that are not translated, such as a bill number or a party's name.
    struct Case {
        const char* what;
        StockMovement movement;
        std::optional<StockNote> note;
        const char16_t* english;
        const char16_t* urdu;
        const char16_t* roman;
    };
    using K = StockNoteKind;
    // Brackets inside a product's name must survive the reading back: "Voucher: PV-12 (Rice (5
    // kg))" gives "PV-12" and "Rice (5 kg)", with just the outermost pair taken as the form's own.
    // A name cut at the last opening bracket would come out as "5 kg)".
    const Case cases[] = {
        {"a new product's opening, stored without words", noteMovementOf(std::nullopt, StockReference::opening), StockNote{K::opening, {}},
         u"Opening stock on item creation", u"آئٹم بناتے وقت ابتدائی اسٹاک", u"Item banate waqt ibtidai stock"},
        {"an opening an older build wrote in English", noteMovementOf(QStringLiteral("Opening stock on item creation"), StockReference::opening),
         StockNote{K::opening, {}}, u"Opening stock on item creation", u"آئٹم بناتے وقت ابتدائی اسٹاک", u"Item banate waqt ibtidai stock"},
        {"a bulk update without words", noteMovementOf(QString(), StockReference::bulkUpdate), StockNote{K::bulkUpdate, {}},
         u"Bulk stock / price update", u"اسٹاک / قیمت کی اجتماعی تبدیلی", u"Ijtamai stock / qeemat tabdeeli"},
        {"a sale", noteMovementOf(QStringLiteral("Sold via Invoice INV-K7Q2-0001"), StockReference::invoice),
         StockNote{K::sold, {"INV-K7Q2-0001"}}, u"Sold via Invoice INV-K7Q2-0001", u"بل INV-K7Q2-0001 سے فروخت",
         u"Bill INV-K7Q2-0001 se farokht"},
        {"a bill deleted on the server", noteMovementOf(QStringLiteral("Deleted Invoice INV-9"), StockReference::invoice),
         StockNote{K::billDeleted, {"INV-9"}}, u"Deleted Invoice INV-9", u"بل INV-9 حذف کیا گیا", u"Bill INV-9 delete kiya gaya"},
        {"a return", noteMovementOf(QStringLiteral("Return from Bill INV-9"), StockReference::invoiceReturn),
         StockNote{K::returned, {"INV-9"}}, u"Return from Bill INV-9", u"بل INV-9 سے واپسی", u"Bill INV-9 se wapsi"},
        {"a voucher whose product has brackets", noteMovementOf(QStringLiteral("Voucher: PV-12 (Rice (5 kg))")),
         StockNote{K::voucher, {"PV-12", "Rice (5 kg)"}}, u"Voucher: PV-12 (Rice (5 kg))", u"واؤچر: PV-12 (Rice (5 kg))",
         u"Voucher: PV-12 (Rice (5 kg))"},
        {"a party's opening", noteMovementOf(QStringLiteral("Opening Balance — Ali Traders"), StockReference::customer),
         StockNote{K::partyOpening, {"Ali Traders"}}, u"Opening Balance — Ali Traders", u"ابتدائی بیلنس — Ali Traders",
         u"Ibtidai balance — Ali Traders"},
        {"a cash-out entry's goods", noteMovementOf(QStringLiteral("Cash Out — Khalid"), StockReference::transaction),
         StockNote{K::cashOut, {"Khalid"}}, u"Cash Out — Khalid", u"نقد ادائیگی — Khalid", u"Cash adaigi — Khalid"},
        {"a count in the item editor", noteMovementOf(QStringLiteral("Stock set in the item editor"), StockReference::audit),
         StockNote{K::editorCount, {}}, u"Stock set in the item editor", u"آئٹم ایڈیٹر میں اسٹاک درج کیا گیا",
         u"Item editor mein stock darj kiya gaya"},
        // Typed words, and an app form with something after it, stay as written in every language.
        {"a typed note", noteMovementOf(QStringLiteral("Counted by Ali, 2 torn")), StockNote{K::typed, {"Counted by Ali, 2 torn"}},
         u"Counted by Ali, 2 torn", u"Counted by Ali, 2 torn", u"Counted by Ali, 2 torn"},
        {"a typed note holding a form", noteMovementOf(QStringLiteral("Stock adjusted twice")), StockNote{K::typed, {"Stock adjusted twice"}},
         u"Stock adjusted twice", u"Stock adjusted twice", u"Stock adjusted twice"},
    };
    // The texts are asked of the movement itself, not of the expected note, so each row runs the
    // whole way from stored columns to shown words. An older English opening and one without words
    // must end in the same three texts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stockNoteOf(c.movement), c.note);
        EXPECT_EQ(stockNoteText(c.movement, kNoteEnglish), QString::fromUtf16(c.english));
        EXPECT_EQ(stockNoteText(c.movement, kNoteUrdu), QString::fromUtf16(c.urdu));
        EXPECT_EQ(stockNoteText(c.movement, kNoteRoman), QString::fromUtf16(c.roman));
    }
}

// A movement with no words whose kind says nothing has no note; what shows then is the screen's.
TEST(StockMovementNoteTest, NoWordsAndNoTellingKindIsNoNote)
{
    // Unlike opening and bulkUpdate in the table above, these references do not settle a wording
    // without the stored words. An invoice movement, for one, may be a sale or a deleted bill.
    for (StockReference reference : {StockReference::manual, StockReference::invoice, StockReference::audit}) {
        EXPECT_EQ(stockNoteOf(noteMovementOf(std::nullopt, reference)), std::nullopt);
        // Two spaces rather than an empty string: blank text has to count as no words, or it would
        // come back as a typed note and show as an empty line.
        EXPECT_EQ(stockNoteText(noteMovementOf(QStringLiteral("  "), reference), kNoteUrdu), std::nullopt);
    }
}

} // namespace
} // namespace tv
