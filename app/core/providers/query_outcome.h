#pragma once
// A read of the local books: its answer, or the reason it could not be read.
#include <QtCore/QString>

#include <optional>

namespace tv {

template <typename T>
struct QueryOutcome {
    std::optional<T> value{};
    QString error{};
    bool ok() const { return value.has_value(); }
};

} // namespace tv
