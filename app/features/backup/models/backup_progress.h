#pragma once
// How far a backup or restore has come: the stage's text and, while rows move, how many of them.
#include <QtCore/QString>

#include <functional>

namespace tv {

struct BackupProgress {
    QString stage;
    int done = 0;
    int total = 0; // 0: the stage has no row count

    bool operator==(const BackupProgress&) const = default;
};

// Called on the GUI thread.
using BackupProgressFn = std::function<void(const BackupProgress&)>;

} // namespace tv
