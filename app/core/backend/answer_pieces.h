#pragma once
// An answer's body as it arrives, read into blocks that double in size up to a few megabytes.
// Appending each arrival to one growing buffer copied the whole body again whenever the buffer
// outgrew its block: with an answer of tens of megabytes that copy alone held the GUI thread for a
// fifth of a second. A fresh small buffer per arrival is faulted in page by page instead.
#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

#include <vector>

class QIODevice;

namespace tv {

class AnswerPieces {
public:
    // Takes everything the device holds unread.
    void readFrom(QIODevice& device);
    qsizetype size() const { return m_size; }
    // The body in one piece. A large one is put together on a pool thread, where its blocks are
    // also freed.
    QCoro::Task<QByteArray> joined();

private:
    std::vector<QByteArray> m_blocks;
    qsizetype m_size = 0;
};

} // namespace tv
