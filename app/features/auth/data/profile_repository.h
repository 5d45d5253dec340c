#pragma once
// The account profiles as records. The backend keeps them alone (there is no local table): a
// change is queued under the account's id and carried by the sync engine like any other, and
// pushed at once for callers that must know the backend's answer; reads ask the backend.
#include "core/offline/sync_engine.h"
#include "features/auth/models/user_profile.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QStringList>

#include <chrono>
#include <optional>

namespace tv {

class ProfileRepository {
public:
    static inline const QString kTable = QStringLiteral("profiles");

    // The account's profile; none when the backend has none. Throws when the backend did not
    // answer or its row cannot be read.
    static QCoro::Task<std::optional<UserProfile>> fetch(QString id, std::chrono::milliseconds limit);
    // The first profile stored under one of these exact forms of a mobile number.
    static QCoro::Task<std::optional<UserProfile>> fetchByMobile(QStringList forms, std::chrono::milliseconds limit);

    // Each queues one change of the profile with that id and answers whether it was queued.
    // A new account's whole profile; its mobile number is sent as digits only.
    static QCoro::Task<bool> create(UserProfile profile);
    // The name, address, CNIC and picture a user edits.
    static QCoro::Task<bool> saveDetails(QString id, UserProfile profile);
    static QCoro::Task<bool> savePin(QString id, QString verifier);
    static QCoro::Task<bool> saveBiometric(QString id, bool enabled);
    static QCoro::Task<bool> markBlocked(QString id, QDateTime at);

    // After one of the writes above (queued: what it answered), the profile's waiting change sent
    // now: "unreachable" when no answer came within the limit, refused when nothing was queued.
    static QCoro::Task<SyncEngine::Outcome> sendNow(bool queued, QString id, std::chrono::milliseconds limit);
};

} // namespace tv
