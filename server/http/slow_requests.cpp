/*
 * Keeps the total equal to the sum of the per-address counts, so each admission needs exactly one
 * release().
 */
#include "slow_requests.h"

namespace tvb {

SlowRequests::Admit SlowRequests::admit(const QString& peer)
{
    // operator[] inserts a zero for a new address; the refusals remove it again.
    int& mine = m_byClient[peer];
    if (mine >= m_perClient) {
        if (mine == 0)
            m_byClient.remove(peer);
        return Admit::overClient;
    }
    if (m_count >= m_total) {
        if (mine == 0)
            m_byClient.remove(peer);
        return Admit::overTotal;
    }
    ++mine;
    ++m_count;
    return Admit::yes;
}

void SlowRequests::release(const QString& peer)
{
    const auto it = m_byClient.find(peer);
    if (it == m_byClient.end())
        return;
    --m_count;
    if (--*it <= 0)
        m_byClient.erase(it);
}

} // namespace tvb
