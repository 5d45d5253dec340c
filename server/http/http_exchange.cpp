/*
 * Carries one answer from a worker thread to its connection on the event loop's thread. Writes
 * gather in memory until the answer is too long to hold, then queue in memory, then on disk, and
 * past that the worker waits. notify() posts one wake-up to the loop, deliver() passes it on
 * there, and take() collects what is ready and wakes a waiting writer. m_mutex guards the buffers
 * and flags that both threads touch.
 */
#include "http_exchange.h"

#include "access_log.h"
#include "api_error.h"
#include "http_connection.h"

#include <QtCore/QMetaObject>

namespace tvb {

HttpExchange::HttpExchange(QObject* loop, HttpConnection* connection) : m_loop(loop), m_connection(connection)
{
    started.start();
}

void HttpExchange::begin(int status, const QByteArray& contentType)
{
    const std::lock_guard lock(m_mutex);
    m_status = status;
    m_contentType = contentType;
}

// The limits are tested before the bytes are added: with 1000 KiB queued in a streamed answer, a
// 100 KiB piece still goes to memory, and the next one, finding 1100 KiB, goes to disk.
bool HttpExchange::write(QByteArrayView bytes)
{
    std::unique_lock lock(m_mutex);
    if (m_cancelled)
        return false;
    if (!m_streaming) {
        m_bytes += bytes;
        if (m_bytes.size() < kWholeLimit)
            return true;
        // Too long to hold: from here on it goes out as it comes.
        m_streaming = true;
        // notify() locks the same non-recursive mutex, so it must be released first.
        lock.unlock();
        notify();
        return true;
    }
    // Order is kept: once anything waits on disk, the rest follows it there.
    if (spilled() > 0 || m_bytes.size() >= kQueueLimit) {
        // A piece the file does not take waits until the file is read out and memory has room,
        // then joins m_bytes, still behind everything written earlier.
        if (spilled() + bytes.size() <= kSpillLimit && spill(bytes))
            return true;
        m_drained.wait(lock, [this] { return m_cancelled || (spilled() == 0 && m_bytes.size() < kQueueLimit); });
        if (m_cancelled)
            return false;
    }
    const bool wasEmpty = m_bytes.isEmpty();
    m_bytes += bytes;
    lock.unlock();
    if (wasEmpty)
        notify();
    return true;
}

bool HttpExchange::spill(QByteArrayView bytes)
{
    if (!m_spill) {
        m_spill = std::make_unique<QTemporaryFile>();
        if (!m_spill->open()) {
            m_spill.reset();
            return false;
        }
    }
    // take() moves the same file's position, so each write seeks to the end of the data first. A
    // short write leaves m_spillWritten alone, and the next one overwrites the fragment.
    if (!m_spill->seek(m_spillWritten) || m_spill->write(bytes.data(), bytes.size()) != bytes.size())
        return false;
    m_spillWritten += bytes.size();
    return true;
}

void HttpExchange::run(const std::function<Response()>& handler)
{
    try {
        finish(handler());
    } catch (...) {
        fail(std::current_exception());
    }
}

void HttpExchange::fail(const std::exception_ptr& thrown)
{
    QString what = QStringLiteral("an exception of unknown type");
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& e) {
        what = QString::fromUtf8(e.what());
    } catch (...) {
    }
    logFault(request.method, request.path, what);
    // What failed stays in the log: the client learns only that it was the server's fault.
    finish(Response::json(ApiError(500, "internal_error", QStringLiteral("The server failed to answer this request")).json(), 500));
}

void HttpExchange::markTaken()
{
    m_takenNs = started.nsecsElapsed();
}

QByteArray HttpExchange::serverTiming() const
{
    const qint64 taken = m_takenNs;
    if (taken < 0)
        return {};
    QByteArray timing = "queue;dur=" + QByteArray::number(double(taken) / 1e6, 'f', 3);
    // Taken at 412000 ns and answered at 2319000 ns gives 0.412 and 1.907. An unanswered request
    // still holds -1 and fails this test.
    if (const qint64 answered = m_answeredNs; answered >= taken)
        timing += ", work;dur=" + QByteArray::number(double(answered - taken) / 1e6, 'f', 3);
    return timing;
}

void HttpExchange::finish(Response response)
{
    if (m_answeredNs < 0)
        m_answeredNs = started.nsecsElapsed();
    {
        const std::lock_guard lock(m_mutex);
        if (m_done)
            return;
        m_done = true;
        // Once streaming has started a whole response cannot replace it, so a failure's 500 only
        // marks the stream broken. A streamed answer that stayed short becomes a whole one with
        // begin()'s status and type.
        if (m_streaming)
            m_broken = !response.streamed;
        else if (response.streamed)
            m_whole = Response{m_status, std::exchange(m_bytes, {}), m_contentType, {}};
        else
            m_whole = std::move(response);
    }
    notify();
}

HttpExchange::Progress HttpExchange::take()
{
    Progress p;
    {
        const std::lock_guard lock(m_mutex);
        m_noticePosted = false;
        if (m_whole) {
            p.whole = std::exchange(m_whole, std::nullopt);
            p.done = true;
            return p;
        }
        p.streaming = m_streaming;
        p.status = m_status;
        p.contentType = m_contentType;
        // Memory goes first because it is older: while the file holds unread bytes, new ones are
        // not added to m_bytes.
        if (!m_bytes.isEmpty() && m_streaming) {
            p.bytes = std::exchange(m_bytes, {});
        } else if (spilled() > 0) {
            m_spill->seek(m_spillRead);
            p.bytes = m_spill->read(qMin<qint64>(spilled(), kQueueLimit));
            if (p.bytes.isEmpty())
                m_broken = true; // the disk failed it
            m_spillRead += p.bytes.size();
            if (spilled() == 0) {
                // Caught up: the file starts over.
                m_spill->resize(0);
                m_spillWritten = m_spillRead = 0;
            }
        }
        p.done = m_done && m_streaming && spilled() == 0 && m_bytes.isEmpty();
        p.broken = m_broken;
    }
    m_drained.notify_all();
    return p;
}

void HttpExchange::cancel()
{
    {
        const std::lock_guard lock(m_mutex);
        m_cancelled = true;
        m_bytes.clear();
        m_spill.reset();
        m_spillWritten = m_spillRead = 0;
    }
    m_drained.notify_all();
}

bool HttpExchange::cancelled() const
{
    const std::lock_guard lock(m_mutex);
    return m_cancelled;
}

void HttpExchange::notify()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_noticePosted)
            return;
        m_noticePosted = true;
    }
    // The captured shared pointer keeps the exchange alive until the loop runs the call. The
    // connection is tested there, not on the worker, where the test could race with its deletion.
    QMetaObject::invokeMethod(m_loop, [self = shared_from_this()] { self->deliver(); }, Qt::QueuedConnection);
}

void HttpExchange::deliver()
{
    if (m_connection)
        m_connection->answerProgress();
}

} // namespace tvb
