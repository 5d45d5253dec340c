#pragma once
// What the backend tells an account about its referrals: one person it referred, its figures,
// a page of its history and the answer to applying a code. Read-only values.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

class QJsonObject;

namespace tv::more {

// One person the account referred.
struct ReferralRecord {
    QString id;
    QString referredUserName = QStringLiteral("User");
    // "pending", "qualified", "rewarded", "cancelled", "rejected", or whatever newer status the
    // backend sends, which is shown as it came.
    QString status = QStringLiteral("pending");
    Money rewardAmount = Money::fromRupees(100);
    QDateTime createdAt;
    std::optional<QDateTime> qualifiedAt;
    std::optional<QDateTime> rewardedAt;

    // A date that is present but no ISO-8601 text, or a value of the wrong kind, fails the
    // whole record (its key in *error): a history that cannot be read is not half shown.
    static std::optional<ReferralRecord> fromJson(const QJsonObject& json, const QDateTime& now, QString* error = nullptr);

    bool isRewarded() const { return status == QLatin1String("rewarded"); }
    // The status as the user reads it (English; screens translate it).
    QString statusLabel() const;
};

// The account's own code and figures.
struct ReferralStats {
    std::optional<QString> referralCode;
    int totalReferrals = 0;
    int pendingReferrals = 0;
    int rewardedReferrals = 0;
    Money totalEarned;
    Money walletBalance;
    bool hasAppliedCode = false;

    static std::optional<ReferralStats> fromJson(const QJsonObject& json, QString* error = nullptr);
};

// One page of the history and how many records the backend holds in all.
struct ReferralHistoryPage {
    QList<ReferralRecord> records;
    int total = 0;
};

// The backend's word on an applied code: accepted with its message, or refused with its reason.
struct ReferralApplyAnswer {
    bool success = false;
    std::optional<QString> message;
    std::optional<QString> error;

    static ReferralApplyAnswer fromJson(const QJsonObject& json);
};

} // namespace tv::more
