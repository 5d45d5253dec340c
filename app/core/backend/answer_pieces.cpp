#include "answer_pieces.h"

#include "core/documents/report_background.h"
#include "core/utils/large_pages.h"

#include <QtCore/QIODevice>
#include <QtCore/QThreadPool>

#include <algorithm>

namespace tv {

namespace {
constexpr qsizetype kFirstBlockBytes = 16 * 1024;
constexpr qsizetype kLargestBlockBytes = 8 * 1024 * 1024;
// Below this the join takes less than a frame and stays where it is.
constexpr qsizetype kJoinOffThreadBytes = 1024 * 1024;

QByteArray joinBlocks(const std::vector<QByteArray>& blocks, qsizetype size)
{
    QByteArray whole;
    whole.reserve(size);
    for (const QByteArray& block : blocks)
        whole.append(block);
    return whole;
}
} // namespace

void AnswerPieces::readFrom(QIODevice& device)
{
    for (qint64 waiting = device.bytesAvailable(); waiting > 0; waiting = device.bytesAvailable()) {
        if (m_blocks.empty() || m_blocks.back().size() == m_blocks.back().capacity()) {
            const qsizetype last = m_blocks.empty() ? kFirstBlockBytes / 2 : m_blocks.back().capacity();
            const qsizetype capacity = std::max<qsizetype>(std::min(last * 2, kLargestBlockBytes), qsizetype(waiting));
            QByteArray block;
            block.reserve(capacity);
            adviseLargePages(block.data(), std::size_t(block.capacity()));
            m_blocks.push_back(std::move(block));
        }
        QByteArray& block = m_blocks.back();
        const qsizetype at = block.size();
        const qsizetype room = std::min<qsizetype>(block.capacity() - at, qsizetype(waiting));
        block.resize(at + room);
        const qint64 got = device.read(block.data() + at, room);
        block.resize(at + std::max<qint64>(got, 0));
        if (got <= 0)
            break;
        m_size += got;
    }
}

QCoro::Task<QByteArray> AnswerPieces::joined()
{
    std::vector<QByteArray> blocks = std::move(m_blocks);
    const qsizetype size = m_size;
    m_blocks.clear();
    m_size = 0;
    if (blocks.size() == 1)
        co_return std::move(blocks.front());
    if (size < kJoinOffThreadBytes)
        co_return joinBlocks(blocks, size);
    auto join = [blocks = std::move(blocks), size]() mutable {
        QByteArray whole = joinBlocks(blocks, size);
        blocks.clear();
        return whole;
    };
    QByteArray whole = co_await runInBackground(QThreadPool::globalInstance(), std::move(join));
    co_return whole;
}

} // namespace tv
