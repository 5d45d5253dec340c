// The wallet tab.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kWalletTexts[] = {
    {u"We are crafting a high-speed digital wallet for Talvoro. Soon you will be able to collect payments via JazzCash & EasyPaisa, pay "
     u"supplier bills, and manage cash flow with instant auto-reconciliation.",
     u"ہم ٹالورو کے لیے ایک تیز رفتار ڈیجیٹل والیٹ بنا رہے ہیں۔ جلد آپ جاز کیش اور ایزی پیسہ سے ادائیگیاں وصول کر سکیں گے، سپلائر کے بل ادا کر سکیں گے "
     u"اور فوری حساب ملانے کے ساتھ نقدی کا انتظام کر سکیں گے۔",
     u"Hum Talvoro ke liye aik tez raftar digital wallet bana rahe hain. Jald aap JazzCash aur EasyPaisa se payments wasool kar sakenge, supplier ke "
     u"bill ada kar sakenge aur fori hisaab milane ke sath cash ka intezam kar sakenge."},
    {u"Instant QR Pay", u"فوری QR ادائیگی", u"Fori QR Payment"},
    {u"JazzCash, EasyPaisa & Raast collections", u"جاز کیش، ایزی پیسہ اور راست وصولیاں", u"JazzCash, EasyPaisa aur Raast wasooliyan"},
    {u"Bill Payments", u"بلوں کی ادائیگی", u"Bill ki adaigi"},
    {u"Pay utilities & mobile loads in 1-tap", u"بجلی گیس کے بل اور موبائل لوڈ ایک ٹچ میں", u"Utility bills aur mobile load aik tap mein"},
    {u"NFC & Tap-to-Pay", u"این ایف سی اور ٹیپ سے ادائیگی", u"NFC aur tap se adaigi"},
    {u"Fast contactless digital checkout", u"تیز بغیر چھوئے ڈیجیٹل ادائیگی", u"Tez baghair chhuay digital adaigi"},
    {u"Bank-Grade Safe", u"بینک جیسی حفاظت", u"Bank jaisi hifazat"},
    {u"State-bank compliant & encrypted", u"اسٹیٹ بینک کے اصولوں کے مطابق اور خفیہ", u"State Bank ke usoolon ke mutabiq aur encrypted"},
    {u"Talvoro FinTech • In Active Development", u"ٹالورو فن ٹیک • تیاری جاری ہے", u"Talvoro FinTech • Tayyari jari hai"},
    {u"Talvoro Wallet Support: Coming Soon!", u"ٹالورو والیٹ سپورٹ: جلد آ رہی ہے!", u"Talvoro Wallet Support: Jald aa rahi hai!"},
};
} // namespace

std::span<const ScreenText> walletTexts()
{
    return kWalletTexts;
}

} // namespace tv::l10n
