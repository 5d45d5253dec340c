// The new sale bill's bill pane: number, date, customer, lines, charges, payment and saving; its dialogs.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Supplies the wording of the bill pane of a new sale, including the reasons a bill is refused and
// the texts of the line editor and the customer picker. Rows run English, Urdu script, Roman Urdu,
// and newBillPaneTexts() hands them out together as a read-only list. The labels for change,
// subtotal and net payable end in a space, which keeps an amount placed after them apart from the
// colon.
constexpr ScreenText kNewBillPaneTexts[] = {
    // The pane.
    {u"Bill #", u"بل نمبر", u"Bill number"},
    {u"Walk-in Customer", u"عام گاہک", u"Aam gahak"},
    {u"Quick Add New Customer", u"فوری نیا گاہک شامل کریں", u"Fori naya gahak shamil karein"},
    {u"\u2713 %1 added & selected", u"\u2713 %1 شامل اور منتخب ہو گیا", u"\u2713 %1 shamil aur muntakhib ho gaya"},
    {u"ITEM", u"چیز", u"Cheez"},
    {u"TOTAL", u"کل", u"Kul"},
    {u"Tap row to edit rate/qty", u"ریٹ یا تعداد بدلنے کے لیے قطار دبائیں", u"Rate ya tadaad badalne ke liye qataar dabayein"},
    {u"Bill is empty", u"بل خالی ہے", u"Bill khali hai"},
    {u"Scan any barcode or click products to add items.", u"اشیاء شامل کرنے کے لیے بارکوڈ اسکین کریں یا پروڈکٹ پر کلک کریں۔",
     u"Ashya shamil karne ke liye barcode scan karein ya product par click karein."},
    {u"No party selection required for Walk-in Sales.", u"عام فروخت کے لیے پارٹی چننا ضروری نہیں۔", u"Aam farokht ke liye party chunna zaroori nahi."},
    {u"Tax / GST", u"ٹیکس / جی ایس ٹی", u"Tax / GST"},
    {u"Other / Delivery Charges", u"دیگر / ڈیلیوری چارجز", u"Deegar / delivery charges"},
    {u"Credit", u"ادھار", u"Udhar"},
    {u"Received", u"وصول", u"Wasool"},
    {u"Chg: ", u"بقایا: ", u"Baqaya: "},
    {u"Paid into", u"رقم اس اکاؤنٹ میں", u"Raqam is account mein"},
    {u"Bill note / remark (optional)...", u"بل نوٹ / تبصرہ (اختیاری)...", u"Bill note / tabsira (ikhtiyari)..."},
    {u"Subtotal: ", u"ذیلی میزان: ", u"Zaili meezan: "},
    {u"Net Payable: ", u"خالص قابل ادائیگی: ", u"Khalis qabil-e-adaigi: "},
    {u"SAVE & PREVIEW BILL", u"محفوظ کریں اور بل دیکھیں", u"Mehfooz karein aur bill dekhein"},
    // Why the bill can't be handed on.
    {u"Please add at least one product or item", u"کم از کم ایک پروڈکٹ یا چیز شامل کریں", u"Kam az kam aik product ya cheez shamil karein"},
    {u"The amount received can't be below 0", u"وصول رقم 0 سے کم نہیں ہو سکتی", u"Wasool raqam 0 se kam nahi ho sakti"},
    {u"The amount received is not a number", u"وصول رقم درست عدد نہیں", u"Wasool raqam durust adad nahi"},
    {u"Choose the bank account the money goes into", u"وہ بینک اکاؤنٹ چنیں جس میں رقم آئی", u"Woh bank account chunein jis mein raqam aayi"},
    {u"This shop has no bank account yet. Add one to save a Bank or Online bill.",
     u"اس دکان کا ابھی کوئی بینک اکاؤنٹ نہیں۔ بینک یا آن لائن بل محفوظ کرنے کے لیے ایک شامل کریں۔",
     u"Is dukaan ka abhi koi bank account nahi. Bank ya online bill mehfooz karne ke liye aik shamil karein."},
    {u"Bill number %1 is already used by another bill. Enter another number.", u"بل نمبر %1 پہلے ہی کسی اور بل پر ہے۔ کوئی اور نمبر لکھیں۔",
     u"Bill number %1 pehle hi kisi aur bill par hai. Koi aur number likhein."},
    // The line editor.
    {u"Unit Rate (%1)", u"فی اکائی ریٹ (%1)", u"Fi unit rate (%1)"},
    {u"Apply", u"لاگو کریں", u"Lagu karein"},
    // The customer picker.
    {u"Default quick cash sale (no party required)", u"عام فوری نقد فروخت (پارٹی ضروری نہیں)", u"Aam fori naqd farokht (party zaroori nahi)"},
    {u"No matching customers found.", u"کوئی ملتا جلتا گاہک نہیں ملا۔", u"Koi milta julta gahak nahi mila."},
};
} // namespace

// Returns a view of the constant rows. Refusals are kept apart by cause so that the cashier knows
// what to correct: an amount below 0 and an amount that is not a number have different sentences,
// as do a bank account not yet chosen and a shop without one. For a number already taken, %1 = 214
// gives "Bill number 214 is already used by another bill."
std::span<const ScreenText> newBillPaneTexts()
{
    return kNewBillPaneTexts;
}

} // namespace tv::l10n
