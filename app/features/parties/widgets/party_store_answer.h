#pragma once
// What a customer or supplier screen says when the store did not do what was asked: the store's
// own reason, cut to fit a snack bar, or a plain request to try again when the store kept none.
#include <QtCore/QString>

#include <optional>

namespace tv {

class PartyStoreAnswer {
public:
    static constexpr int kReasonLimit = 80;

    // "Error saving: <reason>", or "Failed to save. Please try again." without one.
    static QString saveFailed(const std::optional<QString>& reason);
    // "Error deleting: <reason>", or "Failed to delete. Please try again." without one.
    static QString deleteFailed(const std::optional<QString>& reason);
};

} // namespace tv
