// The banknote and coin counter and its currency dialogs.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Supplies the wording of the counter, its dialogs and its copied summary as rows of key text,
// Urdu script and Roman Urdu. The accessor below exposes the whole table as one read-only view,
// and the table keeps no state. Some keys begin with another key, such as Code and Code (3
// Letters), or Banknotes and Banknotes (comma separated); each is a row of its own, so rewording
// one leaves the other as it was. A %1 marker stands for a value and has to appear in all three
// columns of its row, or that language would lose the value.
constexpr ScreenText kCashCounterTexts[] = {
    {u"Cash Calculation 1", u"نقد حساب 1", u"Cash Hisaab 1"},
    {u"Share / Save breakdown", u"تفصیل شیئر / محفوظ کریں", u"Tafseel share / save karein"},
    {u"Reset Counts", u"گنتی صفر کریں", u"Ginti sifar karein"},
    {u"Select Currency & Settings", u"کرنسی اور ترتیبات منتخب کریں", u"Currency aur settings chunein"},
    {u"One less", u"ایک کم", u"Aik kam"},
    {u"One more", u"ایک اور", u"Aik aur"},
    {u"Banknotes (comma separated)", u"نوٹ (کوما سے الگ)", u"Note (comma se alag)"},
    {u"Coins (comma separated)", u"سکے (کوما سے الگ)", u"Sikkay (comma se alag)"},
    {u"Banknotes", u"نوٹ", u"Note"},
    {u"Add Banknote", u"نوٹ شامل کریں", u"Note shamil karein"},
    {u"Coins", u"سکے", u"Sikkay"},
    {u"Add Coin", u"سکہ شامل کریں", u"Sikka shamil karein"},
    {u"Currency & Comma Settings", u"کرنسی اور کوما کی ترتیبات", u"Currency aur comma settings"},
    {u"Copy Cash Summary", u"نقد خلاصہ کاپی کریں", u"Cash khulasa copy karein"},
    {u"Rename Calculation", u"حساب کا نام بدلیں", u"Hisaab ka naam badlein"},
    {u"Reset All Counts to 0", u"تمام گنتیاں 0 کریں", u"Tamam gintiyan 0 karein"},
    {u"Count for %1", u"%1 کی گنتی", u"%1 ki ginti"},
    {u"Set Count", u"گنتی لگائیں", u"Ginti lagayein"},
    {u"Add New Coin Value", u"نئے سکے کی قیمت شامل کریں", u"Naye sikke ki qeemat shamil karein"},
    {u"Add New Banknote Value", u"نئے نوٹ کی قیمت شامل کریں", u"Naye note ki qeemat shamil karein"},
    {u"Enter denomination value in %1:", u"%1 میں قیمت درج کریں:", u"%1 mein qeemat darj karein:"},
    {u"e.g. 2.5, 20", u"مثلاً 2.5، 20", u"Maslan 2.5, 20"},
    {u"e.g. 75, 250", u"مثلاً 75، 250", u"Maslan 75, 250"},
    {u"Add Value", u"قیمت شامل کریں", u"Qeemat shamil karein"},
    {u"e.g. Counter 1, Evening Shift", u"مثلاً کاؤنٹر 1، شام کی شفٹ", u"Maslan Counter 1, Shaam ki shift"},
    {u"Reset All Counts?", u"تمام گنتیاں صفر کریں؟", u"Tamam gintiyan sifar karein?"},
    {u"This will set all banknote and coin counts back to 0.", u"اس سے تمام نوٹوں اور سکوں کی گنتی 0 ہو جائے گی۔",
     u"Is se tamam notes aur sikkon ki ginti 0 ho jayegi."},
    {u"All cash counts cleared!", u"تمام نقد گنتیاں صاف ہو گئیں!", u"Tamam cash gintiyan saaf ho gayin!"},
    {u"Cash breakdown summary copied to clipboard!", u"نقد تفصیل کا خلاصہ کاپی ہو گیا!", u"Cash tafseel ka khulasa copy ho gaya!"},
    {u"The counter's settings could not be saved", u"کاؤنٹر کی ترتیبات محفوظ نہیں ہو سکیں", u"Counter ki settings save nahi ho sakin"},
    {u"Select Currency", u"کرنسی منتخب کریں", u"Currency chunein"},
    {u"Add Custom Currency", u"اپنی کرنسی شامل کریں", u"Apni currency shamil karein"},
    {u"Custom Currency", u"اپنی کرنسی", u"Apni currency"},
    {u"Bundled currencies cannot be edited or deleted.", u"پہلے سے موجود کرنسیاں بدلی یا حذف نہیں کی جا سکتیں۔",
     u"Pehle se mojood currencies badli ya delete nahi ki ja saktin."},
    {u"Rarely used Notes and Coins", u"کم استعمال ہونے والے نوٹ اور سکے", u"Kam istemal hone wale note aur sikkay"},
    {u"Comma placement", u"کوما کی جگہ", u"Comma ki jagah"},
    {u"Currency Name", u"کرنسی کا نام", u"Currency ka naam"},
    {u"Code (3 Letters)", u"کوڈ (3 حروف)", u"Code (3 huroof)"},
    {u"Code", u"کوڈ", u"Code"},
    {u"Symbol", u"علامت", u"Alamat"},
    {u"e.g. My Rupee, Gold Dinar", u"مثلاً میرا روپیہ، سونے کا دینار", u"Maslan Mera Rupiya, Sone ka Dinar"},
    {u"e.g. MRD, GDD", u"مثلاً MRD، GDD", u"Maslan MRD, GDD"},
    {u"e.g. Rs, D, 🪙", u"مثلاً Rs، D، 🪙", u"Maslan Rs, D, 🪙"},
    {u"Save Currency", u"کرنسی محفوظ کریں", u"Currency save karein"},
    {u"Edit %1", u"%1 میں ترمیم", u"%1 edit karein"},
    {u"Update", u"اپڈیٹ کریں", u"Update karein"},
    // The summary copied for a chat.
    {u"Currency", u"کرنسی", u"Currency"},
    {u"Subtotal Notes", u"نوٹوں کا میزان", u"Notes ka meezan"},
    {u"Subtotal Coins", u"سکوں کا میزان", u"Sikkon ka meezan"},
    {u"GRAND TOTAL", u"کل میزان", u"KUL MEEZAN"},
};
} // namespace

// Gives the rows with their %1 markers still unfilled; putting the value in is left to the user of
// the text. The marker may move with the grammar: for 500, "Count for %1" reads "Count for 500",
// while the Roman Urdu column puts it first and reads "500 ki ginti". Text must therefore not be
// built by adding the value at a fixed end.
std::span<const ScreenText> cashCounterTexts()
{
    // The span takes its length from the array type, so a row added above is included without a
    // count to update. That length counts rows, not single strings. The coin sign in the symbol
    // example takes two UTF-16 units, so a string's length is not its number of visible
    // characters.
    return kCashCounterTexts;
}

} // namespace tv::l10n
