#pragma once
// A FaultyProxy on a thread of its own, for a counter that runs as a separate program: the test's
// thread blocks while it waits for that program's answers, and the relay must go on carrying the
// program's traffic meanwhile.
#include "faulty_proxy.h"

#include <QtCore/QObject>
#include <QtCore/QThread>

#include <memory>

namespace tv::test {

class RelayOnThread {
public:
    explicit RelayOnThread(const QString& backendUrl)
    {
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        onThread([&] { m_proxy = std::make_unique<FaultyProxy>(backendUrl, 1); });
        onThread([&] { m_url = m_proxy->url(); });
    }
    ~RelayOnThread()
    {
        onThread([&] { m_proxy.reset(); });
        m_thread.quit();
        m_thread.wait();
    }

    QString url() const { return m_url; }
    // Down: the server cannot be reached through the relay (see FaultyProxy::setDown).
    void setDown(bool down)
    {
        onThread([&] { m_proxy->setDown(down); });
    }

private:
    template <typename F>
    void onThread(F work)
    {
        QMetaObject::invokeMethod(&m_anchor, work, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_anchor;
    std::unique_ptr<FaultyProxy> m_proxy;
    QString m_url;
};

} // namespace tv::test
