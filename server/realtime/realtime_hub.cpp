#include "realtime_hub.h"

#include "auth/jwt.h"
#include "auth/session_guard.h"
#include "rest/rest_handler.h"
#include "rest/schema_cache.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>
#include <QtCore/QSocketNotifier>
#include <QtWebSockets/QWebSocket>
#include <libpq-fe.h>

namespace tvb {

namespace {
const QString kTopicPrefix = QStringLiteral("realtime:");

QString text(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toString();
}

// A record field as the filter compares it: numbers and booleans in their text form.
QString fieldText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    return {};
}
} // namespace

RealtimeHub::RealtimeHub(PgConnection& db, const SchemaCache& schema, const Jwt& jwt, QObject* parent)
    : QObject(parent), m_db(db), m_schema(schema), m_jwt(jwt)
{
}

RealtimeHub::~RealtimeHub() = default;

void RealtimeHub::start(const QString& conninfo)
{
    m_listen.open(conninfo);
    m_listen.exec("LISTEN tv_row_changes");
    m_notifier = new QSocketNotifier(PQsocket(m_listen.raw()), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &RealtimeHub::drainNotifications);
}

void RealtimeHub::drainNotifications()
{
    if (!PQconsumeInput(m_listen.raw()))
        return;
    while (PGnotify* n = PQnotifies(m_listen.raw())) {
        const QByteArray payload(n->extra);
        PQfreemem(n);
        onRowChange(payload);
    }
}

void RealtimeHub::accept(std::unique_ptr<QWebSocket> socket)
{
    QWebSocket* s = socket.get();
    connect(s, &QWebSocket::textMessageReceived, this, [this, s](const QString& t) { onText(s, t); });
    connect(s, &QWebSocket::disconnected, this, [this, s] {
        auto it = m_clients.find(s);
        if (it != m_clients.end()) {
            it->second.socket.release()->deleteLater();
            m_clients.erase(it);
        }
    });
    Client c;
    c.socket = std::move(socket);
    m_clients.emplace(s, std::move(c));
}

