/*
 * Passes each key through countKey before its own effect, so a pause drops old text before a
 * character joins it or Enter reads it.
 */
#include "wedge_scan_buffer.h"

namespace tv {

void WedgeScanBuffer::countKey(const QDateTime& at)
{
    if (m_lastKey.isValid() && m_lastKey.msecsTo(at) > kGapMs)
        m_text.clear();
    m_lastKey = at;
}

void WedgeScanBuffer::addCharacter(const QString& text, const QDateTime& at)
{
    countKey(at);
    m_text += text;
    m_lastCharacter = at;
}

void WedgeScanBuffer::addOtherKey(const QDateTime& at)
{
    countKey(at);
}

// The end limit matters when other keys fill the wait: a character at 0 ms, Shift at 180 and Enter
// at 360 leave no gap above 200, yet 360 exceeds 350, so the run is dropped.
std::optional<QString> WedgeScanBuffer::finish(const QDateTime& at)
{
    countKey(at);
    const QString code = m_text.trimmed();
    const bool inTime = !m_text.isEmpty() && m_lastCharacter.msecsTo(at) <= kEndMs;
    m_text.clear();
    if (!inTime || code.size() <= 1)
        return std::nullopt;
    return code;
}

} // namespace tv
