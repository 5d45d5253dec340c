/*
 * Wraps four backend requests of the referral programme and turns their loosely typed JSON into
 * values the caller can use without checking the transport. A request passes through the same
 * stages: the backend error is looked at first, then the shape of the body, then the content, and
 * each stage has its own early return. The three remote procedures hand their bodies to the
 * fromJson readers of the models, while the user's own code is read straight from a table row.
 * Nothing is cached here, so a repeated call asks the backend again.
 */
#include "referral_service.h"

#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace tv::more {

namespace {

// The line a failed call logs: the operation, then what the backend said.
void noteReferralBackendError(const char* operation, const BackendError& error)
{
    // The operation fills %1, so "getReferralStats" logs as "ReferralService.getReferralStats
    // backend error: " followed by the backend's message.
    notice(QStringLiteral("ReferralService.%1 backend error: ").arg(QLatin1String(operation)), error.message);
}

} // namespace

// Reads the session anew on each call, so the answer follows a sign-in or sign-out.
// ReferralNotifier compares it with the id it loaded for to notice a change of account.
QString ReferralService::currentUserId() const
{
    const auto& session = m_client.auth().session();
    return session ? session->user.id : QString();
}

QCoro::Task<std::optional<ReferralStats>> ReferralService::getReferralStats()
{
    try {
        QCoro::Task<BackendResult<QJsonValue>> asking = m_client.rpc(QStringLiteral("get_referral_stats"));
        const BackendResult<QJsonValue> answer = co_await std::move(asking);
        if (!answer.ok()) {
            noteReferralBackendError("getReferralStats", *answer.error);
            co_return std::nullopt;
        }
        // A missing value, or one that is not an object, becomes an empty object here and then
        // fails the "success" test below, so neither needs a branch of its own.
        const QJsonObject body = answer.value ? answer.value->toObject() : QJsonObject();
        // toBool(false) gives false for anything but a JSON boolean: the string "true" or the
        // number 1 counts as no success. This exit logs nothing, unlike the others.
        if (body.value(QLatin1String("success")).toBool(false) != true)
            co_return std::nullopt;
        QString failed;
        std::optional<ReferralStats> stats = ReferralStats::fromJson(body, &failed);
        if (!stats)
            notice(QStringLiteral("ReferralService.getReferralStats error: "), QStringLiteral("unreadable ") + failed);
        co_return stats;
    } catch (...) {
        notice(QStringLiteral("ReferralService.getReferralStats error: "), error_hooks::currentExceptionText());
    }
    co_return std::nullopt;
}

QCoro::Task<ReferralHistoryPage> ReferralService::getReferralHistory(int offset)
{
    try {
        // The offset counts records, not pages: with 20 to a page, the third page starts at 40.
        const QJsonObject params{{QStringLiteral("p_limit"), kHistoryPageSize}, {QStringLiteral("p_offset"), offset}};
        QCoro::Task<BackendResult<QJsonValue>> asking = m_client.rpc(QStringLiteral("get_referral_history"), params);
        const BackendResult<QJsonValue> answer = co_await std::move(asking);
        if (!answer.ok()) {
            noteReferralBackendError("getReferralHistory", *answer.error);
            co_return ReferralHistoryPage{};
        }
        const QJsonObject body = answer.value ? answer.value->toObject() : QJsonObject();
        if (body.value(QLatin1String("success")).toBool(false) != true)
            co_return ReferralHistoryPage{};
        ReferralHistoryPage page;
        // Taken once before the loop, so that the records of one page are all read against the
        // same moment.
        const QDateTime now = Clock::instance().now();
        for (const QJsonValue& element : body.value(QLatin1String("referrals")).toArray()) {
            QString failed;
            std::optional<ReferralRecord> record = ReferralRecord::fromJson(element.toObject(), now, &failed);
            // toObject() turns a non-object element into an empty object, so isObject() is tested
            // as well as the reader's result. One bad record gives up the whole page, including
            // the records already read: the caller gets a full page or an empty one, never one
            // with silent gaps that would shift the next offset.
            if (!record || !element.isObject()) {
                notice(QStringLiteral("ReferralService.getReferralHistory error: "), QStringLiteral("unreadable record ") + failed);
                co_return ReferralHistoryPage{};
            }
            page.records.append(std::move(*record));
        }
        // JSON numbers arrive as doubles; a missing or non-numeric total becomes 0. It is the
        // backend's figure and is not checked against the number of records read here.
        page.total = int(body.value(QLatin1String("total")).toDouble(0));
        co_return page;
    } catch (...) {
        notice(QStringLiteral("ReferralService.getReferralHistory error: "), error_hooks::currentExceptionText());
    }
    co_return ReferralHistoryPage{};
}