void RealtimeHub::send(Client& c, const QJsonObject& frame)
{
    c.socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

void RealtimeHub::reply(Client& c, const QJsonObject& frame, const QString& status, const QJsonObject& response)
{
    send(c, {{"topic", frame.value("topic")},
             {"event", "phx_reply"},
             {"payload", QJsonObject{{"status", status}, {"response", response}}},
             {"ref", frame.value("ref")},
             {"join_ref", frame.value("join_ref")}});
}

void RealtimeHub::setToken(Client& c, const QString& token)
{
    if (token.isEmpty())
        return;
    c.claims = m_jwt.verify(token.toUtf8(), QDateTime::currentSecsSinceEpoch());
    if (c.claims && sessionState(m_db, *c.claims) != SessionState::live)
        c.claims.reset();
}

bool RealtimeHub::mayJoin(const Client& c, const QString& channel)
{
    if (!c.claims)
        return false;
    static const QRegularExpression business(QStringLiteral("^(?:retail_sync|invoices_sync)_(.+)$"));
    static const QRegularExpression personal(QStringLiteral("^(?:referrals_realtime|wallet_realtime)_(.+)$"));
    Caller caller{c.claims};
    if (const auto m = business.match(channel); m.hasMatch()) {
        return asCaller(m_db, caller, [&] {
            return m_db.scalar("SELECT public.tv_has_business_access($1)", {m.captured(1).toUtf8()}) == QByteArray("t");
        });
    }
    if (const auto m = personal.match(channel); m.hasMatch())
        return m.captured(1) == caller.uid();
    return true;
}

void RealtimeHub::onText(QWebSocket* socket, const QString& textFrame)
{
    auto it = m_clients.find(socket);
    if (it == m_clients.end())
        return;
    Client& c = it->second;
    QJsonParseError err;
    const QJsonObject frame = QJsonDocument::fromJson(textFrame.toUtf8(), &err).object();
    if (err.error != QJsonParseError::NoError)
        return;
    const QString topic = text(frame, "topic");
    const QString event = text(frame, "event");
    const QJsonObject payload = frame.value("payload").toObject();
    try {
        if (event == QLatin1String("heartbeat")) {
            reply(c, frame, "ok", {});
        } else if (event == QLatin1String("phx_join")) {
            setToken(c, text(payload, "access_token"));
            const QString channel = topic.startsWith(kTopicPrefix) ? topic.mid(kTopicPrefix.size()) : QString();
            if (channel.isEmpty() || !mayJoin(c, channel)) {
                reply(c, frame, "error", {{"reason", "Unauthorized: you may not join this channel"}});
                return;
            }
            Channel ch;
            ch.topic = topic;
            ch.joinRef = text(frame, "ref");
            const QJsonObject config = payload.value("config").toObject();
            ch.broadcastSelf = config.value("broadcast").toObject().value("self").toBool(false);
            QJsonArray accepted;
            int id = 1;
            for (const QJsonValue& v : config.value("postgres_changes").toArray()) {
                const QJsonObject pc = v.toObject();
                ChangeFilter f;
                f.event = text(pc, "event").isEmpty() ? QStringLiteral("*") : text(pc, "event").toUpper();
                f.table = text(pc, "table");
                const QString filter = text(pc, "filter");
                if (!filter.isEmpty()) {
                    static const QRegularExpression eq(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)=eq\\.(.*)$"));
                    const auto m = eq.match(filter);
                    if (!m.hasMatch()) {
                        reply(c, frame, "error", {{"reason", "Only column=eq.value filters are supported"}});
                        return;
                    }
                    f.column = m.captured(1);
                    f.value = m.captured(2);
                }
                if (!m_schema.table(f.table)) {
                    reply(c, frame, "error", {{"reason", "Unknown table " + f.table}});
                    return;
                }
                f.id = id++;
                ch.changes.append(f);
                QJsonObject echo = pc;
                echo.insert("id", f.id);
                accepted.append(echo);
            }
            c.channels.insert(topic, ch);
            reply(c, frame, "ok", {{"postgres_changes", accepted}});
        } else if (event == QLatin1String("phx_leave")) {
            c.channels.remove(topic);
            reply(c, frame, "ok", {});
        } else if (event == QLatin1String("access_token")) {
            setToken(c, text(payload, "access_token"));
        } else if (event == QLatin1String("broadcast")) {
            if (!c.channels.contains(topic))
                return;
            for (auto& [s, other] : m_clients) {
                if (!other.channels.contains(topic) || (&other == &c && !other.channels.value(topic).broadcastSelf))
                    continue;
                send(other, {{"topic", topic}, {"event", "broadcast"}, {"payload", payload}, {"ref", QJsonValue()}});
            }
        }
    } catch (const std::exception& e) {
        reply(c, frame, "error", {{"reason", QString::fromUtf8(e.what())}});
    }
}

std::optional<QJsonObject> RealtimeHub::readable(const Client& c, const QJsonObject& change)
{
    if (!c.claims)
        return std::nullopt;
    const QString table = text(change, "table");
    const TableInfo* info = m_schema.table(table);
    if (!info)
        return std::nullopt;
    Caller caller{c.claims};
    if (text(change, "type") != QLatin1String("DELETE")) {
        // The row as this subscriber's access rules let it see it.
        const auto row = asCaller(m_db, caller, [&] {
            return m_db.scalar("SELECT row_to_json(_t)::text FROM public." + quoteIdent(info->name) + " AS _t WHERE _t.id::text = $1",
                               {text(change, "id").toUtf8()});
        });
        if (!row)
            return std::nullopt;
        return QJsonDocument::fromJson(*row).object();
    }
    const QJsonObject old = change.value("old_record").toObject();
    if (!text(change, "business_id").isEmpty())
        return asCaller(m_db, caller, [&] {
                   return m_db.scalar("SELECT public.tv_has_business_access($1)", {text(change, "business_id").toUtf8()});
               }) == QByteArray("t")
            ? std::optional(old)
            : std::nullopt;
    if (table == QLatin1String("businesses"))
        return text(old, "owner_id") == caller.uid() ? std::optional(old) : std::nullopt;
    if (table == QLatin1String("profiles") || table == QLatin1String("user_device_tokens"))
        return (text(old, "id") == caller.uid() || text(old, "user_id") == caller.uid()) ? std::optional(old) : std::nullopt;
    return std::nullopt;
}

void RealtimeHub::onRowChange(const QByteArray& payload)
{
    const QJsonObject change = QJsonDocument::fromJson(payload).object();
    const QString table = text(change, "table");
    const QString type = text(change, "type");
    for (auto& [s, c] : m_clients) {
        for (const Channel& ch : std::as_const(c.channels)) {
            for (const ChangeFilter& f : ch.changes) {
                if (f.table != table || (f.event != QLatin1String("*") && f.event != type))
                    continue;
                const QJsonObject probe = type == QLatin1String("DELETE") ? change.value("old_record").toObject() : change.value("record").toObject();
                if (!f.column.isEmpty() && !change.value("truncated").toBool() && fieldText(probe.value(f.column)) != f.value)
                    continue;
                std::optional<QJsonObject> row;
                try {
                    row = readable(c, change);
                } catch (const std::exception&) {
                    row.reset();
                }
                if (!row || (!f.column.isEmpty() && fieldText(row->value(f.column)) != f.value))
                    continue;
                QJsonObject data{{"table", table}, {"schema", "public"}, {"type", type},
                                 {"commit_timestamp", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
                if (type == QLatin1String("DELETE")) {
                    data.insert("old_record", *row);
                    data.insert("record", QJsonObject());
                } else {
                    data.insert("record", *row);
                    data.insert("old_record", change.value("old_record").isObject() ? change.value("old_record") : QJsonObject());
                }
                send(c, {{"topic", ch.topic},
                         {"event", "postgres_changes"},
                         {"payload", QJsonObject{{"ids", QJsonArray{f.id}}, {"data", data}}},
                         {"ref", QJsonValue()}});
            }
        }
    }
}

} // namespace tvb
