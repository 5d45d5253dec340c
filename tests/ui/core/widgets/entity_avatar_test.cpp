/*
 * Checks what an EntityAvatar shows in its first paint and what a lookup that ends later may
 * change. Pictures are PNGs of one solid colour, so the pixel at the centre tells which source
 * won: red for one passed in directly, blue for the one kept under the entity's key. The media
 * service is a single shared instance that outlives each avatar, so the tests clear its memory
 * caches where an earlier entry would change the result, and only then seed it again.
 */
#include "core/services/entity_media_service.h"
#include "core/widgets/entity_avatar.h"
#include "kit_test.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

namespace tv {
namespace {

// PNG is lossless, so the decoded pixels keep exactly this colour and the tests can compare with
// equality instead of a tolerance.
QByteArray png(const QColor& color)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString dataUri(const QColor& color)
{
    return media_paths::dataUri(QStringLiteral("image/png"), png(color));
}

// grab() paints the widget even when it was never shown, so this reads the state of the moment
// without running the event loop first.
QColor centre(EntityAvatar& avatar)
{
    return avatar.grab().toImage().pixelColor(avatar.width() / 2, avatar.height() / 2);
}

class EntityAvatarTest : public test::KitTest {
protected:
    EntityMediaService& media() { return EntityMediaService::instance(); }

    // Sara's picture is in memory under her key, but the mirror says her address is now another one.
    void cacheSaraUnderAnOlderAddress()
    {
        test::run(media().resolveBytes(dataUri(Qt::blue), "customers:42"));
        // old.png differs from the new.png the tests later ask for; that mismatch is what makes an
        // avatar show its letter and start a lookup instead of taking the blue picture at once.
        test::run(media().mirrorMediaUrl("biz1", "customers:42", QStringLiteral("https://cdn.example/old.png")));
    }
};

TEST_F(EntityAvatarTest, FirstPaintShowsWhatMemoryHoldsOrTheFallback)
{
    // An empty letter means that no letter is shown, either because there is a picture or because
    // the icon takes its place. A colour is given just for the rows that expect a picture.
    struct Row {
        const char* what;
        EntityAvatar::Params params;
        bool entityElsewhere;
        bool picture;
        QString letter;
        bool resolving;
        std::optional<QColor> colour = {};
    };
    // Blank counts as absent: an address of three spaces starts no lookup, and "  ali" gives A.
    // The last two rows use the same cached picture under the same key; only the new address turns
    // an immediate blue picture into the letter S with a lookup running.
    const Row rows[] = {
        {"data URI in memory", {.photoUrl = dataUri(Qt::red), .name = "Ali"}, false, true, "", false, Qt::red},
        {"bytes before an unknown address", {.photoUrl = "https://cdn.example/x.png", .bytes = png(Qt::red)}, false, true, "", false, Qt::red},
        {"nothing to look up: the initial", {.photoUrl = "   ", .name = "  ali"}, false, false, "A", false},
        {"nothing to look up, no name: the icon", {.name = "   "}, false, false, "", false},
        {"undecodable bytes: the initial", {.bytes = "not a picture", .name = "khalid"}, false, false, "K", false},
        {"the entity's picture of another address", {.photoUrl = "https://cdn.example/new.png", .entityKeyName = "customers:42", .name = "Sara"},
         true, false, "S", true},
        {"the entity's picture with no address given", {.entityKeyName = "customers:42", .name = "Sara"}, true, true, "", false, Qt::blue},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Without this, a picture resolved for one row could still be in memory for the next and
        // hide a wrong fallback.
        media().clearAllMemoryCaches();
        if (row.entityElsewhere)
            cacheSaraUnderAnOlderAddress();
        EntityAvatar avatar(row.params);
        EXPECT_EQ(avatar.showsPicture(), row.picture);
        EXPECT_EQ(avatar.fallbackText(), row.letter);
        EXPECT_EQ(avatar.isResolving(), row.resolving);
        if (row.colour) {
            EXPECT_EQ(centre(avatar), *row.colour) << "the picture is in the very first paint";
        }
    }
}

TEST_F(EntityAvatarTest, TheLetterIsTheFirstLetterOfAnyScript)
{
    struct Row {
        const char* what;
        QString name;
        QString letter;
    };
    // The right-to-left mark and the bracket are passed over because they are not letters. The
    // accented case is e followed by a combining accent, two code units that must stay together
    // when the letter is raised to a capital.
    const Row rows[] = {
        {"urdu", QStringLiteral("احمد خان"), QStringLiteral("ا")},
        {"urdu typed after a right-to-left mark", QStringLiteral("\u200Fاحمد خان"), QStringLiteral("ا")},
        {"punctuation in front", QStringLiteral("(Ali)"), QStringLiteral("A")},
        {"a letter with its accent", QStringLiteral("e\u0301lan"), QStringLiteral("E\u0301")},
        {"no letter: the icon", QStringLiteral("!!"), QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EntityAvatar avatar({.name = row.name});
        EXPECT_EQ(avatar.fallbackText(), row.letter);
    }
}

TEST_F(EntityAvatarTest, LaterLookupFillsInUnlessANewerOneReplacedIt)
{
    cacheSaraUnderAnOlderAddress();
    EntityAvatar::Params sara{.photoUrl = "https://cdn.example/new.png", .entityKeyName = "customers:42", .name = "Sara"};

    EntityAvatar waiting(sara);
    ASSERT_TRUE(waiting.isResolving());
    ASSERT_TRUE(test::waitUntil([&] { return !waiting.isResolving(); }));
    EXPECT_EQ(centre(waiting), QColor(Qt::blue)) << "the slower lookup found the entity's picture";

    // That lookup remembered the picture under the new address too; start again without it.
    media().clearAllMemoryCaches();
    cacheSaraUnderAnOlderAddress();
    EntityAvatar replaced(sara);
    ASSERT_TRUE(replaced.isResolving());
    // The red picture is in place when the call returns, while the first lookup may still be
    // pending. Blue after settle() would mean that its late answer was accepted.
    replaced.setPhotoUrl(dataUri(Qt::red));
    EXPECT_FALSE(replaced.isResolving());
    test::settle();
    EXPECT_EQ(centre(replaced), QColor(Qt::red)) << "the older lookup's answer is dropped";

    // The widget may be gone before its lookup runs.
    auto* gone = new EntityAvatar(sara);
    // Nothing is compared afterwards: the test passes if the event loop can run on without the
    // pending lookup touching the deleted avatar.
    delete gone;
    test::settle();
}

TEST_F(EntityAvatarTest, SquareAndCircleShareTheSideButNotTheCorners)
{
    // Measured from the pixel's middle at 4.5: the 12 px corner has its centre at (12,12), about
    // 10.6 away, so the pixel is filled. The circle's centre is (20,20), about 21.9 away and
    // beyond the radius of 20, so it is not.
    for (const bool square : {true, false}) {
        SCOPED_TRACE(square ? "square" : "circle");
        EntityAvatar avatar({.radius = 20, .backgroundColor = QColor(Qt::red), .isSquare = square, .cornerRadius = 12});
        EXPECT_EQ(avatar.size(), QSize(40, 40));
        // (4,4) lies inside a 12 px corner but outside a 20 px circle.
        EXPECT_EQ(avatar.grab().toImage().pixelColor(4, 4) == QColor(Qt::red), square);
    }
}

} // namespace
} // namespace tv
