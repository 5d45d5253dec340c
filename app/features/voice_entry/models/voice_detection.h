#pragma once
// What the voice entry takes as heard and understood. Recognition is simulated: listening hears
// one fixed Urdu sentence and understanding always yields the same credit entry for "Sajid".
#include "core/utils/money.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct VoiceDetection {
    QString customer;
    Money amount{};
    QString type; // "credit"

    // The label of the entry's type on the result card ("Credit (ادھار)").
    QString typeLabel() const;
    bool operator==(const VoiceDetection&) const = default;
};

// A customer as the voice entry matches it: its id and name.
struct VoiceCustomer {
    QString id;
    QString name;
};

class SimulatedRecognition {
public:
    static const QString kSampleTranscript;
    static constexpr int kProcessingMs = 2000;
    static VoiceDetection detectedResult();
};

// The customer an entry for the detected name goes to: the first whose name holds the detected
// text in any letter case; none when no name does. Another customer is never guessed: the entry
// would land in the wrong account.
std::optional<VoiceCustomer> chooseCustomer(const QList<VoiceCustomer>& customers, const QString& detected);

// The notes of a booked entry: "Voice Entry: " and the transcript in straight double quotes.
QString voiceEntryNotes(const QString& transcript);

} // namespace tv
