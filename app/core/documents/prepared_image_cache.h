#pragma once
// Pictures a document prints on every copy (the shop's logo on each receipt), kept as prepared
// images by what they came from, so each is decoded, made printable and fitted to its pixels
// once, not per copy.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>
#include <optional>

namespace tv {

// A few images made by one recipe, the least recently used dropped first. Safe on any thread:
// documents are laid out and painted on the GUI thread and on the report worker alike. A hit
// hands back the very image prepared before (same cacheKey), so copies share its pixels.
class PreparedImageCache {
public:
    // What an image is asked for by: whose picture it is (a business's id; empty for a picture
    // that belongs to no one), what it is made from (its bytes, or another image's identity),
    // and the pixels it is made for (empty: as it comes).
    struct Key {
        QString owner;
        QByteArray source;
        QSize pixels;
        bool operator==(const Key& other) const = default;
    };
    // How bytes become the image; nothing for bytes it cannot use.
    using Recipe = std::function<std::optional<QImage>(const QByteArray&)>;
    // How the image of one key is made, for caches whose pictures are not made from bytes.
    using Make = std::function<std::optional<QImage>()>;

    explicit PreparedImageCache(int capacity, Recipe recipe = {}) : m_capacity(capacity), m_recipe(std::move(recipe)) {}

    // The image made from the bytes, made now on a miss. Unusable bytes are remembered as such,
    // so a broken logo is not decoded again on every copy either.
    std::optional<QImage> get(const QByteArray& bytes) { return get(Key{{}, bytes, {}}); }
    // The same for a picture of an owner at a size. A changed picture (a business's new logo)
    // comes from other bytes, so it is never handed the old one; the old one is kept while it
    // stays among the recent ones, for the copies still printed with it.
    std::optional<QImage> get(const Key& key);
    // The same, made by the given call instead of the recipe.
    std::optional<QImage> get(const Key& key, const Make& make);
    void clear();

private:
    struct Entry {
        Key key;
        std::optional<QImage> image;
    };
    // Moves a hit to the front; only called with the lock held.
    std::optional<std::optional<QImage>> takeHit(const Key& key);

    const int m_capacity;
    const Recipe m_recipe;
    QMutex m_mutex;
    QList<Entry> m_entries; // most recently used first
};

} // namespace tv
