// The POS and receipt settings screen.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kPosSettingsTexts[] = {
    // The printer studio card.
    {u"Open Printer Studio (Calibration & Margins)", u"پرنٹر اسٹوڈیو کھولیں (کیلیبریشن اور حاشیے)", u"Printer studio kholein (calibration aur hashiye)"},
    {u"Attach any thermal/office printer, calibrate left/right/top/bottom margins, multi-page A4/A5 & test up to 400 products live",
     u"کوئی بھی تھرمل یا دفتری پرنٹر لگائیں، بائیں، دائیں، اوپر اور نیچے کے حاشیے درست کریں، کئی صفحات کے A4/A5 اور 400 تک اشیاء کا براہ راست تجربہ کریں",
     u"Koi bhi thermal ya daftari printer lagayein, baayen, daayen, upar aur neeche ke hashiye durust karein, kai safhon ke A4/A5 aur 400 tak ashya ka seedha tajurba karein"},
    // The terminal section.
    {u"Terminal Behaviour & Scanner Focus", u"ٹرمینل کا طریقہ اور اسکینر فوکس", u"Terminal ka tareeqa aur scanner focus"},
    {u"POS Terminal Layout Mode", u"POS ٹرمینل کی ترتیب", u"POS terminal ki tarteeb"},
    {u"Modern Cards Grid", u"جدید کارڈز کی جالی", u"Jadeed cards ki jaali"},
    {u"Classic Fast Compact List", u"سادہ تیز مختصر فہرست", u"Saada tez mukhtasar fehrist"},
    {u"Default Receipt Paper Size", u"رسید کے کاغذ کا طے شدہ سائز", u"Raseed ke kaghaz ka tay shuda size"},
    {u"Thermal 80mm Receipt Roll", u"تھرمل 80 ملی میٹر رسید رول", u"Thermal 80 milli meter raseed roll"},
    {u"Thermal 58mm Narrow Roll", u"تھرمل 58 ملی میٹر تنگ رول", u"Thermal 58 milli meter tang roll"},
    {u"Full A4 Invoice Sheet", u"پورا A4 بل کا صفحہ", u"Poora A4 bill ka safha"},
    {u"Half A5 Voucher Sheet", u"آدھا A5 واؤچر صفحہ", u"Aadha A5 voucher safha"},
    {u"Auto-Focus Barcode / Search Box", u"بارکوڈ / تلاش کے خانے پر خودکار فوکس", u"Barcode / talaash ke khane par khudkar focus"},
    {u"Keep cursor locked for USB/Bluetooth barcode guns", u"یو ایس بی / بلوٹوتھ بارکوڈ گن کے لیے کرسر وہیں رکھیں",
     u"USB / Bluetooth barcode gun ke liye cursor wahin rakhein"},
    {u"Scanner Beep & Haptic Click", u"اسکینر کی بیپ اور لرزش", u"Scanner ki beep aur larzish"},
    {u"Retail / Wholesale Price Tier Toggle", u"پرچون / تھوک قیمت کا بٹن", u"Parchoon / thok qeemat ka button"},
    {u"Allow Overselling / Negative Stock", u"اسٹاک سے زیادہ فروخت / منفی اسٹاک کی اجازت", u"Stock se zyada farokht / manfi stock ki ijazat"},
    {u"Show Weight / Scale Calculator Button", u"وزن / ترازو کیلکولیٹر کا بٹن دکھائیں", u"Wazan / tarazu calculator ka button dikhayein"},
    {u"Show Cash Register / Shift Button", u"کیش رجسٹر / شفٹ کا بٹن دکھائیں", u"Cash register / shift ka button dikhayein"},
    {u"Show Alternative / Urdu Item Names", u"اشیاء کے متبادل / اردو نام دکھائیں", u"Ashya ke mutabadil / Urdu naam dikhayein"},
    // The tax section.
    {u"Tax, Rounding & Quick Cash Buttons", u"ٹیکس، رقم پوری کرنا اور فوری نقد بٹن", u"Tax, raqam poori karna aur fori naqd button"},
    {u"Default POS Tax Rate %", u"POS ٹیکس کی طے شدہ شرح %", u"POS tax ki tay shuda sharah %"},
    {u"Quick Cash Tender Notes (comma separated, e.g. 100, 500, 1000, 5000)", u"فوری نقد نوٹ (کاما سے الگ، مثلاً 100، 500، 1000، 5000)",
     u"Fori naqd note (comma se alag, maslan 100, 500, 1000, 5000)"},
    {u"Round Grand Total to Nearest Integer", u"کل رقم قریبی پورے عدد تک کریں", u"Kul raqam qareebi poore adad tak karein"},
    // The receipt section.
    {u"Receipt Print Customization", u"رسید کی چھپائی کی ترتیب", u"Raseed ki chhapai ki tarteeb"},
    {u"Show Business Logo on Receipt", u"رسید پر کاروبار کا لوگو دکھائیں", u"Raseed par karobar ka logo dikhayein"},
    {u"Show Customer Details", u"گاہک کی تفصیل دکھائیں", u"Gahak ki tafseel dikhayein"},
    {u"Show Discount Row", u"رعایت کی سطر دکھائیں", u"Riayat ki satar dikhayein"},
    {u"Show Tax Row", u"ٹیکس کی سطر دکھائیں", u"Tax ki satar dikhayein"},
    {u"Show Cashier Name & Price Tier", u"کیشیئر کا نام اور قیمت کی قسم دکھائیں", u"Cashier ka naam aur qeemat ki qism dikhayein"},
    {u"Print Scannable Invoice Barcode", u"اسکین ہونے والا بل بارکوڈ چھاپیں", u"Scan hone wala bill barcode chhapein"},
    {u"Custom Receipt Header Note (NTN / Slogan)", u"رسید کے اوپر کا نوٹ (این ٹی این / نعرہ)", u"Raseed ke upar ka note (NTN / naara)"},
    {u"Custom Receipt Footer / Return Policy", u"رسید کے نیچے کا نوٹ / واپسی کی پالیسی", u"Raseed ke neeche ka note / wapsi ki policy"},
    // The outcome of a save.
    {u"POS & Receipt settings synced across all devices!", u"POS اور رسید کی ترتیبات تمام آلات پر ہم آہنگ ہو گئیں!",
     u"POS aur raseed ki tarteebat tamam devices par hum aahang ho gayin!"},
    {u"No business is open on this device", u"اس آلے پر کوئی کاروبار کھلا نہیں", u"Is device par koi karobar khula nahin"},
    {u"The settings could not be saved on this device", u"ترتیبات اس آلے پر محفوظ نہ ہو سکیں", u"Tarteebat is device par mehfooz na ho sakein"},
};
} // namespace

std::span<const ScreenText> posSettingsTexts()
{
    return kPosSettingsTexts;
}

} // namespace tv::l10n
