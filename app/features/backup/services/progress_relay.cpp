/*
 * Turns progress counts into callback calls, made directly or queued to the thread of the receiver
 * object.
 */
#include "progress_relay.h"

#include <QtCore/QMetaObject>

namespace tv {

std::function<void(int, int)> ProgressRelay::fromWorker() const
{
    if (!m_callback)
        return {};
    QObject* receiver = m_receiver.get();
    // Callback and stage are copied, so a call on the worker's thread reads no member of the
    // relay.
    return [receiver, callback = m_callback, stage = m_stage](int done, int total) {
        QMetaObject::invokeMethod(receiver, [callback, stage, done, total] { callback({stage, done, total}); }, Qt::QueuedConnection);
    };
}

void ProgressRelay::report(int done, int total) const
{
    if (m_callback)
        m_callback({m_stage, done, total});
}

} // namespace tv
