/*
 * Builds and takes down the world of one test: a temporary folder, fake plugins, then a context on
 * that folder. The event loop is spun by hand here, both to wait for a condition and to let a
 * destroyed context's leftovers finish before the next step.
 */
#include "test_app.h"

#include "core/platform/plugin_registry.h"
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"
#include "features/onboarding/state/onboarding_seen.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

namespace tv::test {

void AppTest::SetUp()
{
    m_home = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_home->isValid());
    qputenv("TALVORO_HOME", m_home->path().toUtf8());
    installFakePlugins();
    notice_log::clear();
    m_context = std::make_unique<AppContext>(m_home->path());
    // Tests start as a device that has seen the introduction; the ones about a first start remove it.
    markOnboardingSeen(m_context->preferences());
}

void AppTest::TearDown()
{
    m_context.reset();
    settle();
    qunsetenv("TALVORO_HOME");
}

void AppTest::restartApp()
{
    // The old context goes first, so two never hold the folder at once.
    m_context.reset();
    settle();
    m_context = std::make_unique<AppContext>(m_home->path());
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limit.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void settle()
{
    // Handling one event may post another, hence several rounds; processEvents alone can leave
    // deferred deletions waiting.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace tv::test
