#include "prepared_image_cache.h"

namespace tv {

std::optional<QImage> PreparedImageCache::get(const QByteArray& bytes)
{
    // Moves a hit to the front; only called with the lock held.
    auto takeHit = [&]() -> std::optional<std::optional<QImage>> {
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].bytes == bytes) {
                m_entries.move(i, 0);
                return m_entries.first().image;
            }
        return std::nullopt;
    };
    {
        QMutexLocker lock(&m_mutex);
        if (auto hit = takeHit())
            return *hit;
    }
    // Made outside the lock, so another thread's hit never waits for a decode. When two threads
    // miss at once, the image stored first is the one both hand on.
    std::optional<QImage> image = m_recipe(bytes);
    QMutexLocker lock(&m_mutex);
    if (auto raced = takeHit())
        return *raced;
    m_entries.prepend(Entry{bytes, image});
    while (m_entries.size() > m_capacity)
        m_entries.removeLast();
    return image;
}

void PreparedImageCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

} // namespace tv
