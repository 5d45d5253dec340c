// The cash book report and the cash entry detail page.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kCashReportTexts[] = {
    {u"Cash Book Report", u"کیش بک رپورٹ", u"Cash Book Report"},
    {u"Notes / Category", u"نوٹس / زمرہ", u"Notes / Category"},
    {u"Total Cash In", u"کل آمدنی کیش", u"Kul Cash In"},
    {u"Total Cash Out", u"کل خرچ کیش", u"Kul Cash Out"},
    {u"No cash transactions found in selected date range", u"منتخب تاریخوں میں کوئی کیش لین دین نہیں ملا",
     u"Chuni gayi tareekhon mein koi cash len den nahi mila"},
    {u"Attachments", u"منسلکات", u"Attachments"},
    // The summary sent by SMS or WhatsApp: the way, the amount, the date.
    {u"Entry Details: %1 %2 on %3.", u"اندراج کی تفصیل: %1 %2، بتاریخ %3۔", u"Entry ki Tafseel: %1 %2, %3 ko."},
    {u"This cash entry no longer exists.", u"یہ کیش اندراج اب موجود نہیں۔", u"Yeh cash entry ab maujood nahi."},
    {u"The server did not accept the delete; the entry is shown again.",
     u"سرور نے حذف قبول نہیں کیا؛ اندراج دوبارہ دکھایا گیا ہے۔",
     u"Server ne delete qabool nahi kiya; entry dobara dikhayi gayi hai."},
};
} // namespace

std::span<const ScreenText> cashReportTexts()
{
    return kCashReportTexts;
}

} // namespace tv::l10n
