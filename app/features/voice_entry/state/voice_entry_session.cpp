#include "voice_entry_session.h"

#include "core/utils/clock.h"

namespace tv {

void VoiceEntrySession::toggleListening()
{
    m_listening = !m_listening;
    if (!m_listening && !m_transcript.isEmpty()) {
        processVoice();
        return;
    }
    m_transcript = SimulatedRecognition::kSampleTranscript;
    emit changed();
}

void VoiceEntrySession::processVoice()
{
    m_processing = true;
    emit changed();
    Clock::instance().schedule(std::chrono::milliseconds(SimulatedRecognition::kProcessingMs), this, [this] {
        m_processing = false;
        m_detected = SimulatedRecognition::detectedResult();
        emit changed();
    });
}

} // namespace tv

#include "moc_voice_entry_session.cpp"