QCoro::Task<ReferralApplyAnswer> ReferralService::applyReferralCode(QString code)
{
    try {
        // For example " ab12 " is sent as "AB12". The notifier has done the same already, and
        // doing it twice changes nothing.
        const QJsonObject params{{QStringLiteral("p_code"), code.trimmed().toUpper()}};
        QCoro::Task<BackendResult<QJsonValue>> asking = m_client.rpc(QStringLiteral("apply_referral_code"), params);
        const BackendResult<QJsonValue> answer = co_await std::move(asking);
        if (!answer.ok()) {
            noteReferralBackendError("applyReferralCode", *answer.error);
            // No answer at all is the network's fault; the server's refusal says its own reason.
            ReferralApplyAnswer failed;
            // The || binds before the ?:, so either sign of a network failure picks the fixed
            // text; a status such as 400 without the network flag passes the backend's message on.
            failed.error = answer.error->isNetwork || answer.error->httpStatus == 0 ? kNetworkError : answer.error->message;
            co_return failed;
        }
        // Only the form is tested here. An object goes to fromJson whatever its "success" says,
        // because a refusal must reach the user with its reason.
        if (!answer.value || !answer.value->isObject()) {
            ReferralApplyAnswer odd;
            odd.error = QStringLiteral("Unexpected response format");
            co_return odd;
        }
        co_return ReferralApplyAnswer::fromJson(answer.value->toObject());
    } catch (...) {
        notice(QStringLiteral("ReferralService.applyReferralCode error: "), error_hooks::currentExceptionText());
    }
    // Reached only from the catch above: an exception is logged in detail but shown as a network
    // error.
    ReferralApplyAnswer failed;
    failed.error = kNetworkError;
    co_return failed;
}

QCoro::Task<std::optional<QString>> ReferralService::getMyReferralCode()
{
    try {
        const QString userId = currentUserId();
        // Without an id there is no row to ask for, so no request is made.
        if (userId.isEmpty())
            co_return std::nullopt;
        QCoro::Task<BackendResult<QJsonObject>> asking =
            m_client.from(QStringLiteral("profiles")).select(QStringLiteral("referral_code")).eq(QStringLiteral("id"), userId).maybeSingle();
        const BackendResult<QJsonObject> row = co_await std::move(asking);
        if (!row.ok()) {
            notice(QStringLiteral("ReferralService.getMyReferralCode error: "), row.errorText());
            co_return std::nullopt;
        }
        // No error and no value means that no profile row matched, which is a normal answer and is
        // not logged.
        if (!row.value)
            co_return std::nullopt;
        const QJsonValue code = row.value->value(QLatin1String("referral_code"));
        // A null, non-text or blank column counts as no code. The trimming is for this test only:
        // the code is returned as stored, so whoever compares it must trim it first.
        if (!code.isString() || code.toString().trimmed().isEmpty())
            co_return std::nullopt;
        co_return code.toString();
    } catch (...) {
        notice(QStringLiteral("ReferralService.getMyReferralCode error: "), error_hooks::currentExceptionText());
    }
    co_return std::nullopt;
}

} // namespace tv::more
