#pragma once
// A notifier holds one state value; replacing it announces changed() to every watcher.
#include <QtCore/QObject>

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

private:
    State m_state;
};

} // namespace tv
