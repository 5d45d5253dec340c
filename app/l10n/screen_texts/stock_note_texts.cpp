// The notes the app itself writes on stock movements, as the stock book and its history show them.
// %1 and %2 are the references the note names (a bill or voucher number, a product, a party).
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kStockNoteTexts[] = {
    {u"Opening stock on item creation", u"آئٹم بناتے وقت ابتدائی اسٹاک", u"Item banate waqt ibtidai stock"},
    {u"Bulk stock / price update", u"اسٹاک / قیمت کی اجتماعی تبدیلی", u"Ijtamai stock / qeemat tabdeeli"},
    {u"Stock set in the item editor", u"آئٹم ایڈیٹر میں اسٹاک درج کیا گیا", u"Item editor mein stock darj kiya gaya"},
    {u"Stock adjusted", u"اسٹاک درست کیا گیا", u"Stock durust kiya gaya"},
    {u"Sold via Invoice %1", u"بل %1 سے فروخت", u"Bill %1 se farokht"},
    {u"Return from Bill %1", u"بل %1 سے واپسی", u"Bill %1 se wapsi"},
    {u"Exchange on Bill %1", u"بل %1 پر تبادلہ", u"Bill %1 par tabadla"},
    {u"Deleted Invoice %1", u"بل %1 حذف کیا گیا", u"Bill %1 delete kiya gaya"},
    {u"Restored Invoice %1", u"بل %1 بحال کیا گیا", u"Bill %1 bahaal kiya gaya"},
    {u"Deleted Entry", u"اندراج حذف کیا گیا", u"Entry delete ki gayi"},
    {u"Restored Entry", u"اندراج بحال کیا گیا", u"Entry bahaal ki gayi"},
    {u"Voucher: %1 (%2)", u"واؤچر: %1 (%2)", u"Voucher: %1 (%2)"},
    {u"Reversal of voucher %1", u"واؤچر %1 کی واپسی", u"Voucher %1 ki wapsi"},
    {u"Opening Balance \u2014 %1", u"ابتدائی بیلنس \u2014 %1", u"Ibtidai balance \u2014 %1"},
    {u"Cash In \u2014 %1", u"نقد آمد \u2014 %1", u"Cash aamad \u2014 %1"},
    {u"Cash Out \u2014 %1", u"نقد ادائیگی \u2014 %1", u"Cash adaigi \u2014 %1"},
};
} // namespace

std::span<const ScreenText> stockNoteTexts()
{
    return kStockNoteTexts;
}

} // namespace tv::l10n
