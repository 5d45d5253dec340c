#pragma once
// What a read of the local books shows: still reading (with the last answer), the answer, or the
// read's failure. The one-value form of ListState, for a page, a count or a set of figures.
#include <QtCore/QString>

#include <optional>

namespace tv {

template <typename T>
struct QueryState {
    using Value = T;
    enum class Status { loading, data, error };
    Status status = Status::loading;
    // The last answer held, also while reading again or after an error.
    std::optional<T> value{};
    std::optional<QString> error{};

    static QueryState data(T answer) { return {Status::data, std::move(answer), std::nullopt}; }
    bool isLoading() const { return status == Status::loading; }
    bool loaded() const { return status == Status::data; }
};

} // namespace tv
