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
};

} // namespace tv
