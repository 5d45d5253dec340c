#pragma once
#include "features/voice_entry/models/voice_detection.h"

#include <QtCore/QObject>

#include <optional>

namespace tv {

// What the voice entry screen shows: whether the microphone listens, what was heard, whether
// it is being understood, and what was understood. The first tap listens (and hears the sample
// sentence at once), the second processes it for two seconds of the application clock.
class VoiceEntrySession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isListening() const { return m_listening; }
    bool isProcessing() const { return m_processing; }
    const QString& transcript() const { return m_transcript; }
    const std::optional<VoiceDetection>& detected() const { return m_detected; }

    void toggleListening();
    // Starts the simulated understanding; its result lands after the processing time unless
    // the session is gone by then.
    void processVoice();

signals:
    void changed();

private:
    bool m_listening = false;
    bool m_processing = false;
    QString m_transcript;
    std::optional<VoiceDetection> m_detected;
};

} // namespace tv
