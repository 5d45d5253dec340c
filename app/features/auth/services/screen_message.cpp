/*
 * Recognises store messages by their text and swaps in a translated wording. The tests run from
 * fixed openings through one pattern to a table of whole sentences, and the first hit wins. The
 * store's wordings act as keys here: if one changes there, its message passes through unreworded.
 */
#include "screen_message.h"

#include "l10n/translate.h"

#include <QtCore/QRegularExpression>

namespace tv {

QString inScreenLanguage(const QString& storeMessage)
{
    const QString text = storeMessage.trimmed();
    // Matched by their fixed openings: the store adds no detail to these two.
    if (text.startsWith(QLatin1String("Server Connection Error:")))
        return translate(QStringLiteral("Server connection error: the network could not be reached. Check the internet and try again."));
    if (text.startsWith(QLatin1String("Login Error:")))
        return translate(QStringLiteral("Login error: could not sign in. Please try again."));
    // Only the opening is anchored, so whatever follows the full stop is ignored. The parentheses
    // capture the number: "(300-1234567)" puts 300-1234567 into the new sentence.
    static const QRegularExpression notRegistered(QStringLiteral("^Yeh mobile number \\((.*)\\) register nahi hai\\."));
    if (const auto m = notRegistered.match(text); m.hasMatch())
        return translate(QStringLiteral("This mobile number (%1) is not registered. Please sign up first with Register Now.")).arg(m.captured(1));
    struct Wording {
        const char* store;
        const char* english;
    };
    // Compared as whole sentences, unlike the openings above, so one extra character is enough to
    // miss.
    static const Wording biometric[] = {
        {"Koi fingerprint register nahi hai. Phone Settings > Security mein add karein.",
         "No fingerprint is enrolled. Add one in the system's security settings."},
        {"Biometrics lock ho gaya. Thodi der baad dobara try karein.", "Biometrics are locked. Please try again in a while."},
        {"Biometric is waqt available nahi. Phone unlock karke try karein.", "Biometrics are not available right now. Unlock the device and try again."},
        {"Fingerprint kaam nahi kiya. PIN use karein.", "The fingerprint did not work. Please use your PIN."},
        {"Is device mein biometric hardware nahi hai.", "This device has no biometric hardware."},
    };
    for (const Wording& w : biometric)
        if (text == QLatin1String(w.store))
            return translate(QString::fromUtf8(w.english));
    // Gives back the argument itself, not the trimmed copy that was used for matching.
    return storeMessage;
}

} // namespace tv
