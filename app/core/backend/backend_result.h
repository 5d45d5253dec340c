#pragma once
// The answer of a backend call: a value (absent when there is nothing, such as no matching row)
// or the error. Calls never throw.
#include "backend_error.h"

#include <optional>

namespace tv {

template <typename T>
struct BackendResult {
    std::optional<T> value;
    std::optional<BackendError> error;

    bool ok() const { return !error.has_value(); }
    QString errorText() const { return error ? error->text() : QString(); }

    static BackendResult success(std::optional<T> v) { return {std::move(v), std::nullopt}; }
    static BackendResult failure(BackendError e) { return {std::nullopt, std::move(e)}; }
};

} // namespace tv
