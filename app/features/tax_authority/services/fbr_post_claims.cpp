/*
 * Asks the shop's backend, through two remote calls, whether this PC may post a bill to the tax
 * authority, and tells it afterwards how that post ended. Both methods first fetch this PC's
 * fingerprint, check after each wait that the app context still lives, and send business, bill and
 * PC together. A settle belongs to an earlier claim answered "claimed". Failures are logged, not
 * handed to the caller; a claim that fails reads as unreachable.
 */
#include "fbr_post_claims.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/services/device_session_service.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonObject>

namespace tv {

QCoro::Task<FbrPostClaim> BackendFbrPostClaims::claim(QString businessId, QString invoiceId)
{
    try {
        // The owner's own PCs carry no device row: each names itself by its fingerprint.
        const ContextAlive alive = ContextAlive::of(m_context);
        QCoro::Task<QString> naming = m_context.service<DeviceSessionService>().getDeviceFingerprint();
        const QString pc = co_await naming;
        // The wait may outlast the context, and the next lines use m_context again, so the check
        // has to stand between them.
        alive.check();
        const QJsonObject params{{"p_business_id", businessId}, {"p_invoice_id", invoiceId}, {"p_pc", pc}};
        QCoro::Task<BackendResult<QJsonValue>> asking = m_context.service<BackendClient>().rpc(QStringLiteral("claim_fbr_post"), params);
        const BackendResult<QJsonValue> answer = co_await asking;
        alive.check();
        if (!answer.ok()) {
            notice(QStringLiteral("FBR post claim not answered: "), answer.errorText());
            co_return FbrPostClaim::unreachable;
        }
        // A missing or non-text reply becomes an empty string, matches none of the four words and
        // ends as unreachable, so an unknown reply never starts a post.
        const QString word = answer.value.value_or(QJsonValue()).toString();
        if (word == QLatin1String("claimed"))
            co_return FbrPostClaim::claimed;
        if (word == QLatin1String("busy"))
            co_return FbrPostClaim::busy;
        if (word == QLatin1String("answered"))
            co_return FbrPostClaim::answered;
        if (word == QLatin1String("posted"))
            co_return FbrPostClaim::posted;
        notice(QStringLiteral("FBR post claim answered: "), word);
    } catch (...) {
        notice(QStringLiteral("FBR post claim error: "), error_hooks::currentExceptionText());
    }
    co_return FbrPostClaim::unreachable;
}

QCoro::Task<> BackendFbrPostClaims::settle(QString businessId, QString invoiceId, FbrPostOutcome outcome)
{
    try {
        const ContextAlive alive = ContextAlive::of(m_context);
        QCoro::Task<QString> naming = m_context.service<DeviceSessionService>().getDeviceFingerprint();
        const QString pc = co_await naming;
        alive.check();
        // "lost" is the fallback of the chain: an outcome added to the enum without a branch here
        // would be told as possibly taken, not as free to post again.
        const QString word = outcome == FbrPostOutcome::unsent     ? QStringLiteral("unsent")
                             : outcome == FbrPostOutcome::answered ? QStringLiteral("answered")
                                                                   : QStringLiteral("lost");
        const QJsonObject params{{"p_business_id", businessId}, {"p_invoice_id", invoiceId}, {"p_outcome", word}, {"p_pc", pc}};
        QCoro::Task<BackendResult<QJsonValue>> telling = m_context.service<BackendClient>().rpc(QStringLiteral("settle_fbr_post"), params);
        const BackendResult<QJsonValue> answer = co_await telling;
        alive.check();
        // An unsettled claim runs out by itself; one whose post never left is then read as posted,
        // which only ever asks the owner to check, never posts twice.
        if (!answer.ok())
            notice(QStringLiteral("FBR post claim not settled: "), answer.errorText());
    } catch (...) {
        notice(QStringLiteral("FBR post claim error: "), error_hooks::currentExceptionText());
    }
}

} // namespace tv
