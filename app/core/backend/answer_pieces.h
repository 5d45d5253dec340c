#pragma once
// An answer's body as it arrives, read into blocks that double in size up to a few megabytes.
// Appending each arrival to one growing buffer copied the whole body again whenever the buffer
// outgrew its block: with an answer of tens of megabytes that copy alone held the GUI thread for a
// fifth of a second. Fresh memory costs too, as it is first touched: a large block is made ready on
// a pool thread while the one before it fills, so the GUI thread only copies.
#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QFuture>

#include <vector>

class QIODevice;

namespace tv {

class AnswerPieces {
public:
    AnswerPieces() = default;
    AnswerPieces(const AnswerPieces&) = delete;
    AnswerPieces& operator=(const AnswerPieces&) = delete;

    // Takes everything the device holds unread.
    void readFrom(QIODevice& device);
    qsizetype size() const { return m_size; }
    // The body in one piece. A large one is put together on a pool thread, where its blocks are
    // also freed.
    QCoro::Task<QByteArray> joined();

private:
    void startBlock(qint64 waiting);

    // Every block is full but the last, which holds m_used bytes.
    std::vector<QByteArray> m_blocks;
    qsizetype m_used = 0;
    qsizetype m_size = 0;
    QFuture<QByteArray> m_next;
};

} // namespace tv
