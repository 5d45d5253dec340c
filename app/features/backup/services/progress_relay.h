#pragma once
// Hands a worker's row counts to a progress callback on the GUI thread. Lives on the awaiting
// coroutine's frame, so it outlasts the worker; reports still queued when it goes are dropped.
#include "features/backup/models/backup_progress.h"

#include <QtCore/QObject>

#include <functional>
#include <memory>

namespace tv {

class ProgressRelay {
public:
    ProgressRelay(BackupProgressFn callback, QString stage) : m_callback(std::move(callback)), m_stage(std::move(stage)) {}

    // Safe to call from any thread while the relay lives.
    std::function<void(int, int)> fromWorker() const;
    // On the GUI thread, at once.
    void report(int done = 0, int total = 0) const;

private:
    std::unique_ptr<QObject> m_receiver = std::make_unique<QObject>();
    BackupProgressFn m_callback;
    QString m_stage;
};

} // namespace tv
