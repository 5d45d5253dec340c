#pragma once
// The hub's own database connection, apart from the one requests use: who may join a business's
// channel, and what one row change delivers to whom — one statement per change, however many
// sockets subscribe.
#include "pg/pg_connection.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

#include <optional>

namespace tvb {

class RowAccess {
public:
    // The row as it now stands (the old row for a delete) and the accounts that may read it.
    struct Delivery {
        QJsonObject record;
        QSet<QString> readers;
        bool everyone = false; // every signed-in account reads this table
    };

    // Connects and reads which tables announce their changes; throws PgError.
    void open(const QString& conninfo);

    // The columns of each table that announces its changes.
    const QHash<QString, QSet<QString>>& tables() const { return m_tables; }

    // Nothing when the row is gone again or nobody may read it. `old` is null when unknown.
    std::optional<Delivery> delivery(const QString& table, const QString& type, const QString& id, const QJsonObject& old);
    // Whether the session with these claims has access to the business.
    bool mayJoinBusiness(const QJsonObject& claims, const QString& businessId);
    // Whether the token's session still stands (not signed out, revoked or blocked).
    bool sessionLive(const QJsonObject& claims);

private:
    template <typename F>
    auto reconnecting(F&& fn);
    void markReader();

    PgConnection m_db;
    QHash<QString, QSet<QString>> m_tables;
};

} // namespace tvb
