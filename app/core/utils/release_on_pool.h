#pragma once
// Freeing a large value (a catalogue of 100,000 records, a parsed answer of tens of megabytes)
// takes longer than a frame: it is let go on a pool thread instead. What other owners still share
// stays with them.
#include <QtCore/QThreadPool>

#include <memory>

namespace tv {

template <typename T>
void releaseOnPool(T value)
{
    QThreadPool::globalInstance()->start([held = std::make_shared<T>(std::move(value))]() mutable { held.reset(); });
}

} // namespace tv
