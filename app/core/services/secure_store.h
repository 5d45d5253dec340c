#pragma once
// The application's door to the secure-storage plugin. Without a plugin every call fails
// with a clear reason instead of crashing.
#include "core/platform/platform_result.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <chrono>
#include <optional>

namespace tv {

class SecureStore {
public:
    // The current context's store: a shortcut for synchronous code.
    static const SecureStore& instance();

    QCoro::Task<PlatformResult<QString>> read(QString key) const;
    QCoro::Task<PlatformStatus> write(QString key, QString value) const;
    QCoro::Task<PlatformStatus> remove(QString key) const;
    // The values one action stores, in order, written together where the store allows it.
    using Entries = QList<QPair<QString, QString>>;
    QCoro::Task<PlatformStatus> writeAll(Entries entries) const;

    // For callers whose failures are meant to reach the platform-error hook: the value (or
    // nothing when absent), or an exception naming what failed.
    QCoro::Task<std::optional<QString>> readOrThrow(QString key, QString what) const;
    QCoro::Task<> writeOrThrow(QString key, QString value, QString what) const;

    // A read that may not hold its caller up: answered is false when the store failed or did not
    // answer within the limit, so callers can tell "absent" from "unknown".
    struct BoundedRead {
        bool answered = false;
        std::optional<QString> value{};
        // The value when the store answered with a non-empty one.
        QString text() const { return value.value_or(QString()); }
    };
    QCoro::Task<BoundedRead> readWithin(QString key, std::chrono::milliseconds limit) const;
    // false when the store failed or did not answer in time.
    QCoro::Task<bool> writeWithin(QString key, QString value, std::chrono::milliseconds limit) const;
    QCoro::Task<bool> writeAllWithin(Entries entries, std::chrono::milliseconds limit) const;
    QCoro::Task<bool> removeWithin(QString key, std::chrono::milliseconds limit) const;
};

} // namespace tv
