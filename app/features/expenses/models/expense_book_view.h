#pragma once
// The expense book's figures as its screens show them.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>

namespace tv {

// Money in and money out of some entries, by the direction tag.
struct ExpenseTotals {
    Money in{};
    Money out{};
    Money net() const { return in - out; }
    bool operator==(const ExpenseTotals&) const = default;
};

struct ExpenseBookView {
    // Per account id, in the range.
    QHash<QString, ExpenseTotals> accounts{};
    // All entries in the range (entries of unknown accounts included).
    ExpenseTotals total{};
    // The range read; none = this month.
    std::optional<QDateTime> from{}, to{};
    bool operator==(const ExpenseBookView&) const = default;
};

} // namespace tv
