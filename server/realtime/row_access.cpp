/*
 * Asks PostgreSQL, over one connection, what a changed row delivers and what a session may do.
 * open must come first: it connects, marks the connection as a row reader and loads the columns of
 * the announcing tables. The later questions go through reconnecting, which restores both the
 * connection and its mark before a second try. Operator and business questions run through
 * asCaller with the caller's claims, whereas delivery hands over the subscribed session ids and
 * gets back those that may read the row.
 */
#include "row_access.h"

#include "auth/session_guard.h"
#include "rest/rest_handler.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>

namespace tvb {

// A statement that failed because PostgreSQL went away (a restart) runs once more on a fresh
// connection; any other failure is the caller's.
template <typename F>
auto RowAccess::reconnecting(F&& fn)
{
    try {
        return fn();
    } catch (const PgError&) {
        if (m_db.isOpen())
            throw;
    }
    // SET lasts only as long as the database session, so a new connection must be marked again
    // before fn runs. A PgError from these steps or from the second run goes to the caller.
    m_db.ensureOpen();
    markReader();
    return fn();
}

// Shop records are closed to the server's own role but for connections that say they read rows
// for delivery; only this connection ever says so, and it only reads.
void RowAccess::markReader()
{
    m_db.exec("SET tv.row_reader = 'on'");
}

void RowAccess::open(const QString& conninfo)
{
    m_db.open(conninfo);
    markReader();
    const PgResult r = m_db.exec(
        "SELECT c.relname, a.attname FROM pg_class c "
        "JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = 'public' "
        "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "WHERE EXISTS (SELECT 1 FROM pg_trigger t JOIN pg_proc p ON p.oid = t.tgfoid "
        "              WHERE t.tgrelid = c.oid AND p.proname = 'tv_notify_change')");
    // Cleared after the query, so a throw above keeps the former map. The query gives one row per
    // column: (orders, id) and (orders, total) end as one entry with two names.
    m_tables.clear();
    for (int i = 0; i < r.rows(); ++i)
        m_tables[r.text(i, 0)].insert(r.text(i, 1));
}

std::optional<RowAccess::Delivery> RowAccess::delivery(const QString& table, const QString& type, const QString& id,
                                                       const QJsonObject& old, const QStringList& sessions)
{
    const PgParam oldParam = old.isEmpty() ? PgParam() : PgParam(QJsonDocument(old).toJson(QJsonDocument::Compact));
    // Only well-formed ids travel, so one odd claim cannot fail the whole change.
    QByteArrayList ids;
    for (const QString& s : sessions)
        if (const QUuid u = QUuid::fromString(s); !u.isNull())
            ids.append(u.toByteArray(QUuid::WithoutBraces));
    // Two valid ids become {id1,id2} and none become {}, an empty array rather than NULL.
    const QByteArray sessionArray = '{' + ids.join(',') + '}';
    const auto answer = reconnecting([&] {
        return m_db.scalar("SELECT realtime.row_delivery($1, $2, $3, $4::jsonb, $5::uuid[])",
                           {table.toUtf8(), type.toUtf8(), id.toUtf8(), oldParam, sessionArray});
    });
    if (!answer)
        return std::nullopt;
    // Keys absent from the answer read as an empty object, empty text or no sessions.
    const QJsonObject o = QJsonDocument::fromJson(*answer).object();
    Delivery d;
    d.record = o.value(QLatin1String("record")).toObject();
    d.business = o.value(QLatin1String("business")).toString();
    for (const QJsonValue& v : o.value(QLatin1String("sessions")).toArray())
        d.sessions.insert(v.toString());
    return d;
}

bool RowAccess::sessionLive(const QJsonObject& claims)
{
    return reconnecting([&] { return sessionState(m_db, claims) == SessionState::live; });
}

bool RowAccess::isOperator(const QJsonObject& claims)
{
    const Caller caller{claims};
    return reconnecting([&] {
        return asCaller(m_db, caller, [&] { return m_db.scalar("SELECT public.tv_is_operator()") == QByteArray("t"); });
    });
}

bool RowAccess::mayJoinBusiness(const QJsonObject& claims, const QString& businessId)
{
    const Caller caller{claims};
    const QUuid session = QUuid::fromString(claims.value(QLatin1String("session_id")).toString());
    if (session.isNull())
        return false;
    return reconnecting([&] {
        // Compared with f, so a NULL answer refuses the join just as a paused device does.
        if (m_db.scalar("SELECT auth.device_paused($1::uuid)", {session.toByteArray(QUuid::WithoutBraces)}) != QByteArray("f"))
            return false;
        return asCaller(m_db, caller, [&] {
            return m_db.scalar("SELECT public.tv_has_business_access($1)", {businessId.toUtf8()}) == QByteArray("t");
        });
    });
}

} // namespace tvb
