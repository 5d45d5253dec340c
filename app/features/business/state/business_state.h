#pragma once
// The loaded businesses of the owner and which of them is active.
#include "features/business/models/business.h"

#include <QtCore/QList>

#include <optional>

namespace tv {

struct BusinessState {
    QList<Business> businesses{};
    std::optional<QString> activeBusinessId{};
    bool isLoading = false;
    std::optional<QString> errorMessage{};

    // An unset member keeps its value, except errorMessage: a copy that names no error clears it.
    struct Changes {
        std::optional<QList<Business>> businesses{};
        std::optional<QString> activeBusinessId{};
        std::optional<bool> isLoading{};
        std::optional<QString> errorMessage{};
    };
    BusinessState copyWith(const Changes& changes) const;

    // The business with the active id, else the first one, else none.
    std::optional<Business> activeBusiness() const;

    bool operator==(const BusinessState&) const = default;
};

} // namespace tv
