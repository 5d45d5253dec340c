// The reports hub: the few texts of the hub that follow the language (its documents, tiles and
// tabs stay English), and what its reads say when they fail.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kReportsHubTexts[] = {
    {u"Period Overview", u"مدت کا جائزہ", u"Muddat ka Jaiza"},
    {u"Specific Book Reports", u"مخصوص کھاتہ رپورٹس", u"Makhsoos Khata Reports"},
    {u"Tap any report to Print or Save PDF", u"پرنٹ یا PDF محفوظ کرنے کے لیے کسی بھی رپورٹ کو دبائیں",
     u"Print ya PDF mehfooz karne ke liye kisi bhi report ko dabayein"},
    {u"Transactions List", u"لین دین کی فہرست", u"Len Den ki Fehrist"},
    {u"entries", u"اندراجات", u"indiraajaat"},
    {u"No transactions recorded in this period.", u"اس مدت میں کوئی لین دین درج نہیں ہوا۔", u"Is muddat mein koi len den darj nahi hua."},
    {u"The period's entries could not be read.", u"اس مدت کے اندراجات پڑھے نہیں جا سکے۔", u"Is muddat ke indiraajaat parhe nahi ja sake."},
    {u"The CSV could not be shared:", u"CSV شیئر نہیں ہو سکی:", u"CSV share nahi ho saki:"},
    {u"The entries of the range could not be read.", u"چنی گئی تاریخوں کے اندراجات پڑھے نہیں جا سکے۔", u"Chuni gayi tareekhon ke indiraajaat parhe nahi ja sake."},
};
} // namespace

std::span<const ScreenText> reportsHubTexts()
{
    return kReportsHubTexts;
}

} // namespace tv::l10n
