#pragma once
// A read of the voucher book: its answer, or the reason it could not be read.
#include <QtCore/QString>

#include <optional>

namespace tv {

template <typename T>
struct VoucherQueryOutcome {
    std::optional<T> value{};
    QString error{};
    bool ok() const { return value.has_value(); }
};

} // namespace tv
