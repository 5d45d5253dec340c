// The notification centre: its bar, its cards, the clear-all dialog, its messages and the
// relative times of its cards.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Supplies the wording of the notification centre, including its empty state, its clear-all
// question and the short ages shown on its cards. Rows run English, Urdu script, Roman Urdu, one
// column to a line, and notificationCentreTexts() returns them as a read-only list.
constexpr ScreenText kNotificationCentreTexts[] = {
    {u"%1 new",
     u"%1 نئی",
     u"%1 nayi"},
    {u"Mark all as read",
     u"سب کو پڑھا ہوا کریں",
     u"Sab ko parha hua karein"},
    {u"Mark as read",
     u"پڑھا ہوا کریں",
     u"Parha hua karein"},
    {u"Delete notification",
     u"اطلاع حذف کریں",
     u"Ittila delete karein"},
    {u"All notifications marked as read",
     u"تمام اطلاعات پڑھی ہوئی کر دی گئیں",
     u"Tamam ittilaat parhi hui kar di gayin"},
    {u"Clear All Notifications?",
     u"تمام اطلاعات صاف کریں؟",
     u"Tamam ittilaat saaf karein?"},
    {u"Are you sure you want to delete all notifications? This cannot be undone.",
     u"کیا آپ واقعی تمام اطلاعات حذف کرنا چاہتے ہیں؟ یہ واپس نہیں ہو سکے گا۔",
     u"Kya aap waqai tamam ittilaat delete karna chahte hain? Yeh wapas nahi ho sakega."},
    {u"Clear All",
     u"سب صاف کریں",
     u"Sab Saaf Karein"},
    {u"No Notifications Yet",
     u"ابھی کوئی اطلاع نہیں",
     u"Abhi koi ittila nahi"},
    {u"You are all caught up! Real-time alerts and admin announcements will appear here.",
     u"آپ سب کچھ دیکھ چکے ہیں! فوری اطلاعات اور انتظامیہ کے اعلانات یہاں نظر آئیں گے۔",
     u"Aap sab kuch dekh chuke hain! Fori alerts aur admin ke elanaat yahan nazar aayenge."},
    {u"Just now",
     u"ابھی ابھی",
     u"Abhi abhi"},
    {u"%1m ago",
     u"%1 منٹ پہلے",
     u"%1 minute pehle"},
    {u"Yesterday, %1",
     u"کل، %1",
     u"Kal, %1"},
};
} // namespace

// The age texts take a ready value: %1 = 5 turns "%1m ago" into "5m ago", and the Urdu columns
// write the minute out as a word.
std::span<const ScreenText> notificationCentreTexts()
{
    // "Just now" also has a row in the banner's table with the same translations, so a new wording
    // belongs in both.
    return kNotificationCentreTexts;
}

} // namespace tv::l10n
