#include "realtime_hub.h"

#include "realtime_dispatcher.h"
#include "subscriber_link.h"

#include <QtWebSockets/QWebSocket>

namespace tvb {

RealtimeHub::RealtimeHub(const Jwt& jwt, QObject* parent) : QObject(parent), m_jwt(jwt)
{
    m_thread.setObjectName(QStringLiteral("realtime"));
}

RealtimeHub::~RealtimeHub()
{
    if (m_dispatcher) {
        // Its connections and timers go on the thread they live in.
        QMetaObject::invokeMethod(m_dispatcher, [d = m_dispatcher] { delete d; }, Qt::BlockingQueuedConnection);
        m_dispatcher = nullptr;
    }
    m_thread.quit();
    m_thread.wait();
}

void RealtimeHub::start(const QString& conninfo, int changesRoundMs)
{
    auto dispatcher = std::make_unique<RealtimeDispatcher>(m_jwt);
    dispatcher->open(conninfo, changesRoundMs);
    dispatcher->moveToThread(&m_thread);
    m_dispatcher = dispatcher.release();
    m_thread.start();
    QMetaObject::invokeMethod(m_dispatcher, &RealtimeDispatcher::begin, Qt::QueuedConnection);
}

void RealtimeHub::accept(std::unique_ptr<QWebSocket> socket)
{
    if (!m_dispatcher)
        return;
    // The socket stays on the thread that accepted it; only its frames cross to the hub.
    auto* link = new SubscriberLink(std::move(socket));
    RealtimeDispatcher* d = m_dispatcher;
    // Posted before any of the link's signals, so the hub knows the link when they arrive.
    QMetaObject::invokeMethod(d, [d, link] { d->adopt(link); }, Qt::QueuedConnection);
    connect(link, &SubscriberLink::received, d, [d, link](const QString& text) { d->onText(link, text); }, Qt::QueuedConnection);
    connect(link, &SubscriberLink::gone, d, [d, link] { d->forget(link); }, Qt::QueuedConnection);
}

int RealtimeHub::clientCount() const
{
    return m_dispatcher ? m_dispatcher->subscriberCount() : 0;
}

} // namespace tvb

#include "moc_realtime_hub.cpp"
