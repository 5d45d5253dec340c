#pragma once
#include <QtCore/QObject>

namespace tv {

// The wait before a verification code may be sent again: counts whole seconds down to 0 on the
// application clock, one tick a second.
class ResendCountdown : public QObject {
    Q_OBJECT
public:
    explicit ResendCountdown(QObject* parent = nullptr);

    // Starts again from seconds, dropping any count under way.
    void start(int seconds);
    void stop();
    int secondsLeft() const { return m_secondsLeft; }
    bool isRunning() const { return m_running; }

signals:
    void ticked(int secondsLeft);

private:
    void scheduleTick();

    int m_secondsLeft = 0;
    bool m_running = false;
    // A tick of an earlier start finds its number outdated and does nothing.
    quint64 m_generation = 0;
};

} // namespace tv
