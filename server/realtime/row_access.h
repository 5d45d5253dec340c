#pragma once
// The hub's own database connection, apart from the one requests use: who may join a business's
// channel, and what one row change delivers to which sessions — one statement per change, however
// many sockets subscribe.
#include "pg/pg_connection.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <optional>

namespace tvb {

class RowAccess {
public:
    // The row as it now stands (the old row for a delete), the business it belongs to (empty for
    // an account's own rows) and the sessions, of those asked about, that may read it now.
    struct Delivery {
        QJsonObject record;
        QString business;
        QSet<QString> sessions;
    };

    // Connects and reads which tables announce their changes; throws PgError.
    void open(const QString& conninfo);

    // The columns of each table that announces its changes.
    const QHash<QString, QSet<QString>>& tables() const { return m_tables; }

    // Nothing when the row is gone again. `old` is null when unknown; `sessions` are the auth
    // sessions of the sockets that subscribe to the table.
    std::optional<Delivery> delivery(const QString& table, const QString& type, const QString& id, const QJsonObject& old,
                                     const QStringList& sessions);
    // Whether the session with these claims has access to the business now: a paused device has
    // not.
    bool mayJoinBusiness(const QJsonObject& claims, const QString& businessId);
    // Whether the token's session still stands (not signed out, revoked or blocked).
    bool sessionLive(const QJsonObject& claims);
    // Whether the session with these claims holds the operator role now (never a linked device's).
    bool isOperator(const QJsonObject& claims);

private:
    template <typename F>
    auto reconnecting(F&& fn);
    void markReader();

    PgConnection m_db;
    QHash<QString, QSet<QString>> m_tables;
};

} // namespace tvb
