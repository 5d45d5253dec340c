// The barcode scanner sheet's texts: its two modes, the manual field and the camera's veil.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// The samples follow the qty*barcode form the tip names: in 5*89600123 the 5 is the quantity and
// 89600123 the barcode. "Last scanned: " ends in a space in all three forms, which keeps it apart
// from a code placed after it.
constexpr ScreenText kScannerTexts[] = {
    {u"Camera Scan", u"کیمرہ اسکین", u"Camera Scan"},
    {u"USB / Manual Code", u"USB / دستی کوڈ", u"USB / Dasti Code"},
    {u"Scan with USB gun or type barcode (e.g. 5*89600123)...",
     u"USB گن سے اسکین کریں یا بارکوڈ لکھیں (مثلاً 5*89600123)...",
     u"USB gun se scan karein ya barcode likhein (maslan 5*89600123)..."},
    {u"Tip: Multiply quantity with qty*barcode (e.g. 12*", u"مشورہ: مقدار*بارکوڈ سے مقدار ضرب کریں (مثلاً 12*",
     u"Mashwara: miqdar*barcode se miqdar zarb karein (maslan 12*"},
    {u"Last scanned: ", u"آخری اسکین: ", u"Aakhri scan: "},
    {u"Camera unavailable on this device (%1).", u"اس ڈیوائس پر کیمرہ دستیاب نہیں (%1)۔",
     u"Is device par camera dastiyab nahi (%1)."},
    {u"Use USB / Manual Barcode Input", u"USB / دستی بارکوڈ اندراج استعمال کریں", u"USB / Dasti Barcode Indraj Istemal Karein"},
    {u"Torch", u"ٹارچ", u"Torch"},
    {u"Switch Camera", u"کیمرہ بدلیں", u"Camera Badlein"},
    {u"Submit Code", u"کوڈ جمع کریں", u"Code Jama Karein"},
};
} // namespace

// Lends the scanner's rows read-only; the caller owns nothing and has nothing to free.
std::span<const ScreenText> scannerTexts()
{
    // Points at constant data, so it stays valid after the return.
    return kScannerTexts;
}

} // namespace tv::l10n
