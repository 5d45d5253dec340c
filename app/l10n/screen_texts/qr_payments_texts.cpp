// The QR payment card sheet: its title, field, card, buttons and what saving and sharing say.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// "Close" comes from the tables before this one; the wallet tabs keep their own names. The Urdu
// texts open with an Urdu word, so each reads from the right even where a control takes its
// direction from its text's first letter.
constexpr ScreenText kQrPaymentsTexts[] = {
    {u"QR Code Generator", u"کیو آر کوڈ بنائیں", u"QR Code banayein"},
    {u"Enter QR Content (Text, URL, Phone, ID, Payment Data)", u"کیو آر کا مواد لکھیں (عبارت، ویب پتہ، فون، آئی ڈی، ادائیگی کی تفصیل)",
     u"QR ka mawad likhein (text, web pata, phone, ID, adaigi ki tafseel)"},
    {u"e.g. https://mystore.pk, REF-2041 or 03001234567", u"مثلاً https://mystore.pk، REF-2041 یا 03001234567",
     u"Maslan https://mystore.pk, REF-2041 ya 03001234567"},
    {u"Talvoro Verified QR", u"تصدیق شدہ Talvoro QR", u"Talvoro tasdeeq shuda QR"},
    {u"This text is too long for a QR code.", u"یہ عبارت QR کوڈ کے لیے بہت لمبی ہے۔", u"Yeh text QR code ke liye bohat lambi hai."},
    {u"Add your shop's phone in Business Profile", u"اپنی دکان کا فون کاروباری پروفائل میں لکھیں", u"Apni dukaan ka phone Karobari profile mein likhein"},
    {u"Download QR", u"کیو آر ڈاؤن لوڈ کریں", u"QR download karein"},
    {u"Share QR", u"کیو آر شیئر کریں", u"QR share karein"},
    {u"✓ QR Code downloaded successfully!\nFile: %1", u"✓ کیو آر کوڈ کامیابی سے ڈاؤن لوڈ ہو گیا!\nفائل: %1",
     u"✓ QR Code kamyabi se download ho gaya!\nFile: %1"},
    {u"The QR Code could not be saved: %1", u"کیو آر کوڈ محفوظ نہیں ہو سکا: %1", u"QR Code mehfooz nahi ho saka: %1"},
    {u"Failed to generate QR image for sharing.", u"شیئر کرنے کے لیے QR تصویر نہیں بن سکی۔", u"Share karne ke liye QR tasveer nahi ban saki."},
    {u"The QR Code could not be shared: %1", u"کیو آر کوڈ شیئر نہیں ہو سکا: %1", u"QR Code share nahi ho saka: %1"},
};
} // namespace

std::span<const ScreenText> qrPaymentsTexts()
{
    return kQrPaymentsTexts;
}

} // namespace tv::l10n
