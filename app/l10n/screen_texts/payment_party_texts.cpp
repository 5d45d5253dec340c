// The payment screen's credit and partial tabs and the quick add of customers and suppliers.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kPaymentPartyTexts[] = {
    // The credit tab.
    {u"Amount to credit: %1", u"ادھار کی رقم: %1", u"Udhaar ki raqam: %1"},
    {u"Search customer or supplier by name/phone...", u"گاہک یا سپلائر نام/فون سے تلاش کریں...", u"Gahak ya supplier naam/phone se talash karein..."},
    {u"All (%1)", u"سب (%1)", u"Sab (%1)"},
    {u"Customers (%1)", u"گاہک (%1)", u"Gahak (%1)"},
    {u"Suppliers (%1)", u"سپلائرز (%1)", u"Suppliers (%1)"},
    {u"+ Add Customer", u"+ گاہک شامل کریں", u"+ Gahak shamil karein"},
    {u"+ Add Supplier", u"+ سپلائر شامل کریں", u"+ Supplier shamil karein"},
    {u"CUSTOMERS (%1)", u"گاہک (%1)", u"GAHAK (%1)"},
    {u"SUPPLIERS (%1)", u"سپلائرز (%1)", u"SUPPLIERS (%1)"},
    {u"No contacts found", u"کوئی رابطہ نہیں ملا", u"Koi raabta nahi mila"},
    {u"No results for \"%1\"", u"\"%1\" کے لیے کچھ نہیں ملا", u"\"%1\" ke liye kuch nahi mila"},
    {u"Add a new customer or supplier directly to your database:", u"نیا گاہک یا سپلائر سیدھا اپنے ریکارڈ میں شامل کریں:",
     u"Naya gahak ya supplier seedha apne record mein shamil karein:"},
    {u"Add \"%1\" as Customer", u"\"%1\" کو گاہک کے طور پر شامل کریں", u"\"%1\" ko gahak ke taur par shamil karein"},
    {u"Add \"%1\" as Supplier", u"\"%1\" کو سپلائر کے طور پر شامل کریں", u"\"%1\" ko supplier ke taur par shamil karein"},
    {u"New Customer", u"نیا گاہک", u"Naya gahak"},
    {u"New Supplier", u"نیا سپلائر", u"Naya supplier"},
    // The quick add of a customer or a supplier.
    {u"Save to database & select for invoice", u"ریکارڈ میں محفوظ کریں اور بل کے لیے چنیں", u"Record mein mehfooz karein aur bill ke liye chunein"},
    {u"Customer / Business Name *", u"گاہک / کاروبار کا نام *", u"Gahak / karobar ka naam *"},
    {u"e.g. Ahmed Ali / Ali General Store", u"مثلاً احمد علی / علی جنرل اسٹور", u"Maslan Ahmed Ali / Ali General Store"},
    {u"e.g. 03001234567", u"مثلاً 03001234567", u"Maslan 03001234567"},
    {u"CNIC / NTN (Optional)", u"شناختی کارڈ / این ٹی این (اختیاری)", u"CNIC / NTN (ikhtiyari)"},
    {u"e.g. 35202-xxxxxxx-x", u"مثلاً 35202-xxxxxxx-x", u"Maslan 35202-xxxxxxx-x"},
    {u"Address / City (Optional)", u"پتہ / شہر (اختیاری)", u"Pata / shehar (ikhtiyari)"},
    {u"e.g. Shop # 4, Main Bazar", u"مثلاً دکان نمبر 4، مین بازار", u"Maslan dukaan # 4, Main Bazar"},
    {u"Supplier / Company Name *", u"سپلائر / کمپنی کا نام *", u"Supplier / company ka naam *"},
    {u"e.g. Hamza Distributor", u"مثلاً حمزہ ڈسٹری بیوٹر", u"Maslan Hamza Distributor"},
    {u"e.g. Factory Area, Lahore", u"مثلاً فیکٹری ایریا، لاہور", u"Maslan Factory Area, Lahore"},
        {u"Please enter customer name", u"براہ کرم گاہک کا نام لکھیں", u"Baraye meherbani gahak ka naam likhein"},
    {u"Please enter supplier name", u"براہ کرم سپلائر کا نام لکھیں", u"Baraye meherbani supplier ka naam likhein"},
    {u"Enter the opening balance as an amount, e.g. 1500 or -250", u"ابتدائی بیلنس رقم کی صورت میں لکھیں، مثلاً 1500 یا -250",
     u"Opening balance raqam ki soorat mein likhein, maslan 1500 ya -250"},
    {u"Customer \"%1\" added to database and selected!", u"گاہک \"%1\" ریکارڈ میں شامل ہو کر چن لیا گیا!",
     u"Gahak \"%1\" record mein shamil ho kar chun liya gaya!"},
    {u"Supplier \"%1\" added to database and selected!", u"سپلائر \"%1\" ریکارڈ میں شامل ہو کر چن لیا گیا!",
     u"Supplier \"%1\" record mein shamil ho kar chun liya gaya!"},
    {u"Failed to add customer", u"گاہک شامل نہیں ہو سکا", u"Gahak shamil nahi ho saka"},
    {u"Failed to add supplier", u"سپلائر شامل نہیں ہو سکا", u"Supplier shamil nahi ho saka"},
    // The partial tab.
    {u"Total Bill Amount:", u"بل کی کل رقم:", u"Bill ki kul raqam:"},
    {u"Paid (Received Now):", u"ادا شدہ (ابھی وصول):", u"Ada shuda (abhi wusool):"},
    {u"Customer Balance Due:", u"گاہک کے ذمے باقی:", u"Gahak ke zimme baqi:"},
    {u"1. Enter Amount Being Paid Now", u"1. ابھی ادا ہونے والی رقم لکھیں", u"1. Abhi ada hone wali raqam likhein"},
    {u"e.g. 5000", u"مثلاً 5000", u"Maslan 5000"},
    {u"2. Receiving Account (For Paid Portion)", u"2. وصولی کا کھاتہ (ادا شدہ حصے کے لیے)", u"2. Wusooli ka khata (ada shuda hissay ke liye)"},
    {u"Bank Account", u"بینک اکاؤنٹ", u"Bank account"},
    {u"No bank accounts found in database.", u"ریکارڈ میں کوئی بینک اکاؤنٹ نہیں ملا۔", u"Record mein koi bank account nahi mila."},
    {u"Add Bank", u"بینک شامل کریں", u"Bank shamil karein"},
    {u"Select Receiving Bank Account", u"وصولی کا بینک اکاؤنٹ چنیں", u"Wusooli ka bank account chunein"},
    {u"Add New Bank Account to Database", u"نیا بینک اکاؤنٹ ریکارڈ میں شامل کریں", u"Naya bank account record mein shamil karein"},
    {u"3. Customer Account (For Remaining Balance)", u"3. گاہک کا کھاتہ (باقی رقم کے لیے)", u"3. Gahak ka khata (baqi raqam ke liye)"},
    {u"Search customer name/phone...", u"گاہک کا نام/فون تلاش کریں...", u"Gahak ka naam/phone talash karein..."},
    {u"Add \"%1\" to Database", u"\"%1\" کو ریکارڈ میں شامل کریں", u"\"%1\" ko record mein shamil karein"},
    {u"Current Balance: %1", u"موجودہ بیلنس: %1", u"Maujooda balance: %1"},
    {u"Reference / Cheque # (Optional)", u"حوالہ / چیک نمبر (اختیاری)", u"Hawala / cheque # (ikhtiyari)"},
    {u"Automatic Double-Entry Posting Preview", u"خودکار دوہرے اندراج کا پیش منظر", u"Khudkar dohray indraaj ka pesh-e-manzar"},
    {u"• Dr. %1 : %2", u"• بنام %1 : %2", u"• Banaam %1 : %2"},
    {u"Customer Account", u"گاہک کا کھاتہ", u"Gahak ka khata"},
    {u"• Cr. Sales Account : %1", u"• جمع کھاتہ فروخت : %1", u"• Jama sales khata : %1"},
    {u"Total Debit = Total Credit (Balanced)", u"کل بنام = کل جمع (متوازن)", u"Kul banaam = kul jama (mutawazin)"},
    {u"Not balanced: the amount paid now is more than the bill", u"متوازن نہیں: ابھی ادا شدہ رقم بل سے زیادہ ہے",
     u"Mutawazin nahi: abhi ada shuda raqam bill se zyada hai"},
};
} // namespace

std::span<const ScreenText> paymentPartyTexts()
{
    return kPaymentPartyTexts;
}

} // namespace tv::l10n
