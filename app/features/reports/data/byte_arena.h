#pragma once
// Byte strings kept in a few large blocks, so that a set or map of a hundred thousand bill ids or
// numbers holds views into them and costs no allocation per key. A kept view stays valid as long
// as the arena.
#include <QtCore/QByteArrayView>

#include <memory>
#include <vector>

namespace tv {

class ByteArena {
public:
    QByteArrayView keep(QByteArrayView bytes);

private:
    static constexpr qsizetype kBlock = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    // Keys too long to share a block, each in its own.
    std::vector<std::unique_ptr<char[]>> m_long;
    qsizetype m_used = kBlock;
};

} // namespace tv
