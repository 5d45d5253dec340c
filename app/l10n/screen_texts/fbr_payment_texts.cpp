// The payment screen's invoice-mode selector, its tier-1 notice and the submission notices.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kFbrPaymentTexts[] = {
    {u"Normal Invoice", u"عام بل", u"Aam bill"},
    {u"FBR Digital Invoice", u"ایف بی آر ڈیجیٹل بل", u"FBR digital bill"},
    {u"FBR REZ Mode • POS ID: %1 • Tax: %2 • Scannable IRN & QR",
     u"ایف بی آر ریز موڈ • POS آئی ڈی: %1 • ٹیکس: %2 • اسکین ہونے والا آئی آر این اور QR",
     u"FBR REZ mode • POS ID: %1 • Tax: %2 • Scan hone wala IRN aur QR"},
    {u"Statutory Notice: Tier-1 Retailers are legally required to integrate FBR Digital Invoicing per Section 40C.",
     u"قانونی نوٹس: سیکشن 40C کے تحت ٹیئر-1 ریٹیلرز کے لیے ایف بی آر ڈیجیٹل انوائسنگ سے جڑنا قانوناً لازم ہے۔",
     u"Qanooni notice: Section 40C ke tehat Tier-1 retailers ke liye FBR digital invoicing se judna qanoonan lazim hai."},
    {u"Enable FBR", u"ایف بی آر فعال کریں", u"FBR chalu karein"},
    {u"POS Registration ID is missing or not a number. Set it in FBR settings.",
     u"POS رجسٹریشن آئی ڈی موجود نہیں یا نمبر نہیں ہے۔ اسے ایف بی آر سیٹنگز میں درج کریں۔",
     u"POS registration ID maujood nahi ya number nahi hai. Ise FBR settings mein darj karein."},
};
} // namespace

std::span<const ScreenText> fbrPaymentTexts()
{
    return kFbrPaymentTexts;
}

} // namespace tv::l10n
