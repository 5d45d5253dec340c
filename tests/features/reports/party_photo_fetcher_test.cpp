// Party pictures for reports: each lookup bounded in time, found pictures kept, misses not asked
// again for a while, at most sixty looked up, and no lookup failure ever reaching the report.
#include "core/utils/async.h"
#include "features/reports/services/party_photo_fetcher.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QBuffer>
#include <QtCore/QTimer>
#include <QtGui/QImage>

#include <stdexcept>

namespace tv {
namespace {

QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What the resolver does for a party id: "slow" never answers, "throws" fails, "junk" answers
// bytes that are no picture, "none" has nothing; any other id has a picture.
class PartyPhotoFetcherTest : public test::AppTest {
protected:
    test::FakeClock clock;
    QStringList asked;
    QTimer never; // a signal that never comes: the slow lookup waits on it

    PartyPhotoFetcher fetcher{[this](QString source, QString key) -> QCoro::Task<std::optional<QByteArray>> {
        asked.append(key);
        if (key.endsWith(QLatin1String("slow")))
            co_await qCoro(&never, &QTimer::timeout);
        if (key.endsWith(QLatin1String("throws")))
            throw std::runtime_error("storage offline");
        if (key.endsWith(QLatin1String("junk")))
            co_return QByteArray("not a picture");
        if (key.endsWith(QLatin1String("none")))
            co_return std::nullopt;
        Q_UNUSED(source);
        co_return pngBytes();
    }};

    // Runs the fetch, moving the fake clock on while it waits, as the time limits pass.
    QHash<QString, QImage> fetch(const QList<PartyPhotoRequest>& requests, int limit = PartyPhotoFetcher::kMaxPhotos)
    {
        std::optional<QHash<QString, QImage>> out;
        startDetached([](PartyPhotoFetcher& f, QList<PartyPhotoRequest> r, int limit, std::optional<QHash<QString, QImage>>* out) -> QCoro::Task<> {
            QCoro::Task<QHash<QString, QImage>> task = f.fetch(std::move(r), limit);
            *out = co_await std::move(task);
        }(fetcher, requests, limit, &out));
        for (int i = 0; i < 200 && !out; ++i) {
            test::settle();
            clock.advance(std::chrono::milliseconds(500));
        }
        test::settle();
        return out.value_or(QHash<QString, QImage>());
    }
};

TEST_F(PartyPhotoFetcherTest, MissingSlowOrBrokenPicturesNeverFailAndAreLeftOut)
{
    const QList<PartyPhotoRequest> requests{
        {"Customer", "c-slow", "https://example.invalid/a.jpg"},
        {"Supplier", "s-throws", {}},
        {"Customer", "c-junk", {}},
        {"Bank", "b-none", {}},
        {"Customer", "c-ok", {}},
        {"Customer", "", {}}, // neither address nor id: nothing to ask
    };
    const QDateTime started = clock.now();
    const QHash<QString, QImage> photos = fetch(requests);
    EXPECT_EQ(photos.keys(), QStringList{"Customer:c-ok"});
    EXPECT_EQ(asked.size(), 5);
    EXPECT_TRUE(asked.contains(EntityMediaService::entityKey(MediaKind::supplier, "s-throws"))) << "kind follows the type";
    EXPECT_TRUE(asked.contains(EntityMediaService::entityKey(MediaKind::bank, "b-none")));
    // Only the slow lookup waited, and no longer than its limit.
    EXPECT_LE(started.msecsTo(clock.now()), std::chrono::milliseconds(PartyPhotoFetcher::kPhotoLimit).count() + 1000);
}

TEST_F(PartyPhotoFetcherTest, FoundPicturesAreKeptAndMissesWaitBeforeTheyAreAskedAgain)
{
    const QList<PartyPhotoRequest> requests{{"Customer", "c-ok", {}}, {"Customer", "c-slow", {}}};
    fetch(requests);
    ASSERT_EQ(asked.size(), 2);
    const QHash<QString, QImage> again = fetch(requests);
    EXPECT_EQ(asked.size(), 2) << "the picture is kept and the slow one is not asked again at once";
    EXPECT_TRUE(again.contains("Customer:c-ok"));

    clock.advance(PartyPhotoFetcher::kRetryMissingAfter + std::chrono::seconds(1));
    fetch(requests);
    EXPECT_EQ(asked.size(), 3) << "a miss is asked for again after a while";
    EXPECT_EQ(asked.last(), EntityMediaService::entityKey(MediaKind::customer, "c-slow"));
}

TEST_F(PartyPhotoFetcherTest, AtMostSixtyLookups)
{
    QList<PartyPhotoRequest> requests;
    for (int i = 0; i < 61; ++i)
        requests.append({"Customer", QStringLiteral("c%1").arg(i), {}});
    const QHash<QString, QImage> photos = fetch(requests);
    EXPECT_EQ(asked.size(), 60);
    EXPECT_EQ(photos.size(), 60);
    EXPECT_FALSE(photos.contains("Customer:c60")) << "the 61st party keeps its initial";
}

} // namespace
} // namespace tv
