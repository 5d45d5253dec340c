/*
 * Checks a small cache that turns image bytes into a prepared image through a recipe it is given.
 * A counting recipe shows when the cache did the work again and when it answered from memory,
 * including under two threads.
 */
#include "core/documents/prepared_image_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tv {
namespace {

// A recipe that counts its calls and refuses the bytes "broken"; images are 1 px per byte.
struct CountingRecipe {
    // Atomic because two threads may run the recipe at once.
    std::atomic<int> calls{0};
    PreparedImageCache::Recipe recipe()
    {
        // The lambda keeps a pointer to this object, so the counter must be declared before the
        // cache and outlive it.
        return [this](const QByteArray& bytes) -> std::optional<QImage> {
            ++calls;
            if (bytes == "broken")
                return std::nullopt;
            QImage image(int(bytes.size()), 1, QImage::Format_Grayscale8);
            image.fill(0);
            return image;
        };
    }
};

TEST(PreparedImageCacheTest, EachImageIsMadeOnceWhileItStaysAmongTheRecentOnes)
{
    CountingRecipe made;
    PreparedImageCache cache(2, made.recipe());
    struct Step {
        const char* bytes;
        int callsAfter;
    };
    // "logo-a" is used again before "logo-c" arrives, so "logo-b" is the one dropped.
    const Step steps[] = {{"logo-a", 1}, {"logo-a", 1}, {"logo-b", 2}, {"logo-a", 2},
                          {"logo-c", 3}, {"logo-a", 3}, {"logo-b", 4}, {"broken", 5}, {"broken", 5}};
    // The cache has room for two: "logo-c" pushes out "logo-b", whose return costs call 4. The
    // second "broken" adds no call, so a refusal is remembered too.
    for (const Step& s : steps) {
        const std::optional<QImage> image = cache.get(s.bytes);
        EXPECT_EQ(made.calls, s.callsAfter) << s.bytes;
        EXPECT_EQ(image.has_value(), QByteArray(s.bytes) != "broken") << s.bytes;
    }
}

TEST(PreparedImageCacheTest, AHitIsTheSameImageAndClearingForgetsIt)
{
    CountingRecipe made;
    PreparedImageCache cache(4, made.recipe());
    // Copies of a QImage share their cacheKey until one is changed, so equal keys mean the same
    // prepared image.
    const qint64 first = cache.get("logo")->cacheKey();
    EXPECT_EQ(cache.get(QByteArray("lo") + "go")->cacheKey(), first) << "equal bytes, not the same array, are a hit";
    cache.clear();
    EXPECT_NE(cache.get("logo")->cacheKey(), first);
    EXPECT_EQ(made.calls, 2);
}

TEST(PreparedImageCacheTest, ThreadsMissingTogetherHandOnOneImage)
{
    CountingRecipe made;
    PreparedImageCache cache(4, made.recipe());
    qint64 keys[2] = {};
    std::thread gui([&] { keys[0] = cache.get("logo")->cacheKey(); });
    std::thread worker([&] { keys[1] = cache.get("logo")->cacheKey(); });
    gui.join();
    worker.join();
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_EQ(cache.get("logo")->cacheKey(), keys[0]);
    // Both threads may miss and run the recipe, but they must end up with one result.
    EXPECT_LE(made.calls, 2);
}

} // namespace
} // namespace tv
