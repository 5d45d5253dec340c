#pragma once
// A token bucket: up to `capacity` units at once, refilled at `perSecond`. take() answers whether
// a cost fits now and spends it when it does.
#include <QtCore/QtGlobal>

#include <algorithm>

namespace tvb {

class RateBucket {
public:
    RateBucket(double capacity, double perSecond) : m_capacity(capacity), m_perSecond(perSecond), m_level(capacity) {}

    // `nowMs` from a monotonic clock.
    bool take(double cost, qint64 nowMs)
    {
        if (m_lastMs >= 0)
            m_level = std::min(m_capacity, m_level + double(nowMs - m_lastMs) * m_perSecond / 1000.0);
        m_lastMs = nowMs;
        if (cost > m_level)
            return false;
        m_level -= cost;
        return true;
    }

private:
    double m_capacity;
    double m_perSecond;
    double m_level;
    qint64 m_lastMs = -1;
};

} // namespace tvb
