/*
 * Collects a body from a device in a list of blocks and hands it out as one byte array. readFrom()
 * fills the last block and has startBlock() add another when it is full; joined() takes the blocks
 * away and leaves the object empty for the next body.
 */
#include "answer_pieces.h"

#include "core/documents/report_background.h"
#include "core/utils/large_pages.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QIODevice>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <cstring>

namespace tv {

namespace {
constexpr qsizetype kFirstBlockBytes = 16 * 1024;
constexpr qsizetype kLargestBlockBytes = 8 * 1024 * 1024;
// From this size on, the next block is made ready on the pool.
constexpr qsizetype kPrepareFromBytes = 512 * 1024;
// Below this the join takes less than a frame and stays where it is.
constexpr qsizetype kJoinOffThreadBytes = 1024 * 1024;

// Writing zeros makes the system supply the memory here, on the pool thread, and not at the first
// read into it.
QByteArray touchedBlock(qsizetype bytes)
{
    QByteArray block(bytes, Qt::Uninitialized);
    adviseLargePages(block.data(), std::size_t(bytes));
    std::memset(block.data(), 0, std::size_t(bytes));
    return block;
}

QByteArray joinBlocks(const std::vector<QByteArray>& blocks, qsizetype size)
{
    QByteArray whole(size, Qt::Uninitialized);
    qsizetype at = 0;
    for (const QByteArray& block : blocks) {
        // The last block is rarely full. With blocks of 16 and 32 KB and 20 KB received, the
        // copies are 16 KB and then 4 KB.
        const qsizetype part = std::min(block.size(), size - at);
        std::memcpy(whole.data() + at, block.constData(), std::size_t(part));
        at += part;
    }
    return whole;
}
} // namespace

void AnswerPieces::startBlock(qint64 waiting)
{
    // Halved so that the doubling below gives a first block of 16 KB.
    const qsizetype last = m_blocks.empty() ? kFirstBlockBytes / 2 : m_blocks.back().size();
    const qsizetype wanted = std::min(last * 2, kLargestBlockBytes);
    QByteArray block;
    // Taken out of the future, so that this block is its only owner and is written in place.
    if (m_next.isValid() && m_next.isFinished())
        block = m_next.takeResult();
    // Without a prepared block this is always true, as waiting is above zero. A first arrival of
    // 100 KB gets a block of 100 KB, and the next one aims at 200 KB.
    if (block.size() < qsizetype(waiting) && block.size() < wanted)
        block = QByteArray(std::max(wanted, qsizetype(waiting)), Qt::Uninitialized);
    m_blocks.push_back(std::move(block));
    m_used = 0;
    const qsizetype next = std::min(m_blocks.back().size() * 2, kLargestBlockBytes);
    // A preparation still running is left alone and serves a later block.
    if (next >= kPrepareFromBytes && !(m_next.isValid() && !m_next.isFinished()))
        m_next = QtConcurrent::run(QThreadPool::globalInstance(), touchedBlock, next);
}

void AnswerPieces::readFrom(QIODevice& device)
{
    for (qint64 waiting = device.bytesAvailable(); waiting > 0; waiting = device.bytesAvailable()) {
        if (m_blocks.empty() || m_used == m_blocks.back().size())
            startBlock(waiting);
        QByteArray& block = m_blocks.back();
        const qsizetype room = std::min<qsizetype>(block.size() - m_used, qsizetype(waiting));
        const qint64 got = device.read(block.data() + m_used, room);
        // Without this stop, a device that reports bytes but yields none would keep the loop going
        // forever.
        if (got <= 0)
            break;
        m_used += got;
        m_size += got;
    }
}

QCoro::Task<QByteArray> AnswerPieces::joined()
{
    // The members are emptied before the first suspension, so nothing here touches the object once
    // the join is under way.
    std::vector<QByteArray> blocks = std::move(m_blocks);
    const qsizetype size = m_size;
    m_blocks.clear();
    m_used = 0;
    m_size = 0;
    m_next = {};
    if (blocks.empty())
        co_return QByteArray();
    if (blocks.size() == 1) {
        blocks.front().truncate(size);
        co_return std::move(blocks.front());
    }
    if (size < kJoinOffThreadBytes)
        co_return joinBlocks(blocks, size);
    auto join = [blocks = std::move(blocks), size]() mutable {
        QByteArray whole = joinBlocks(blocks, size);
        // Frees the blocks inside the job, hence on the pool thread.
        blocks.clear();
        return whole;
    };
    QByteArray whole = co_await runInBackground(QThreadPool::globalInstance(), std::move(join));
    co_return whole;
}

} // namespace tv
