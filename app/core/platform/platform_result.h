#pragma once
// The answer of a plugin call that can fail: a value or an error text, never an exception.
#include <QtCore/QString>
#include <optional>

namespace tv {

template <typename T>
struct PlatformResult {
    std::optional<T> value;
    QString error;

    bool ok() const { return error.isEmpty(); }
    static PlatformResult success(std::optional<T> v) { return {std::move(v), {}}; }
    static PlatformResult failure(QString e) { return {std::nullopt, e.isEmpty() ? QStringLiteral("unknown error") : e}; }
};

// A call whose only answer is whether it worked.
struct PlatformStatus {
    QString error;
    bool ok() const { return error.isEmpty(); }
    static PlatformStatus success() { return {}; }
    static PlatformStatus failure(QString e) { return {e.isEmpty() ? QStringLiteral("unknown error") : e}; }
};

inline const QString kNotAvailable = QStringLiteral("not available on this device");

} // namespace tv
