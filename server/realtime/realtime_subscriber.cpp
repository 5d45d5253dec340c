/*
 * Keeps a socket's verified claims and answers from them which account, session and device it
 * speaks for.
 */
#include "realtime_subscriber.h"

#include "subscriber_link.h"

#include <QtCore/QUuid>

namespace tvb {

RealtimeSubscriber::~RealtimeSubscriber()
{
    // The link lives in the socket's thread and goes there.
    link->deleteLater();
}

void RealtimeSubscriber::setClaims(std::optional<QJsonObject> claims)
{
    // Any other role counts as no token at all.
    if (claims && claims->value(QLatin1String("role")).toString() != QLatin1String("authenticated"))
        claims.reset();
    m_claims = std::move(claims);
    operatorRight.reset();
    m_expiresAt = m_claims ? qint64(m_claims->value(QLatin1String("exp")).toDouble()) : 0;
}

QString RealtimeSubscriber::account(qint64 nowSecs) const
{
    // The expiry second itself is already too late: exp 1000 fails at 1000.
    if (!m_claims || m_expiresAt <= nowSecs)
        return {};
    return m_claims->value(QLatin1String("sub")).toString();
}

QString RealtimeSubscriber::claimedId(const char* key) const
{
    // Parsing evens out case and braces, so ids compare as plain text.
    const QUuid id = m_claims ? QUuid::fromString(m_claims->value(QLatin1String(key)).toString()) : QUuid();
    return id.isNull() ? QString() : id.toString(QUuid::WithoutBraces);
}

} // namespace tvb
