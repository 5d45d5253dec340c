#pragma once
// One client connection: reads HTTP/1.1 requests (kept alive, bodies by length or in chunks)
// within their size and time limits, hands each complete request on, and writes its answer —
// whole, or in chunks while a worker still produces it. A WebSocket upgrade is passed on with
// its bytes unread.
#include "http_limits.h"
#include "http_types.h"
#include "request_reader.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>
#include <memory>

class QTcpSocket;

namespace tvb {

class HttpExchange;
class SlowRequests;

class HttpConnection : public QObject {
    Q_OBJECT
public:
    using Serve = std::function<void(const std::shared_ptr<HttpExchange>&)>;
    using Upgrade = std::function<void(QTcpSocket*)>;

    // Takes the socket; peer is the client's address as limits count it. loop: an object of this
    // thread that outlives the workers (it carries their notices). slow: where requests that take
    // long to arrive are counted, shared by the listener's connections.
    HttpConnection(QTcpSocket* socket, QString peer, const HttpLimits& limits, QObject* loop, Serve serve, Upgrade upgrade,
                   std::shared_ptr<SlowRequests> slow, QObject* parent = nullptr);
    ~HttpConnection() override;

    // The worker has more of the current answer.
    void answerProgress();

private:
    enum class State { reading, serving, flushing, closing };

    void readMore();
    bool readRequest();
    // More from the socket; false when nothing came.
    bool readSocket();
    // Reads from the socket until pending holds upTo bytes; false when nothing more came.
    bool fill(qsizetype upTo);
    QByteArrayView pending() const;
    void consume(qsizetype n);
    void startClock();
    void stopClock();
    void becameSlow();
    void pauseReading(bool pause);
    void dispatch();
    void handOver();

    void pump();
    // The answer's headers with the exchange's Server-Timing beside them.
    QList<QPair<QByteArray, QByteArray>> withTiming(QList<QPair<QByteArray, QByteArray>> headers) const;
    void writeHead(int status, const QByteArray& contentType, const QList<QPair<QByteArray, QByteArray>>& headers, qint64 length,
                   const QByteArray& body = {});
    void writeChunk(const QByteArray& bytes);
    void complete(int status);
    void nextRequest();
    // Answers an unusable request and closes.
    void refuse(int status, const QByteArray& code, const QString& message);
    void closeAfterFlush();
    void halfClose();
    void drain();
    void drop();
    void bytesWritten();
    void timedOut();
    void arm(int ms);

    QTcpSocket* m_socket;
    HttpLimits m_limits;
    QObject* m_loop;
    Serve m_serve;
    Upgrade m_upgrade;
    QString m_peer;
    QTimer m_deadline;

    State m_state = State::reading;
    QByteArray m_in;          // read from the socket; used up to m_inAt
    qsizetype m_inAt = 0;
    RequestReader m_reader;
    bool m_requestClock = false; // the request's time runs
    bool m_replayable = false;   // everything since the head began is still in the socket
    QTimer m_slowTimer;
    std::shared_ptr<SlowRequests> m_slow;
    bool m_countedSlow = false;

    QByteArray m_method;
    QString m_path;
    bool m_keepAlive = true;
    bool m_http10 = false;
    bool m_halfClosed = false;

    std::shared_ptr<HttpExchange> m_exchange;
    bool m_headSent = false;
    int m_status = 0;
};

} // namespace tvb
