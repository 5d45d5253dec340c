// The voucher header and summary cards and the attached photo.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kVoucherCardsTexts[] = {
    // The header card.
    {u"My Business", u"میرا کاروبار", u"Mera Karobar"},
    {u"AUTO-NUMBER", u"خودکار نمبر", u"KHUDKAR NUMBER"},
    {u"APPROVED", u"منظور شدہ", u"MANZOOR SHUDA"},
    {u"DRAFT", u"مسودہ", u"MUSAWWADA"},
    {u"PENDING", u"زیر التوا", u"ZER-E-ILTAWA"},
    {u"CANCELLED", u"منسوخ", u"MANSOOKH"},
    // The summary card.
    {u"Amount Summary", u"رقم کا خلاصہ", u"Raqam Ka Khulasa"},
    {u"Subtotal", u"ذیلی میزان", u"Zaili Meezan"},
    {u"Total Amount", u"کل رقم", u"Kul Raqam"},
    {u"Paid Amount (PKR)", u"ادا شدہ رقم (PKR)", u"Ada Shuda Raqam (PKR)"},
    {u"Remaining Balance", u"باقی رقم", u"Baqi Raqam"},
    {u"Change to Give Back", u"واپس دینے والی رقم", u"Wapas Dene Wali Raqam"},
    {u"Amount in Words", u"رقم الفاظ میں", u"Raqam Alfaaz Mein"},
    {u"Change Attached Photo", u"منسلک تصویر بدلیں", u"Munsalik Tasveer Badlein"},
    {u"Attach Bill / Receipt Photo", u"بل / رسید کی تصویر لگائیں", u"Bill / Raseed Ki Tasveer Lagayein"},
    // The attached photo.
    {u"Attached Receipt / Bill Photo", u"منسلک رسید / بل کی تصویر", u"Munsalik Raseed / Bill Ki Tasveer"},
    {u"Tap to View / Zoom", u"دیکھنے / بڑا کرنے کے لیے ٹیپ کریں", u"Dekhne / Bara Karne Ke Liye Tap Karein"},
    {u"Attached Receipt Document", u"منسلک رسید کا کاغذ", u"Munsalik Raseed Ka Kaghaz"},
    {u"Receipt Preview (Pinch to Zoom)", u"رسید کا منظر (بڑا کرنے کے لیے چٹکی کریں)", u"Raseed Ka Manzar (Bara Karne Ke Liye Chutki Karein)"},
    {u"The picture could not be read.", u"تصویر پڑھی نہیں جا سکی۔", u"Tasveer parhi nahi ja saki."},
    {u"The picture is larger than 10 MB: choose a smaller one.", u"تصویر 10 MB سے بڑی ہے: چھوٹی تصویر چنیں۔",
     u"Tasveer 10 MB se bari hai: chhoti tasveer chunein."},
    {u"Drawings (SVG) cannot be attached: choose a photo (PNG, JPEG, WebP, GIF or BMP).",
     u"ڈرائنگ (SVG) منسلک نہیں ہو سکتی: تصویر چنیں (PNG، JPEG، WebP، GIF یا BMP)۔",
     u"Drawing (SVG) munsalik nahi ho sakti: tasveer chunein (PNG, JPEG, WebP, GIF ya BMP)."},
    {u"The picture could not be kept on this PC.", u"تصویر اس کمپیوٹر پر محفوظ نہیں ہو سکی۔",
     u"Tasveer is computer par mehfooz nahi ho saki."},
};
} // namespace

std::span<const ScreenText> voucherCardsTexts()
{
    return kVoucherCardsTexts;
}

} // namespace tv::l10n
