#include "prepared_image_cache.h"

namespace tv {

std::optional<std::optional<QImage>> PreparedImageCache::takeHit(const Key& key)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].key == key) {
            m_entries.move(i, 0);
            return m_entries.first().image;
        }
    return std::nullopt;
}

std::optional<QImage> PreparedImageCache::get(const Key& key)
{
    return get(key, [&]() -> std::optional<QImage> { return m_recipe ? m_recipe(key.source) : std::nullopt; });
}

std::optional<QImage> PreparedImageCache::get(const Key& key, const Make& make)
{
    {
        QMutexLocker lock(&m_mutex);
        if (auto hit = takeHit(key))
            return *hit;
    }
    // Made outside the lock, so another thread's hit never waits for a decode. When two threads
    // miss at once, the image stored first is the one both hand on.
    std::optional<QImage> image = make();
    QMutexLocker lock(&m_mutex);
    if (auto raced = takeHit(key))
        return *raced;
    m_entries.prepend(Entry{key, image});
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
