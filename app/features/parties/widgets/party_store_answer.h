#pragma once
// What a customer or supplier screen says when the store did not do what was asked: the store's
// own reason, cut to fit a snack bar, or a plain request to try again when the store kept none.
#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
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

    // A store's save awaited: nothing when it was done, else what the screen says (the store's
    // reason, while the store is still there to give it).
    template <typename Store>
    static QCoro::Task<std::optional<QString>> afterSave(QPointer<Store> store, QCoro::Task<bool> saving)
    {
        const bool saved = co_await std::move(saving);
        if (saved)
            co_return std::nullopt;
        std::optional<QString> reason;
        if (store)
            reason = store->lastError();
        co_return saveFailed(reason);
    }
};

} // namespace tv
