#pragma once
// What the hub knows of one realtime socket: its session and the channels it joined with their
// row-change filters. The socket itself lives behind its link, on the thread that accepted it.
#include "channel_rules.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tvb {

class SubscriberLink;

// One postgres_changes entry of a join: its event, table and optional column=eq.value.
struct ChangeFilter {
    QString event; // "*", "INSERT", "UPDATE", "DELETE"
    QString table;
    QString column;
    QString value;
    int id = 0;
};

struct JoinedChannel {
    QString topic;
    ChannelRule rule;
    bool broadcastSelf = false;
    QList<ChangeFilter> changes;
};

class RealtimeSubscriber {
public:
    explicit RealtimeSubscriber(SubscriberLink* link) : link(link) {}
    ~RealtimeSubscriber();
    RealtimeSubscriber(const RealtimeSubscriber&) = delete;

    // The session's claims; a token that failed to verify is `nullopt`.
    void setClaims(std::optional<QJsonObject> claims);
    const std::optional<QJsonObject>& claims() const { return m_claims; }
    // The signed-in account while its token is still valid at `nowSecs`; empty once it expired.
    QString account(qint64 nowSecs) const;
    // The token's auth session, and for a linked device its device row, written as the database
    // writes ids; empty when the token names none.
    QString sessionId() const { return claimedId("session_id"); }
    QString deviceId() const { return claimedId("device_session_id"); }

    SubscriberLink* const link;
    // Set once the socket is being closed: nothing more is sent to it.
    bool closing = false;
    // The account whose session joined the channels below; a token of another account has them
    // checked again.
    QString joinedAs;
    QHash<QString, JoinedChannel> channels; // by topic
    // Whether the session holds the operator role, as the database said at operatorCheckedAt
    // (seconds); nothing until asked, and nothing again once the token changes.
    std::optional<bool> operatorRight;
    qint64 operatorCheckedAt = 0;

private:
    QString claimedId(const char* key) const;

    std::optional<QJsonObject> m_claims;
    qint64 m_expiresAt = 0;
};

} // namespace tvb
