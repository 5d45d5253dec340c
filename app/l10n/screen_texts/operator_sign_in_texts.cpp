// The operator sign-in's refusals that a shop owner who opens the console's page may meet.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Supplies the refusals of the operator sign-in, one for each separate cause: not signed in, no
// rights, no identity on the device, server not reached. Rows run English, Urdu script, Roman
// Urdu, and operatorSignInTexts() exposes them.
constexpr ScreenText kOperatorSignInTexts[] = {
    {u"Sign in to the app with the operator's account first.", u"پہلے آپریٹر کے اکاؤنٹ سے ایپ میں سائن ان کریں۔",
     u"Pehle operator ke account se app mein sign in karein."},
    {u"This account has no operator rights.", u"اس اکاؤنٹ کو آپریٹر کے اختیارات حاصل نہیں ہیں۔",
     u"Is account ko operator ke ikhtiyarat hasil nahin hain."},
    {u"No operator identity is set up on this device.", u"اس ڈیوائس پر آپریٹر کی شناخت سیٹ نہیں کی گئی۔",
     u"Is device par operator ki shanakht set nahin ki gayi."},
    {u"The server could not be reached to check the operator sign-in.",
     u"آپریٹر سائن ان کی جانچ کے لیے سرور سے رابطہ نہیں ہو سکا۔",
     u"Operator sign in ki jaanch ke liye server se raabta nahin ho saka."},
};
} // namespace

// These sentences contain no marks, so they can be shown without filling in a value.
std::span<const ScreenText> operatorSignInTexts()
{
    // The array is constant-initialized, so this view is usable even while other globals are still
    // being set up.
    return kOperatorSignInTexts;
}

} // namespace tv::l10n
