#pragma once
// A value worked out from other notifiers: recomputed whenever one of them announces a change,
// and announced itself only when the result differs.
#include "core/providers/notifier.h"

#include <QtCore/QList>

#include <functional>

namespace tv {

template <typename T>
class DerivedValue : public StateNotifier<T> {
public:
    DerivedValue(std::function<T()> compute, const QList<Notifier*>& sources, QObject* parent = nullptr)
        : StateNotifier<T>(compute(), parent), m_compute(std::move(compute))
    {
        for (Notifier* source : sources)
            QObject::connect(source, &Notifier::changed, this, [this] { recompute(); });
    }

    void recompute()
    {
        T next = m_compute();
        if (!(next == this->state()))
            this->setState(std::move(next));
    }

private:
    std::function<T()> m_compute;
};

} // namespace tv
