/*
 * Reads account profiles straight from the backend and sends changes to them through the sync
 * queue. Both reads end in firstProfile(), which separates "no such profile" (an empty result)
 * from a failure (an exception). The writes each build a map of columns and pass it to
 * queueProfileChange(); their true means queued, not accepted by the backend. A caller that needs
 * the backend's answer awaits the write first and then gives its result to sendNow().
 */
#include "profile_repository.h"

#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/offline_repository.h"
#include "core/offline/push_within.h"
#include "core/security/quarn_input_guard.h"
#include "core/utils/text_values.h"

#include <QtCore/QJsonArray>

#include <stdexcept>

namespace tv {

namespace {

// The parameters are taken by value because a coroutine may be suspended after its caller's own
// variables are gone; references could then dangle.
QCoro::Task<bool> queueProfileChange(QString id, SyncOperation operation, QVariantMap values)
{
    co_return co_await OfflineRepository::instance().queueRemoteOnly(ProfileRepository::kTable, id, operation, values);
}

// The one row of an answer, none for no rows; a failed request or an unreadable row throws.
std::optional<UserProfile> firstProfile(const BackendResult<QJsonArray>& answer)
{
    if (!answer.ok())
        throw std::runtime_error(answer.errorText().toStdString());
    if (!answer.value || answer.value->isEmpty())
        return std::nullopt;
    // fromJson() puts the offending key in here, so the exception's message names it.
    QString bad;
    auto profile = UserProfile::fromJson(answer.value->first().toObject(), &bad);
    if (!profile)
        throw std::runtime_error(("unreadable profile row (" + bad + ")").toStdString());
    return profile;
}

} // namespace

QCoro::Task<std::optional<UserProfile>> ProfileRepository::fetch(QString id, std::chrono::milliseconds limit)
{
    const auto answer = co_await BackendClient::instance().from(kTable).select().eq(QStringLiteral("id"), id).limit(1).timeout(limit).execute();
    co_return firstProfile(answer);
}

// Each form becomes its own equality filter and a row matching one of them is enough. No order is
// asked for, so if several rows match, the caller cannot rely on which one comes back.
QCoro::Task<std::optional<UserProfile>> ProfileRepository::fetchByMobile(QStringList forms, std::chrono::milliseconds limit)
{
    QList<BackendFilter> any;
    for (const QString& form : forms)
        any.append(BackendFilter::eq(QStringLiteral("mobile_number"), form));
    const auto answer = co_await BackendClient::instance().from(kTable).select().anyOf(any).limit(1).timeout(limit).execute();
    co_return firstProfile(answer);
}

QCoro::Task<bool> ProfileRepository::create(UserProfile profile)
{
    const QString id = trimmedOr(profile.id);
    // This must come before toRow(), which copies the number into the row. The profile is a
    // by-value parameter, so the caller's own keeps its number as typed.
    profile.mobileNumber = QuarnInputGuard::sanitizeDigitsOnly(profile.mobileNumber);
    const QVariantMap row = profile.toRow();
    co_return co_await queueProfileChange(id, SyncOperation::insert, row);
}

// Only these four columns are sent; a changed email or mobile number in the given profile is not
// saved by this call. A missing or blank picture path goes out as null, which clears the column
// instead of leaving the old picture.
QCoro::Task<bool> ProfileRepository::saveDetails(QString id, UserProfile profile)
{
    const QVariantMap values{{QStringLiteral("full_name"), profile.fullName},
                             {QStringLiteral("address"), profile.address},
                             {QStringLiteral("cnic"), profile.cnic},
                             {QStringLiteral("profile_pic_url"), trimmedOr(profile.profilePicPath).isEmpty() ? QVariant() : QVariant(*profile.profilePicPath)}};
    co_return co_await queueProfileChange(id, SyncOperation::update, values);
}

// The text is stored exactly as given. No hashing happens here, so the caller has to pass a
// finished verifier.
QCoro::Task<bool> ProfileRepository::savePin(QString id, QString verifier)
{
    const QVariantMap values{{QStringLiteral("pin"), verifier}};
    co_return co_await queueProfileChange(id, SyncOperation::update, values);
}

QCoro::Task<bool> ProfileRepository::saveBiometric(QString id, bool enabled)
{
    const QVariantMap values{{QStringLiteral("is_biometric_enabled"), enabled}};
    co_return co_await queueProfileChange(id, SyncOperation::update, values);
}

QCoro::Task<bool> ProfileRepository::markBlocked(QString id, QDateTime at)
{
    // The time is converted to UTC before it is written, so 17:30 on a device five hours ahead is
    // sent as 12:30 with a "Z".
    const QVariantMap values{{QStringLiteral("is_blocked"), true}, {QStringLiteral("blocked_at"), at.toUTC().toString(Qt::ISODateWithMs)}};
    co_return co_await queueProfileChange(id, SyncOperation::update, values);
}

QCoro::Task<SyncEngine::Outcome> ProfileRepository::sendNow(bool queued, QString id, std::chrono::milliseconds limit)
{
    // Without a queued change there is nothing to push, so this answers at once and no time is
    // spent waiting.
    if (!queued)
        co_return SyncEngine::Outcome::refused(QStringLiteral("the change could not be queued for the server"));
    co_return co_await pushWithin(kTable, id, limit);
}

} // namespace tv
