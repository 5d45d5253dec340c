// The desktop home: its default banner card, money cards, module tiles, the all-modules dialog,
// the sales card, the newest entries, the quick figures and the cloud box.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// "Total Receivable", "You will get", "Total Payable", "You will give", "Total Received", "Today
// Sales", "Today Debits", "This Month", "This month", "Last 7 Days", "Date", "Amount", "Type",
// "Today", "Customers", "Credit", "Payment Received", "Purchase", "Cash In", "Cash Out", "Next",
// "Close", "Soon" and the module names the other screens share ("Party", "Cash", "Reports",
// "Calculator", "Recycle Bin", "Settings" ...) come from the tables before this one.
constexpr ScreenText kDesktopHomeTexts[] = {
    // The default banner card.
    {u"Talvoro Desktop Edition", u"Talvoro ڈیسک ٹاپ ایڈیشن", u"Talvoro Desktop Edition"},
    {u"Grow Your Business with Talvoro", u"Talvoro کے ساتھ اپنا کاروبار بڑھائیں", u"Talvoro ke saath apna karobar barhayein"},
    {u"Real-time Multi-ledger \u2022 Fast POS Billing \u2022 Offline First Cloud Sync",
     u"فوری ملٹی کھاتہ \u2022 تیز POS بلنگ \u2022 پہلے آف لائن، پھر کلاؤڈ سنک",
     u"Foran multi-khata \u2022 Tez POS billing \u2022 Pehle offline, phir cloud sync"},
    {u"Total Sales Today", u"آج کی کل فروخت", u"Aaj ki kul farokht"},
    {u"Loading\u2026", u"لوڈ ہو رہا ہے\u2026", u"Load ho raha hai\u2026"},
    // A read of the home's figures that failed (either home).
    {u"The home's figures could not be read.", u"ہوم کے اعداد و شمار پڑھے نہیں جا سکے۔", u"Home ke adad o shumar parhe nahi ja sake."},
    {u"The cards show no figure until they are read. Try again.", u"پڑھے جانے تک کارڈز پر کوئی رقم نہیں دکھائی جاتی۔ دوبارہ کوشش کریں۔",
     u"Parhe jaane tak cards par koi raqam nahi dikhayi jati. Dobara koshish karein."},
    {u"No sales yesterday", u"کل کوئی فروخت نہیں ہوئی", u"Kal koi farokht nahi hui"},
    {u"Same as yesterday", u"کل کے برابر", u"Kal ke barabar"},
    {u"%1 %2% vs yesterday", u"%1 %2% کل کے مقابلے میں", u"%1 %2% kal ke muqablay mein"},
    {u"Previous", u"پچھلا", u"Pichla"},
    {u"Banner %1", u"بینر %1", u"Banner %1"},

    // The money cards.
    {u"Cash Inflow", u"نقد آمد", u"Naqd aamad"},
    {u"Cash Inflow \u00B7 Today", u"نقد آمد \u00B7 آج", u"Naqd aamad \u00B7 Aaj"},
    {u"Cash Inflow \u00B7 All time", u"نقد آمد \u00B7 اب تک", u"Naqd aamad \u00B7 Ab tak"},
    {u"Billed revenue", u"بلوں کی آمدنی", u"Bilon ki aamdani"},
    {u"Expense out", u"خرچہ نکلا", u"Kharcha nikla"},

    // The modules card and its tiles.
    {u"Business Modules", u"کاروباری ماڈیولز", u"Karobari Modules"},
    {u"View All", u"سب دیکھیں", u"Sab dekhein"},
    {u"Quick Access to All Business Tools", u"تمام کاروباری ٹولز تک فوری رسائی", u"Tamam karobari tools tak foran rasai"},
    {u"Bank Accounts", u"بینک اکاؤنٹس", u"Bank Accounts"},
    {u"Expense Book", u"اخراجات کا کھاتہ", u"Ikhrajat ka khata"},
    {u"Inventory", u"مال کا ذخیرہ", u"Maal ka zakheera"},
    {u"Statements", u"اسٹیٹمنٹس", u"Statements"},
    {u"Sales Point", u"فروخت کا کاؤنٹر", u"Farokht ka counter"},
    {u"Smart Calc", u"آسان حساب", u"Aasan hisaab"},
    {u"Digital Card", u"ڈیجیٹل کارڈ", u"Digital card"},
    {u"EMI Plans", u"قسطوں کے پلان", u"Qiston ke plan"},
    {u"Journal & Debit", u"روزنامچہ اور بنام", u"Roznamcha aur banaam"},
    {u"Capital & Share", u"سرمایہ اور حصہ", u"Sarmaya aur hissa"},
    {u"Currency Notes", u"کرنسی نوٹ", u"Currency note"},
    {u"Comes in a later version", u"اگلے ورژن میں آئے گا", u"Aglay version mein aaye ga"},
    {u"Drive & Local", u"ڈرائیو اور کمپیوٹر", u"Drive aur computer"},

    // The all-modules dialog.
    {u"All Business Modules & Tools", u"تمام کاروباری ماڈیولز اور ٹولز", u"Tamam karobari modules aur tools"},
    {u"Select any business tool to access its dedicated desktop workspace",
     u"کوئی بھی کاروباری ٹول چنیں اور اس کا اپنا ڈیسک ٹاپ صفحہ کھولیں",
     u"Koi bhi karobari tool chunein aur us ka apna desktop safha kholein"},
    {u"Smart Calculations", u"آسان حساب کتاب", u"Aasan hisaab kitaab"},
    {u"Digital Share Card", u"ڈیجیٹل کارڈ بھیجیں", u"Digital card bhejein"},
    {u"EMI & Monthly Plans", u"قسطیں اور ماہانہ پلان", u"Qistein aur mahana plan"},
    {u"Journal & Debit/Credit", u"روزنامچہ اور بنام/جمع", u"Roznamcha aur banaam/jama"},
    {u"Partners & Capital", u"شراکت دار اور سرمایہ", u"Shirakat daar aur sarmaya"},
    {u"Digital Tax Invoices", u"ڈیجیٹل ٹیکس انوائس", u"Digital tax invoice"},
    {u"Currency Note Counter", u"کرنسی نوٹوں کی گنتی", u"Currency noton ki ginti"},
    {u"Parties", u"پارٹیاں", u"Parties"},
    {u"Customers & Ledgers", u"گاہک اور کھاتے", u"Gahak aur khatay"},
    {u"Vendor & Purchases", u"سپلائر اور خریداری", u"Supplier aur khareedari"},
    {u"In, Out & Wallet", u"آمد، خرچ اور بٹوہ", u"Aamad, kharch aur batwa"},
    {u"Banks & Wallets", u"بینک اور والٹ", u"Bank aur wallet"},
    {u"Daily Expense Book", u"روزانہ اخراجات کا کھاتہ", u"Rozana ikhrajat ka khata"},
    {u"Attendance & Salary", u"حاضری اور تنخواہ", u"Haazri aur tankhwah"},
    {u"POS Pairing & PINs", u"POS جوڑنا اور PIN", u"POS jorna aur PIN"},
    {u"Inventory & Alerts", u"مال اور انتباہ", u"Maal aur alerts"},
    {u"Quick Checkout", u"فوری بل", u"Foran bill"},
    {u"Ledgers & Statement", u"کھاتے اور اسٹیٹمنٹ", u"Khatay aur statement"},
    {u"All Entries History", u"تمام اندراجات کا ریکارڈ", u"Tamam entries ka record"},
    {u"Restore Entries", u"اندراجات واپس لائیں", u"Entries wapas layein"},
    {u"Cloud Backup", u"کلاؤڈ بیک اپ", u"Cloud Backup"},
    {u"Google Drive & Local", u"گوگل ڈرائیو اور کمپیوٹر", u"Google Drive aur computer"},
    {u"Business Profile", u"کاروباری پروفائل", u"Karobari profile"},
    {u"Tutorials & Contact", u"رہنمائی اور رابطہ", u"Rehnumai aur rabta"},

    // The sales card.
    {u"Sales Overview", u"فروخت کا جائزہ", u"Farokht ka jaiza"},
    {u"This Year", u"اس سال", u"Is Saal"},
    {u"Total: %1", u"کل: %1", u"Kul: %1"},

    // The newest entries.
    {u"Recent Activities", u"حالیہ سرگرمیاں", u"Haaliya sargarmiyan"},
    {u"View All \u2192", u"سب دیکھیں \u2190", u"Sab dekhein \u2192"},
    {u"Description", u"تفصیل", u"Tafseel"},
    {u"No recent activities yet", u"ابھی کوئی حالیہ سرگرمی نہیں", u"Abhi koi haaliya sargarmi nahi"},
    // What an entry without notes of its own is, by its party's kind.
    {u"Credit Sale", u"ادھار فروخت", u"Udhaar farokht"},
    {u"Sales Return", u"فروخت کی واپسی", u"Farokht ki wapsi"},
    {u"Payment Given", u"ادائیگی دی", u"Adaigi di"},
    {u"Payment Made", u"ادائیگی کی", u"Adaigi ki"},
    {u"Debit", u"بنام", u"Banaam"},

    // The quick figures and the cloud box.
    {u"Total Sales", u"کل فروخت", u"Kul farokht"},
    {u"Total Purchase", u"کل خریداری", u"Kul khareedari"},
    {u"Net Profit", u"خالص منافع", u"Khalis munafa"},
    {u"Total Parties", u"کل پارٹیاں", u"Kul parties"},
    {u"This month, after purchases and expenses", u"اس مہینے، خریداری اور اخراجات کے بعد", u"Is mahine, khareedari aur ikhrajat ke baad"},
    {u"Manage Your Business Anywhere, Anytime", u"اپنا کاروبار کہیں بھی، کبھی بھی سنبھالیں", u"Apna karobar kahin bhi, kabhi bhi sambhalein"},
    {u"Fast Performance", u"تیز رفتار کارکردگی", u"Tez raftar karkardagi"},
    {u"Cloud Sync & Secure", u"کلاؤڈ سنک اور محفوظ", u"Cloud sync aur mehfooz"},
    {u"Cloud Status", u"کلاؤڈ کی صورتحال", u"Cloud ki soorat-e-haal"},
};
} // namespace

std::span<const ScreenText> desktopHomeTexts()
{
    return kDesktopHomeTexts;
}

} // namespace tv::l10n
