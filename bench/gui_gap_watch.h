#pragma once
// How long the GUI thread went without turning its event loop while work ran elsewhere: a timer
// ticks every few milliseconds and the longest gap between two ticks is kept.
#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <algorithm>

namespace tv::bench {

class GuiGapWatch {
public:
    explicit GuiGapWatch(int tickMs)
    {
        m_heartbeat.setInterval(tickMs);
        QObject::connect(&m_heartbeat, &QTimer::timeout, [this] { note(); });
        m_since.start();
        m_heartbeat.start();
    }
    // The longest gap, the one still open at the end included.
    double stop()
    {
        m_heartbeat.stop();
        note();
        return m_longest;
    }

private:
    void note()
    {
        m_longest = std::max(m_longest, double(m_since.nsecsElapsed()) / 1e6);
        m_since.restart();
    }

    QTimer m_heartbeat;
    QElapsedTimer m_since;
    double m_longest = 0;
};

} // namespace tv::bench
