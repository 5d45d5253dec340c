#pragma once
// A notifier holds one state value; replacing it announces changed() to every watcher.
#include <QtCore/QObject>

#include <utility>

namespace tv {

class Notifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void changed();
};

template <typename State>
class StateNotifier : public Notifier {
public:
    explicit StateNotifier(State initial = {}, QObject* parent = nullptr)
        : Notifier(parent), m_state(std::move(initial)) {}

    const State& state() const { return m_state; }

    // Replaces the state and tells the watchers, also when the new value equals the old one.
    void setState(State state)
    {
        m_state = std::move(state);
        emit changed();
    }

protected:
    // Moves the state out for a change in place that setState then publishes: a value shared
    // with nobody else is changed without being copied. Until then state() is the empty value.
    State takeState() { return std::exchange(m_state, State{}); }

private:
    State m_state;
};

} // namespace tv
