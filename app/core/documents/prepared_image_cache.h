#pragma once
// Pictures a document prints on every copy (the shop's logo on each receipt), kept as prepared
// images by the bytes they came from, so each is decoded and made printable once, not per copy.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtGui/QImage>

#include <functional>
#include <optional>

namespace tv {

// A few images made from bytes by one recipe, the least recently used dropped first. Safe on any
// thread: documents are laid out on the GUI thread and on the report worker alike. A hit hands
// back the very image prepared before (same cacheKey), so copies share its pixels.
class PreparedImageCache {
public:
    // How bytes become the image; nothing for bytes it cannot use.
    using Recipe = std::function<std::optional<QImage>(const QByteArray&)>;

    PreparedImageCache(int capacity, Recipe recipe) : m_capacity(capacity), m_recipe(std::move(recipe)) {}

    // The image made from the bytes, made now on a miss. Unusable bytes are remembered as such,
    // so a broken logo is not decoded again on every copy either.
    std::optional<QImage> get(const QByteArray& bytes);
    void clear();

private:
    struct Entry {
        QByteArray bytes;
        std::optional<QImage> image;
    };

    const int m_capacity;
    const Recipe m_recipe;
    QMutex m_mutex;
    QList<Entry> m_entries; // most recently used first
};

} // namespace tv
