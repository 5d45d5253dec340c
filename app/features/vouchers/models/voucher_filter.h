#pragma once
// What the voucher register asks for: every condition optional, and a page of the answer.
#include "voucher_type.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace tv {

// A period of whole days: the end's calendar day counts to its last moment.
struct VoucherDateRange {
    QDateTime start{};
    QDateTime end{};
    bool operator==(const VoucherDateRange&) const = default;
};

struct VoucherFilter {
    std::optional<VoucherType> type{};
    // Letter case ignored; empty applies no condition.
    std::optional<QString> status{};
    std::optional<QDateTime> start{};
    // The whole calendar day of the end is included.
    std::optional<QDateTime> end{};
    // Searched in number, party name, narration and reference; blanks around it ignored.
    QString search{};
    // A page of the newest-first list; none for the whole list.
    std::optional<int> limit{};
    int offset = 0;

    bool operator==(const VoucherFilter&) const = default;
};

} // namespace tv
