// The payment screen: its frame, the proceed button and the cash tab with its keypad.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kPaymentTexts[] = {
    // The frame: header and tab row.
    {u"Net Amount", u"خالص رقم", u"Khalis raqam"},
    {u"Tap to equal Total", u"کل کے برابر کرنے کو دبائیں", u"Kul ke barabar karne ko dabayein"},
    {u"Bill Total: %1", u"بل کا کل: %1", u"Bill ka kul: %1"},
    {u"Bank / Digital", u"بینک / ڈیجیٹل", u"Bank / Digital"},
    {u"Partial", u"جزوی", u"Juzvi"},
    // The proceed button, ready and not ready, by tab.
    {u"PROCEED TO SLIP", u"رسید کی طرف بڑھیں", u"Raseed ki taraf barhein"},
    {u"PROCEED TO SLIP (Change: %1)", u"رسید کی طرف بڑھیں (بقایا: %1)", u"Raseed ki taraf barhein (Baqaya: %1)"},
    {u"INVALID AMOUNT", u"غلط رقم", u"Ghalat raqam"},
    {u"PROCEED TO SLIP (%1: %2)", u"رسید کی طرف بڑھیں (%1: %2)", u"Raseed ki taraf barhein (%1: %2)"},
    {u"SELECT A BANK / WALLET ACCOUNT", u"بینک / والیٹ اکاؤنٹ منتخب کریں", u"Bank / wallet account chunein"},
    {u"PROCEED TO SLIP (Credit: %1)", u"رسید کی طرف بڑھیں (ادھار: %1)", u"Raseed ki taraf barhein (Udhar: %1)"},
    {u"SELECT CUSTOMER / SUPPLIER", u"گاہک / سپلائر منتخب کریں", u"Gahak / supplier chunein"},
    {u"PROCEED TO SLIP (Paid: %1 • Due: %2)", u"رسید کی طرف بڑھیں (ادا: %1 • باقی: %2)", u"Raseed ki taraf barhein (Ada: %1 • Baqi: %2)"},
    {u"SELECT CUSTOMER FOR BALANCE", u"باقی رقم کے لیے گاہک منتخب کریں", u"Baqi raqam ke liye gahak chunein"},
    {u"ENTER VALID PARTIAL AMOUNT", u"درست جزوی رقم درج کریں", u"Durust juzvi raqam darj karein"},
    {u"SELECT BANK ACCOUNT", u"بینک اکاؤنٹ منتخب کریں", u"Bank account chunein"},
    // Why the bill can't go on yet.
    {u"Invalid amount! Amount must be at least %1", u"غلط رقم! رقم کم از کم %1 ہونی چاہیے", u"Ghalat raqam! Raqam kam az kam %1 honi chahiye"},
    {u"Please select a Bank or Mobile Wallet account to receive payment", u"ادائیگی وصول کرنے کے لیے بینک یا موبائل والیٹ اکاؤنٹ منتخب کریں",
     u"Adaigi wusool karne ke liye bank ya mobile wallet account chunein"},
    {u"Please select a Customer or Supplier from the list above to credit the amount",
     u"رقم ادھار میں ڈالنے کے لیے اوپر کی فہرست سے گاہک یا سپلائر منتخب کریں",
     u"Raqam udhar mein daalne ke liye upar ki fehrist se gahak ya supplier chunein"},
    {u"Please select a Customer to attach remaining balance", u"باقی رقم لگانے کے لیے گاہک منتخب کریں", u"Baqi raqam lagane ke liye gahak chunein"},
    {u"Paid amount must be between 1 and %1", u"ادا شدہ رقم 1 اور %1 کے درمیان ہونی چاہیے", u"Ada shuda raqam 1 aur %1 ke darmiyan honi chahiye"},
    {u"Please select a Bank account for the paid portion", u"ادا شدہ حصے کے لیے بینک اکاؤنٹ منتخب کریں", u"Ada shuda hisse ke liye bank account chunein"},
    {u"Cart is empty. Please add items to sale.", u"ٹوکری خالی ہے۔ فروخت کے لیے اشیاء شامل کریں۔", u"Cart khali hai. Farokht ke liye ashya shamil karein."},
    {u"The bill could not be given a number. Nothing was billed.", u"بل کو نمبر نہیں دیا جا سکا۔ کوئی بل نہیں بنا۔",
     u"Bill ko number nahi diya ja saka. Koi bill nahi bana."},
    // The cash tab.
    {u"Change to return:", u"واپس کرنے کی رقم:", u"Wapas karne ki raqam:"},
    {u"Amount is less than total. Need %1 more.", u"رقم کل سے کم ہے۔ مزید %1 چاہیے۔", u"Raqam kul se kam hai. Mazeed %1 chahiye."},
    {u"Delete last digit", u"آخری ہندسہ مٹائیں", u"Aakhri hindsa mitayein"},
    {u"Amount received", u"وصول شدہ رقم", u"Wusool shuda raqam"},
};
} // namespace

std::span<const ScreenText> paymentTexts()
{
    return kPaymentTexts;
}

} // namespace tv::l10n
