// Scans at the counter and the scanned-slip sheet.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kCounterScanTexts[] = {
    {u"Stock limit reached for %1 (%2 left)", u"%1 کا اسٹاک ختم ہونے کی حد (%2 باقی)", u"%1 ka stock had tak pohanch gaya (%2 baqi)"},
    {u"Added %1× %2", u"%1× %2 شامل کر دیا", u"%1× %2 shamil kar diya"},
    {u"Barcode \"%1\" not found.", u"بارکوڈ \"%1\" نہیں ملا۔", u"Barcode \"%1\" nahi mila."},
    {u"POS Barcode Scanner", u"پی او ایس بارکوڈ اسکینر", u"POS Barcode Scanner"},
    {u"Camera & USB HID Continuous Billing Mode (supports qty*barcode)",
     u"کیمرہ اور یو ایس بی مسلسل بلنگ موڈ (مقدار*بارکوڈ چلتا ہے)", u"Camera aur USB musalsal billing mode (qty*barcode chalta hai)"},
    {u"%1 could not be added to the basket.", u"%1 ٹوکری میں شامل نہیں ہو سکا۔", u"%1 tokri mein shamil nahi ho saka."},
    {u"Scanned Slip: %1", u"اسکین شدہ پرچی: %1", u"Scan Shuda Parchi: %1"},
    {u"Warning: QR signature mismatch (altered slip data)", u"انتباہ: کیو آر دستخط نہیں ملتے (پرچی میں ردوبدل)",
     u"Khabardar: QR dastakhat nahi milte (parchi mein radd-o-badal)"},
    {u"Genuine Talvoro Slip • Same Shop Verified", u"اصل Talvoro پرچی • اسی دکان کی تصدیق شدہ", u"Asal Talvoro Parchi • Isi Dukan Ki Tasdeeq Shuda"},
    {u"Genuine Talvoro Slip • Other Branch/Shop (%1)", u"اصل Talvoro پرچی • دوسری برانچ/دکان (%1)", u"Asal Talvoro Parchi • Doosri Branch/Dukan (%1)"},
    {u"Slip token recognized", u"پرچی پہچان لی گئی", u"Parchi pehchan li gayi"},
    {u"Matched Bill Record in Bill Book", u"بل بک میں بل کا ریکارڈ مل گیا", u"Bill Book mein bill ka record mil gaya"},
    {u"Invoice Record:", u"بل کا ریکارڈ:", u"Bill Ka Record:"},
    {u"Not found in current local Bill Book", u"اس ڈیوائس کی بل بک میں نہیں ملا", u"Is device ki Bill Book mein nahi mila"},
    {u"Issued by another shop/branch", u"کسی دوسری دکان/برانچ کا جاری کردہ", u"Kisi doosri dukan/branch ka jari karda"},
    {u"Slip Amount:", u"پرچی کی رقم:", u"Parchi Ki Raqam:"},
    {u"Issued At:", u"جاری ہونے کا وقت:", u"Jari Hone Ka Waqt:"},
    {u"Bill Total:", u"بل کا کل:", u"Bill Ka Kul:"},
    {u"Payment Status:", u"ادائیگی کی حالت:", u"Adaigi Ki Halat:"},
    {u"UNPAID", u"غیر ادا شدہ", u"GHAIR ADA SHUDA"},
    {u"PARTIAL", u"جزوی", u"JUZVI"},
    {u"Items:", u"اشیاء:", u"Ashya:"},
    {u"%1 items (%2 qty)", u"%1 اشیاء (%2 مقدار)", u"%1 ashya (%2 miqdar)"},
    {u"Date:", u"تاریخ:", u"Tareekh:"},
    {u"Cashier:", u"کیشیئر:", u"Cashier:"},
    {u"Open / Reprint", u"کھولیں / دوبارہ پرنٹ", u"Kholein / Dobara Print"},
    {u"Return / Edit", u"واپسی / ترمیم", u"Wapsi / Tarmeem"},
    {u"An altered slip cannot be returned or edited.", u"ردوبدل شدہ پرچی پر واپسی یا ترمیم نہیں ہو سکتی۔",
     u"Radd-o-badal shuda parchi par wapsi ya tarmeem nahi ho sakti."},
    {u"Only bills of this shop can be returned or edited here.", u"یہاں صرف اسی دکان کے بلوں کی واپسی یا ترمیم ہو سکتی ہے۔",
     u"Yahan sirf isi dukan ke bilon ki wapsi ya tarmeem ho sakti hai."},
    {u"A bill number or barcode proves no sale. Confirm this is the bill in hand before a return or edit:",
     u"بل نمبر یا بارکوڈ کسی فروخت کا ثبوت نہیں۔ واپسی یا ترمیم سے پہلے تصدیق کریں کہ یہی ہاتھ میں موجود بل ہے:",
     u"Bill number ya barcode kisi farokht ka saboot nahi. Wapsi ya tarmeem se pehle tasdeeq karein ke yehi haath mein mojood bill hai:"},
    {u"Confirm Bill", u"بل کی تصدیق کریں", u"Bill Ki Tasdeeq Karein"},
};
} // namespace

std::span<const ScreenText> counterScanTexts()
{
    return kCounterScanTexts;
}

} // namespace tv::l10n
