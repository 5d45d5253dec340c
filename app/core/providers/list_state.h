#pragma once
// The list of a store as screens see it: still loading, the loaded list, or a failed load.
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

template <typename Record>
struct ListState {
    using Value = QList<Record>;
    enum class Status { loading, data, error };
    Status status = Status::loading;
    // The last list held, also while loading again or after an error.
    std::optional<QList<Record>> list{};
    std::optional<QString> error{};

    static ListState data(QList<Record> records) { return {Status::data, std::move(records), std::nullopt}; }
    // The list so far of a load still reading: shown, yet not loaded.
    static ListState partial(QList<Record> records) { return {Status::loading, std::move(records), std::nullopt}; }
    // The list of a data state; none while loading or after an error.
    std::optional<QList<Record>> dataList() const { return status == Status::data ? list : std::nullopt; }
    QList<Record> listOrEmpty() const { return list.value_or(QList<Record>()); }
    bool isLoading() const { return status == Status::loading; }
    bool loaded() const { return status == Status::data; }
};

} // namespace tv
