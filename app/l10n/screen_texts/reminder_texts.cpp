// The reminders list, its cards, its create sheet and what it says when a reminder cannot be sent.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Upper case is part of the key: "SENT" and "BOTH" are other keys than "Sent" and "Both". The two
// channel errors keep "%1" in every form, so the detail is not lost when the language changes.
// "WhatsApp" and "SMS" read the same in Roman Urdu but still have a row, which brings their Urdu
// script form.
constexpr ScreenText kReminderTexts[] = {
    {u"New Reminder", u"نئی یاد دہانی", u"Nayi Yaad Dehani"},
    {u"Showing cached reminders", u"محفوظ شدہ یاد دہانیاں دکھائی جا رہی ہیں", u"Mehfooz shuda yaad dehaniyan dikhai ja rahi hain"},
    {u"No Reminders", u"کوئی یاد دہانی نہیں", u"Koi Yaad Dehani Nahi"},
    {u"Tap + to add a payment reminder", u"ادائیگی کی یاد دہانی شامل کرنے کے لیے + دبائیں", u"Adaigi ki yaad dehani shamil karne ke liye + dabayen"},
    {u"SENT", u"بھیج دی گئی", u"BHEJ DI GAYI"},
    {u"WhatsApp", u"واٹس ایپ", u"WhatsApp"},
    {u"SMS", u"ایس ایم ایس", u"SMS"},
    {u"BOTH", u"دونوں", u"DONO"},
    {u"Add Reminder", u"یاد دہانی شامل کریں", u"Yaad Dehani Shamil Karein"},
    {u"Amount (optional)", u"رقم (اختیاری)", u"Raqam (ikhtiyari)"},
    {u"Message", u"پیغام", u"Paigham"},
    {u"Save Reminder", u"یاد دہانی محفوظ کریں", u"Yaad Dehani Mehfooz Karein"},
    {u"This reminder has no phone number.", u"اس یاد دہانی کے لیے فون نمبر موجود نہیں ہے۔",
     u"Is reminder ke liye phone number majood nahi hai."},
    {u"WhatsApp could not be opened. Please check the WhatsApp application.", u"واٹس ایپ نہیں کھل سکا۔ واٹس ایپ ایپلیکیشن کی تصدیق کریں۔",
     u"WhatsApp open nahi ho saka. WhatsApp application ki tasdeek karein."},
    {u"The messaging app could not be opened.", u"میسجنگ ایپ نہیں کھل سکی۔", u"Messaging app open nahi ho saki."},
    {u"WhatsApp Error: %1", u"واٹس ایپ میں خرابی: %1", u"WhatsApp Error: %1"},
    {u"SMS Error: %1", u"ایس ایم ایس میں خرابی: %1", u"SMS Error: %1"},
    {u"The reminder could not be saved on this PC. Please try again.", u"یاد دہانی اس پی سی پر محفوظ نہیں ہو سکی۔ دوبارہ کوشش کریں۔",
     u"Yaad dehani is PC par mehfooz nahi ho saki. Dobara koshish karein."},
    {u"This reminder no longer exists.", u"یہ یاد دہانی اب موجود نہیں۔", u"Yeh yaad dehani ab maujood nahi."},
    {u"The amount cannot be negative.", u"رقم منفی نہیں ہو سکتی۔", u"Raqam manfi nahi ho sakti."},
};
} // namespace

// Passes out the reminder rows without copying them. The elements are const, so a caller can read
// a translation but not replace one at run time.
std::span<const ScreenText> reminderTexts()
{
    // The length comes from the array itself, so rows can be added or removed above with no other
    // change in this file.
    return kReminderTexts;
}

} // namespace tv::l10n
