/*
 * Turns the backend's JSON into referral values. A record and the stats read their fields through
 * a JsonRowReader, whose finish() decides whether the whole read counts, and a failure gives
 * nullopt rather than a half-filled value. A record then reads its three dates on its own, after
 * the other fields. The answer to an applied code has no failing path.
 */
#include "referral_record.h"

#include "core/utils/json_row_reader.h"

#include <QtCore/QJsonObject>

namespace tv::more {

namespace {

// Absent or null: none. Present: ISO-8601 text, else the read fails.
bool readReferralInstant(const QJsonObject& json, const char* key, std::optional<QDateTime>& out, QString* error)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    QDateTime when;
    if (v.isString()) {
        when = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        // The second format is tried only when the first finds no date. A number, an empty text or
        // a malformed one leaves the date invalid, and the key is reported below.
        if (!when.isValid())
            when = QDateTime::fromString(v.toString(), Qt::ISODate);
    }
    if (!when.isValid()) {
        if (error)
            *error = QString::fromLatin1(key);
        return false;
    }
    out = when;
    return true;
}

} // namespace

std::optional<ReferralRecord> ReferralRecord::fromJson(const QJsonObject& json, const QDateTime& now, QString* error)
{
    ReferralRecord r;
    JsonRowReader read(json);
    read.anyText("id", r.id);
    read.text("referred_user_name", r.referredUserName);
    read.text("status", r.status);
    read.money("reward_amount", r.rewardAmount);
    if (!read.finish(error))
        return std::nullopt;
    std::optional<QDateTime> created;
    // The chain stops at the first unreadable date, so the reported key is the earliest bad one in
    // the order created, qualified, rewarded.
    if (!readReferralInstant(json, "created_at", created, error) || !readReferralInstant(json, "qualified_at", r.qualifiedAt, error) ||
        !readReferralInstant(json, "rewarded_at", r.rewardedAt, error))
        return std::nullopt;
    // Only an absent or null created_at falls back to the caller's time; a malformed one has
    // already returned above.
    r.createdAt = created.value_or(now);
    return r;
}

QString ReferralRecord::statusLabel() const
{
    static const std::pair<const char*, const char*> kLabels[] = {
        {"pending", "Pending"}, {"qualified", "Qualified"}, {"rewarded", "Rewarded"}, {"cancelled", "Cancelled"}, {"rejected", "Rejected"},
    };
    // The comparison is case-sensitive: "PENDING" matches no row and comes back unchanged.
    for (const auto& [stored, label] : kLabels)
        if (status == QLatin1String(stored))
            return QString::fromLatin1(label);
    return status;
}

std::optional<ReferralStats> ReferralStats::fromJson(const QJsonObject& json, QString* error)
{
    ReferralStats s;
    JsonRowReader read(json);
    read.text("referral_code", s.referralCode);
    read.integer("total_referrals", s.totalReferrals);
    read.integer("pending_referrals", s.pendingReferrals);
    read.integer("rewarded_referrals", s.rewardedReferrals);
    read.money("total_earned", s.totalEarned);
    read.money("wallet_balance", s.walletBalance);
    read.flag("has_applied_code", s.hasAppliedCode);
    if (!read.finish(error))
        return std::nullopt;
    return s;
}

ReferralApplyAnswer ReferralApplyAnswer::fromJson(const QJsonObject& json)
{
    ReferralApplyAnswer a;
    // Only a JSON true counts as success; a missing key, null or the text "true" gives false.
    a.success = json.value(QLatin1String("success")).toBool(false);
    const QJsonValue message = json.value(QLatin1String("message"));
    if (message.isString())
        a.message = message.toString();
    const QJsonValue error = json.value(QLatin1String("error"));
    if (error.isString())
        a.error = error.toString();
    return a;
}

} // namespace tv::more
