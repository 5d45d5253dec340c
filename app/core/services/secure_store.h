#pragma once
// The application's door to the secure-storage plugin. Without a plugin every call fails
// with a clear reason instead of crashing.
#include "core/platform/platform_result.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class SecureStore {
public:
    QCoro::Task<PlatformResult<QString>> read(QString key) const;
    QCoro::Task<PlatformStatus> write(QString key, QString value) const;
    QCoro::Task<PlatformStatus> remove(QString key) const;

    // For callers whose failures are meant to reach the platform-error hook: the value (or
    // nothing when absent), or an exception naming what failed.
    QCoro::Task<std::optional<QString>> readOrThrow(QString key, QString what) const;
    QCoro::Task<> writeOrThrow(QString key, QString value, QString what) const;
};

} // namespace tv
