// The payment screen's bank and wallet tab and the add-bank dialog.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kPaymentBankTexts[] = {
    // The tab.
    {u"Loading bank accounts...", u"بینک اکاؤنٹس لوڈ ہو رہے ہیں...", u"Bank accounts load ho rahe hain..."},
    {u"Error loading banks: %1", u"بینک لوڈ نہیں ہو سکے: %1", u"Banks load nahi ho sake: %1"},
    {u"Bank Transfer", u"بینک ٹرانسفر", u"Bank transfer"},
    {u"Online Payment", u"آن لائن ادائیگی", u"Online adaigi"},
    {u"Reference / Transaction ID / Slip # (Optional)", u"حوالہ / ٹرانزیکشن آئی ڈی / سلپ نمبر (اختیاری)",
     u"Hawala / transaction ID / slip number (ikhtiyari)"},
    {u"Receiving via %1", u"%1 کے ذریعے وصولی", u"%1 ke zariye wasooli"},
    {u"Account: %1 • %2", u"اکاؤنٹ: %1 • %2", u"Account: %1 • %2"},
    {u"Current: %1  ➔  After Deposit: %2", u"موجودہ: %1  ⬅  جمع کے بعد: %2", u"Maujooda: %1  ➔  Jama ke baad: %2"},
    {u"Search bank by name or account...", u"بینک کا نام یا اکاؤنٹ تلاش کریں...", u"Bank ka naam ya account talash karein..."},
    {u"+ Add Bank", u"+ بینک شامل کریں", u"+ Bank shamil karein"},
    {u"Incoming Deposit Account", u"وصولی کا اکاؤنٹ", u"Wasooli ka account"},
    {u"No bank accounts found", u"کوئی بینک اکاؤنٹ نہیں ملا", u"Koi bank account nahi mila"},
    {u"No matching banks found", u"ایسا کوئی بینک نہیں ملا", u"Aisa koi bank nahi mila"},
    {u"Add a bank or wallet account to receive customer payments", u"گاہکوں سے ادائیگی وصول کرنے کے لیے بینک یا والیٹ اکاؤنٹ شامل کریں",
     u"Gahakon se adaigi wasool karne ke liye bank ya wallet account shamil karein"},
    {u"Try searching for another bank name or add it now:", u"کسی اور بینک کا نام تلاش کریں یا ابھی شامل کریں:",
     u"Kisi aur bank ka naam talash karein ya abhi shamil karein:"},
    {u"Add \"%1\" Account", u"\"%1\" اکاؤنٹ شامل کریں", u"\"%1\" account shamil karein"},
    {u"New Bank", u"نیا بینک", u"Naya bank"},
    // The add-bank dialog.
    {u"Add New Bank / Wallet", u"نیا بینک / والیٹ شامل کریں", u"Naya bank / wallet shamil karein"},
    {u"Save to database & select for billing", u"ڈیٹا بیس میں محفوظ کریں اور بل کے لیے منتخب کریں",
     u"Database mein mehfooz karein aur bill ke liye chunein"},
    {u"Popular Banks & Mobile Wallets:", u"مشہور بینک اور موبائل والیٹ:", u"Mashhoor bank aur mobile wallet:"},
    {u"Bank / Wallet Name *", u"بینک / والیٹ کا نام *", u"Bank / wallet ka naam *"},
    {u"e.g. Bank Alfalah, JazzCash, Meezan Bank", u"مثلاً بینک الفلاح، جاز کیش، میزان بینک", u"Maslan Bank Alfalah, JazzCash, Meezan Bank"},
    {u"Account Title *", u"اکاؤنٹ ٹائٹل *", u"Account title *"},
    {u"e.g. Ali Traders or Muhammad Ali", u"مثلاً علی ٹریڈرز یا محمد علی", u"Maslan Ali Traders ya Muhammad Ali"},
    {u"Account / Wallet / IBAN Number *", u"اکاؤنٹ / والیٹ / آئی بین نمبر *", u"Account / wallet / IBAN number *"},
    {u"e.g. 03001234567 or PK36SCBL0000001123456702", u"مثلاً 03001234567 یا PK36SCBL0000001123456702",
     u"Maslan 03001234567 ya PK36SCBL0000001123456702"},
    {u"SAVE TO DATABASE", u"ڈیٹا بیس میں محفوظ کریں", u"DATABASE MEIN MEHFOOZ KAREIN"},
    {u"Please enter bank name", u"براہ کرم بینک کا نام لکھیں", u"Barah-e-karam bank ka naam likhein"},
    {u"Please enter account title", u"براہ کرم اکاؤنٹ ٹائٹل لکھیں", u"Barah-e-karam account title likhein"},
    {u"Please enter account number", u"براہ کرم اکاؤنٹ نمبر لکھیں", u"Barah-e-karam account number likhein"},
    {u"Bank account \"%1\" added to database and selected!", u"بینک اکاؤنٹ \"%1\" ڈیٹا بیس میں شامل اور منتخب ہو گیا!",
     u"Bank account \"%1\" database mein shamil aur muntakhib ho gaya!"},
    {u"Failed to add bank account", u"بینک اکاؤنٹ شامل نہیں ہو سکا", u"Bank account shamil nahi ho saka"},
};
} // namespace

std::span<const ScreenText> paymentBankTexts()
{
    return kPaymentBankTexts;
}

} // namespace tv::l10n
