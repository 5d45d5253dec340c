/*
 * Keeps the media service's mirror in a hash that a test can read or fill directly, and makes
 * pictures without touching the disk. SetUp puts the fake clock in place, takes the connection
 * down and hands the service two callbacks, which go through loadMirror() and saveMirror() to the
 * same hash. TearDown takes the clock out again before the base fixture ends.
 */
#pragma once
// The per-test world of the picture tests: a fake clock, connectivity off (so every cloud step
// fails and the inline forms are used), and the media service's mirror kept in memory; with the
// small images they store.
#include "core/offline/connectivity_service.h"
#include "core/services/entity_media_service.h"
#include "core/services/preferences.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QtCore/QBuffer>
#include <QtCore/QHash>
#include <QtCore/QJsonValue>
#include <QtGui/QImage>

namespace tv::test {

// The buffer writes straight into the returned bytes; a null image leaves them empty.
inline QByteArray encode(const QImage& image, const char* format = "PNG")
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return out;
}

inline QImage flat(int w, int h, QColor colour = QColor(30, 120, 200))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class MediaTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Clock::setInstance(&clock);
        // Set before initialize() runs, so the connectivity service starts with the fake already
        // offline.
        fakeConnectivity().set(false);
        run(ConnectivityService::instance().initialize());
        media().setMirrorStore({[this](QString biz, QString domain, bool) -> QCoro::Task<std::optional<QJsonValue>> {
                                    return loadMirror(biz, domain);
                                },
                                [this](QString biz, QString domain, QJsonValue value) -> QCoro::Task<> {
                                    return saveMirror(biz, domain, value);
                                }});
    }
    void TearDown() override
    {
        // The clock is a member of this fixture, so the global pointer to it must not outlive the
        // test.
        Clock::setInstance(nullptr);
        AppTest::TearDown();
    }

    // No value means nothing was stored under the key, which differs from a stored JSON null.
    // Business "b1" and domain "x" share the key "b1/x" with saveMirror().
    QCoro::Task<std::optional<QJsonValue>> loadMirror(QString biz, QString domain)
    {
        std::optional<QJsonValue> value;
        if (mirror.contains(biz + "/" + domain))
            value = mirror.value(biz + "/" + domain);
        co_return value;
    }
    QCoro::Task<> saveMirror(QString biz, QString domain, QJsonValue value)
    {
        mirror.insert(biz + "/" + domain, value);
        co_return;
    }

    EntityMediaService& media() { return EntityMediaService::instance(); }
    Preferences& prefs() { return context().preferences(); }

    FakeClock clock;
    QHash<QString, QJsonValue> mirror;
};

} // namespace tv::test
