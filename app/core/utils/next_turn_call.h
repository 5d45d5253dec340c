#pragma once
// A call run once on the next turn of the event loop, however often it is asked for before then:
// a burst of changes in one turn (a reload publishing several lists, a change of theme
// restyling many widgets) costs one run, and a tap within the same turn comes first.
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>
#include <utility>

namespace tv {

class NextTurnCall {
public:
    // Never runs after `context` is gone.
    NextTurnCall(QObject* context, std::function<void()> call) : m_context(context), m_call(std::move(call)) {}
    NextTurnCall(const NextTurnCall&) = delete;
    NextTurnCall& operator=(const NextTurnCall&) = delete;

    void request()
    {
        if (m_queued)
            return;
        m_queued = true;
        QTimer::singleShot(0, m_context, [this] {
            m_queued = false;
            m_call();
        });
    }

private:
    QObject* m_context;
    std::function<void()> m_call;
    bool m_queued = false;
};

} // namespace tv
