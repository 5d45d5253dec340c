#include "wedge_scan_buffer.h"

namespace tv {

void WedgeScanBuffer::addCharacter(const QString& text, const QDateTime& at)
{
    if (!m_text.isEmpty() && m_last.msecsTo(at) > kGapMs)
        m_text.clear();
    m_text += text;
    m_last = at;
}

std::optional<QString> WedgeScanBuffer::finish(const QDateTime& at)
{
    const QString code = m_text.trimmed();
    const bool inTime = !m_text.isEmpty() && m_last.msecsTo(at) <= kEndMs;
    m_text.clear();
    if (!inTime || code.size() <= 1)
        return std::nullopt;
    return code;
}

} // namespace tv
