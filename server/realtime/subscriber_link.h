#pragma once
// One realtime socket's end on the thread the socket lives in (the thread that accepted it): reads
// its frames within the socket's budget and hands them to the hub, writes what the hub queues,
// and lets the hub see how much is waiting, so a socket that does not read can be dropped.
#include "rate_bucket.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <atomic>
#include <memory>

class QWebSocket;

namespace tvb {

class SubscriberLink : public QObject {
    Q_OBJECT
public:
    explicit SubscriberLink(std::unique_ptr<QWebSocket> socket);
    ~SubscriberLink() override;

    // From any thread: queues a text frame; false (nothing queued) when the socket already has
    // more waiting than it is allowed.
    bool post(const QString& text);
    // From any thread: closes the socket with a reason, or cuts it when it cannot even read the
    // close frame.
    void close(const QString& why, bool cut);
    bool closed() const { return m_closed; }

signals:
    // A frame within the socket's budget.
    void received(const QString& text);
    // The socket is closed; the link may be deleted.
    void gone();

private:
    void onText(const QString& text);
    void overBudget();
    void flush();

    std::unique_ptr<QWebSocket> m_socket;
    RateBucket m_frames;
    RateBucket m_bytes;
    QElapsedTimer m_clock;
    bool m_closing = false; // the socket's thread only

    QMutex m_mutex; // guards the outbox, filled by the hub's thread
    QStringList m_outbox;
    qint64 m_outboxChars = 0;
    bool m_flushPosted = false;
    std::atomic<qint64> m_buffered{0}; // what the socket itself still has to write
    std::atomic<bool> m_closed{false};
};

} // namespace tvb
