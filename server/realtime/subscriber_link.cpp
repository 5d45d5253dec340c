/*
 * Carries text frames between one WebSocket and the hub. Incoming frames pass two rate budgets in
 * onText and leave as the received signal; outgoing ones are gathered by post in a locked outbox,
 * which a queued flush empties into the socket. post and close only queue the socket work to the
 * link's own thread, and m_closed tells other threads at once that no more is taken. gone reports
 * the end of the connection.
 */
#include "subscriber_link.h"

#include "realtime_limits.h"

#include <QtCore/QTimer>
#include <QtWebSockets/QWebSocket>

#include <cstdio>

namespace tvb {

namespace {
// How long a closed socket may take to answer the close before it is cut.
constexpr int kCloseGraceMs = 5000;
} // namespace

SubscriberLink::SubscriberLink(std::unique_ptr<QWebSocket> socket)
    : m_socket(std::move(socket)), m_frames(realtime::kFrameBurst, realtime::kFramesPerSecond),
      m_bytes(realtime::kByteBurst, realtime::kBytesPerSecond)
{
    m_clock.start();
    QWebSocket* ws = m_socket.get();
    ws->setMaxAllowedIncomingMessageSize(realtime::kMaxMessageBytes);
    ws->setMaxAllowedIncomingFrameSize(realtime::kMaxMessageBytes);
    connect(ws, &QWebSocket::textMessageReceived, this, &SubscriberLink::onText);
    // Not part of the protocol, but it costs the same to receive.
    connect(ws, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray& b) {
        if (!m_closing && !(m_frames.take(1, m_clock.elapsed()) && m_bytes.take(double(b.size()), m_clock.elapsed())))
            overBudget();
    });
    connect(ws, &QWebSocket::bytesWritten, this, [this] { m_buffered = m_socket->bytesToWrite(); });
    connect(ws, &QWebSocket::disconnected, this, [this] {
        m_closed = true;
        emit gone();
    });
    // A socket that dropped before the connections above were made emits no disconnected any more.
    // gone is queued so that the owner has time to connect to it after construction.
    if (ws->state() != QAbstractSocket::ConnectedState)
        QMetaObject::invokeMethod(this, [this] { m_closed = true; emit gone(); }, Qt::QueuedConnection);
}

SubscriberLink::~SubscriberLink()
{
    if (m_socket)
        m_socket.release()->deleteLater(); // it may be inside one of its own signals
}

void SubscriberLink::onText(const QString& text)
{
    if (m_closing)
        return;
    const qint64 now = m_clock.elapsed();
    if (!(m_frames.take(1, now) && m_bytes.take(double(text.size()), now))) {
        overBudget();
        return;
    }
    emit received(text);
}

void SubscriberLink::overBudget()
{
    std::fprintf(stderr, "realtime: closing a socket that sends too many messages\n");
    close(QStringLiteral("too many messages"), false);
}

bool SubscriberLink::post(const QString& text)
{
    if (m_closed)
        return false;
    QMutexLocker lock(&m_mutex);
    // Characters stand in for bytes: this is a bound, not a count.
    if (m_buffered + m_outboxChars + text.size() > realtime::kMaxQueuedBytes)
        return false;
    m_outbox.append(text);
    m_outboxChars += text.size();
    // Posts made before the flush runs share it: three posts queue one flush, which sends three
    // frames.
    if (!m_flushPosted) {
        m_flushPosted = true;
        QMetaObject::invokeMethod(this, &SubscriberLink::flush, Qt::QueuedConnection);
    }
    return true;
}

void SubscriberLink::flush()
{
    QStringList batch;
    {
        QMutexLocker lock(&m_mutex);
        batch.swap(m_outbox);
        // Moved under the lock, so a post during the sending below still counts this batch towards
        // the limit.
        m_buffered += m_outboxChars; // counted until the socket says what it holds
        m_outboxChars = 0;
        m_flushPosted = false;
    }
    if (m_closing)
        return;
    for (const QString& t : std::as_const(batch))
        m_socket->sendTextMessage(t);
    m_buffered = m_socket->bytesToWrite();
}

void SubscriberLink::close(const QString& why, bool cut)
{
    m_closed = true;
    QMetaObject::invokeMethod(this, [this, why, cut] {
        // A second polite close is ignored, but a cut still goes through after one.
        if (m_closing && !cut)
            return;
        m_closing = true;
        if (cut) {
            m_socket->abort();
            return;
        }
        m_socket->close(QWebSocketProtocol::CloseCodePolicyViolated, why);
        // Bound to this link, so the timer falls away if the link is deleted first.
        QTimer::singleShot(kCloseGraceMs, this, [this] { m_socket->abort(); });
    }, Qt::QueuedConnection);
}

} // namespace tvb

#include "moc_subscriber_link.cpp"
