#pragma once
// One request between the connection that read it (on the event loop's thread) and the worker
// thread that answers it. The answer comes back whole, or, once it outgrows a small buffer, in
// pieces the connection sends as chunks. A client slower than the database does not hold the
// statement open (its timeout would cut a long pull short): what it has not taken yet waits in
// a temporary file, and only past that file's limit does the worker wait for the client.
#include "answer_stream.h"
#include "http_types.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryFile>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tvb {

class HttpConnection;

class HttpExchange final : public AnswerStream, public std::enable_shared_from_this<HttpExchange> {
public:
    // Notices for the connection are delivered through loop, an object of the event loop's thread
    // that outlives every worker.
    HttpExchange(QObject* loop, HttpConnection* connection);

    Request request;
    QElapsedTimer started;

    // Worker side.
    void begin(int status, const QByteArray& contentType) override;
    bool write(QByteArrayView bytes) override;
    // The handler's answer, or the answer to its failure; the first one given counts.
    void finish(Response response);
    // Runs the request's handler and finishes with its answer. Whatever it throws answers this
    // request alone, as fail() does: every request's handler runs through here.
    void run(const std::function<Response()>& handler);
    // Answers 500 to a throw nothing else answered (logged in one line), and the server goes on.
    void fail(const std::exception_ptr& thrown);
    // A worker and a database connection took the request up: what came before was its wait.
    void markTaken();

    // The request's wait and, once the answer is whole, its work, as a Server-Timing value
    // ("queue;dur=0.412, work;dur=1.907" in milliseconds), so a client under load can tell the
    // two apart; empty before the request was taken up.
    QByteArray serverTiming() const;

    // Connection side.
    struct Progress {
        std::optional<Response> whole; // done before anything streamed: send this
        bool streaming = false;        // the answer goes out in chunks (status, type below)
        int status = 200;
        QByteArray contentType;
        QByteArray bytes;     // the next piece of a streamed body
        bool done = false;    // nothing follows the bytes
        bool broken = false;  // a streamed answer failed midway: the connection must drop
    };
    Progress take();
    // The client is gone: the worker's next write answers false.
    void cancel();
    bool cancelled() const;

    static constexpr qsizetype kWholeLimit = 256 * 1024;         // buffered before streaming starts
    static constexpr qsizetype kQueueLimit = 1024 * 1024;        // waiting in memory for the socket
    static constexpr qint64 kSpillLimit = 256LL * 1024 * 1024;   // waiting on disk

private:
    void notify();
    void deliver();
    bool spill(QByteArrayView bytes);
    qint64 spilled() const { return m_spillWritten - m_spillRead; }

    QObject* m_loop;
    QPointer<HttpConnection> m_connection;

    std::atomic<qint64> m_takenNs{-1};
    std::atomic<qint64> m_answeredNs{-1};

    mutable std::mutex m_mutex;
    std::condition_variable m_drained;
    int m_status = 200;
    QByteArray m_contentType = "application/json";
    bool m_streaming = false;
    bool m_done = false;
    bool m_broken = false;
    bool m_cancelled = false;
    bool m_noticePosted = false;
    QByteArray m_bytes; // the buffered answer, then what waits in memory of a streamed one
    std::optional<Response> m_whole;
    // What waits beyond the memory queue, in order before m_bytes.
    std::unique_ptr<QTemporaryFile> m_spill;
    qint64 m_spillWritten = 0;
    qint64 m_spillRead = 0;
};

} // namespace tvb
