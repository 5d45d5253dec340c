/*
 * Supplies the fixed simulated result and the small rules around it: the type's label, the
 * customer match and the notes.
 */
#include "voice_detection.h"

namespace tv {

const QString SimulatedRecognition::kSampleTranscript = QStringLiteral("ادھار ڈال دو 2500 ساجد کے کھاتے میں");

VoiceDetection SimulatedRecognition::detectedResult()
{
    return {QStringLiteral("Sajid"), Money::fromRupees(2500), QStringLiteral("credit")};
}

QString VoiceDetection::typeLabel() const
{
    if (type == QLatin1String("credit"))
        return QStringLiteral("Credit (ادھار)");
    return type;
}

std::optional<VoiceCustomer> chooseCustomer(const QList<VoiceCustomer>& customers, const QString& detected)
{
    const QString wanted = detected.trimmed().toLower();
    // Every string contains the empty one, so without this check a blank name would match the
    // first customer in the list.
    if (wanted.isEmpty())
        return std::nullopt;
    for (const VoiceCustomer& c : customers)
        if (c.name.toLower().contains(wanted))
            return c;
    return std::nullopt;
}

QString voiceEntryNotes(const QString& transcript)
{
    return QStringLiteral("Voice Entry: \"") + transcript + u'"';
}

} // namespace tv
