/*
 * Copies each byte string to the next free spot of the newest block; filled blocks are never moved
 * or reused, so earlier views hold.
 */
#include "byte_arena.h"

#include <cstring>

namespace tv {

QByteArrayView ByteArena::keep(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QByteArrayView("", 0);
    // Only strings up to 16384 bytes share blocks, so moving to a new block wastes less than that.
    if (bytes.size() > kBlock / 4) {
        m_long.push_back(std::make_unique<char[]>(size_t(bytes.size())));
        std::memcpy(m_long.back().get(), bytes.data(), size_t(bytes.size()));
        return QByteArrayView(m_long.back().get(), bytes.size());
    }
    // m_used starts at kBlock, so the first short string allocates a block before back() is
    // called.
    if (m_used + bytes.size() > kBlock) {
        m_blocks.push_back(std::make_unique<char[]>(size_t(kBlock)));
        m_used = 0;
    }
    char* at = m_blocks.back().get() + m_used;
    std::memcpy(at, bytes.data(), size_t(bytes.size()));
    m_used += bytes.size();
    return QByteArrayView(at, bytes.size());
}

} // namespace tv
