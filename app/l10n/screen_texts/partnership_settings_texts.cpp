// The partnership settings (status, currency, period lock) and the loss management tab.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Some rows are values for other rows. "Enabled" and "Disabled" fit the %1 of the locking texts,
// and "Inactive" that of the status texts. The value has to be translated before it is put in, or
// the sentence mixes languages: the Latin-letter row with "Chalu" reads "Maali muddat ka tala ab
// Chalu hai!". The word also stands in mid-sentence in both translations, so it cannot be appended
// at the end.
constexpr ScreenText kPartnershipSettingsTexts[] = {
    // The status row and its dialog ("Active" and "Closed" come from other tables).
    {u"Inactive", u"غیر فعال", u"Ghair Faal"},
    {u"Operating and actively distributing profits.", u"کاروبار جاری ہے اور منافع باقاعدگی سے تقسیم ہو رہا ہے۔",
     u"Karobar jari hai aur munafa baqaidgi se taqseem ho raha hai."},
    {u"Temporarily paused operations.", u"کاروبار عارضی طور پر رکا ہوا ہے۔", u"Karobar aarzi tor par ruka hua hai."},
    {u"Partnership dissolved & finalized.", u"شراکت ختم اور حتمی ہو چکی ہے۔", u"Shirakat khatam aur hatmi ho chuki hai."},
    {u"Set Partnership Status", u"شراکت کی حیثیت مقرر کریں", u"Shirakat ki haisiyat muqarrar karein"},
    {u"Partnership Status", u"شراکت کی حیثیت", u"Shirakat ki haisiyat"},
    {u"Currently %1", u"اس وقت %1", u"Is waqt %1"},
    {u"Change Status", u"حیثیت بدلیں", u"Haisiyat badlein"},
    {u"Partnership status set to %1!", u"شراکت کی حیثیت %1 کر دی گئی!", u"Shirakat ki haisiyat %1 kar di gayi!"},
    {u"Partnership status updated to %1!", u"شراکت کی حیثیت بدل کر %1 کر دی گئی!", u"Shirakat ki haisiyat badal kar %1 kar di gayi!"},
    // The currency row and its picker.
    {u"Default Currency", u"بنیادی کرنسی", u"Bunyadi currency"},
    {u"Select Partnership Currency", u"شراکت کی کرنسی منتخب کریں", u"Shirakat ki currency muntakhib karein"},
    {u"Search currency (e.g. PKR, USD, AED, SAR, Euro)...", u"کرنسی تلاش کریں (مثلاً PKR، USD، AED، SAR، Euro)...",
     u"Currency talash karein (maslan PKR, USD, AED, SAR, Euro)..."},
    {u"No currencies found", u"کوئی کرنسی نہیں ملی", u"Koi currency nahin mili"},
    {u"Close the currency list", u"کرنسی کی فہرست بند کریں", u"Currency ki fehrist band karein"},
    {u"Partnership currency changed to %1!", u"شراکت کی کرنسی بدل کر %1 کر دی گئی!", u"Shirakat ki currency badal kar %1 kar di gayi!"},
    // The period lock.
    {u"Financial Period Locking", u"مالی مدت کا تالا", u"Maali muddat ka tala"},
    {u"Prevent modifications to posted distributions.", u"تقسیم شدہ منافع میں تبدیلی روکیں۔", u"Taqseem shuda munafe mein tabdeeli rokein."},
    {u"Enabled", u"چالو", u"Chalu"},
    {u"Disabled", u"بند", u"Band"},
    {u"Financial Period Locking is now %1!", u"مالی مدت کا تالا اب %1 ہے!", u"Maali muddat ka tala ab %1 hai!"},
    {u"Financial Period Locking is %1 only until the workspace closes: it could not be saved on this PC.",
     u"مالی مدت کا تالا صرف ورک اسپیس بند ہونے تک %1 ہے: یہ اس کمپیوٹر پر محفوظ نہیں ہو سکا۔",
     u"Maali muddat ka tala sirf workspace band hone tak %1 hai: yeh is PC par mehfooz nahin ho saka."},
    // The loss management tab.
    {u"Partnership Loss Absorption Policy", u"شراکت میں نقصان برداشت کرنے کی پالیسی", u"Shirakat mein nuqsan bardasht karne ki policy"},
    {u"Active Loss Sharing Method: %1", u"نقصان بانٹنے کا موجودہ طریقہ: %1", u"Nuqsan baantne ka maujooda tareeqa: %1"},
    {u"When business net profit is negative (Loss), the deficit is absorbed by the partners capital ledger in accordance with the "
     u"registered loss sharing ratio or carried forward into future profitable periods.",
     u"جب کاروبار کا خالص منافع منفی ہو (نقصان)، تو یہ خسارہ شراکت داروں کے سرمائے کے کھاتے سے درج شدہ نقصان کے تناسب کے مطابق پورا کیا جاتا ہے یا آئندہ منافع والی مدتوں میں آگے لے جایا جاتا ہے۔",
     u"Jab karobar ka khalis munafa manfi ho (nuqsan), to yeh khasara shirakat daaron ke sarmaye ke khate se darj shuda nuqsan ke tanasub ke "
     u"mutabiq poora kiya jata hai ya aainda munafe wali muddaton mein aage le jaya jata hai."},
    {u"Simulate Loss Allocation", u"نقصان کی تقسیم کا اندازہ لگائیں", u"Nuqsan ki taqseem ka andaza lagayein"},
    {u"No active loss deficit found in current period. Business is profitable!", u"موجودہ مدت میں کوئی نقصان نہیں ملا۔ کاروبار منافع میں ہے!",
     u"Maujooda muddat mein koi nuqsan nahin mila. Karobar munafe mein hai!"},
    {u"How this loss falls to the partners:", u"یہ نقصان شراکت داروں میں یوں بٹتا ہے:", u"Yeh nuqsan shirakat daaron mein yun bat-ta hai:"},
};
} // namespace

// Locking has two result texts because the switch can take effect without being stored: the second
// says that the state lasts only until the workspace closes. Showing the plain one after a failed
// save would tell the user that the lock is kept when it is not. The loss policy text names two
// outcomes, absorbing the loss from partners' capital or carrying it forward, and has to be
// reworded in all three languages if that policy changes.
std::span<const ScreenText> partnershipSettingsTexts()
{
    // The rows are fixed when the program is built, so a change of status, currency or lock does
    // not alter what is returned. Only the values that callers put into the markers vary. The
    // currency codes in the search hint are likewise fixed examples, not a list of what can be
    // chosen.
    return kPartnershipSettingsTexts;
}

} // namespace tv::l10n
