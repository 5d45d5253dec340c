/*
 * Writes the JSON text of outgoing frames and handles the filters behind row changes.
 * readFilters() checks a join's entries and numbers them, passes() tests a changed row against one
 * filter, and rowChange() names the filters that matched by those numbers. The functions keep no
 * state between calls, so the caller has to store the filters with the channel.
 */
#include "realtime_frames.h"

#include "realtime_limits.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>

namespace tvb::frames {

namespace {

QString field(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toString();
}

// A record field as a filter compares it: numbers and booleans in their text form.
QString fieldText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Seventeen significant digits keep different doubles apart, and a whole number gets no
    // decimal point: 42 becomes "42" and matches "=eq.42".
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    // Null, missing fields, arrays and objects all compare as empty text.
    return {};
}

// A JSON string literal, quotes included.
QString quoted(const QString& s)
{
    // A QJsonDocument holds an array or an object, not a bare string, so the string is wrapped in
    // an array and the brackets are cut off: ["a"] becomes "a" with its quotes and escapes intact.
    const QByteArray array = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString text(const QJsonObject& frame)
{
    return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

} // namespace

QString reply(const QJsonObject& request, const QString& status, const QJsonObject& response)
{
    // ref and join_ref are copied untouched so that the client can match the answer to its
    // request.
    return text({{"topic", request.value("topic")},
                 {"event", "phx_reply"},
                 {"payload", QJsonObject{{"status", status}, {"response", response}}},
                 {"ref", request.value("ref")},
                 {"join_ref", request.value("join_ref")}});
}

QString broadcast(const QString& topic, const QJsonObject& payload)
{
    // The ref is null because this frame answers no request.
    return text({{"topic", topic}, {"event", "broadcast"}, {"payload", payload}, {"ref", QJsonValue()}});
}

QString close(const QString& topic)
{
    return text({{"topic", topic}, {"event", "phx_close"}, {"payload", QJsonObject()}, {"ref", QJsonValue()}});
}

QString rowChange(const QString& topic, const QList<int>& ids, const QByteArray& data)
{
    QString idList;
    for (int id : ids)
        idList += (idList.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(id);
    // Joined by hand so that data, already serialised, is not parsed and written again for each
    // frame. It must therefore be one complete JSON value, and the topic needs quoting because
    // part of it is the client's own text.
    return QStringLiteral("{\"topic\":") + quoted(topic) + QStringLiteral(",\"event\":\"postgres_changes\",\"payload\":{\"ids\":[") + idList
        + QStringLiteral("],\"data\":") + QString::fromUtf8(data) + QStringLiteral("},\"ref\":null}");
}

std::variant<QList<ChangeFilter>, QString> readFilters(const QJsonArray& changes, const QHash<QString, QSet<QString>>& tables,
                                                       QJsonArray* accepted)
{
    // The column has at most 63 characters and the value is all that follows "=eq.", line breaks
    // included: "business_id=eq.b1" gives "business_id" and "b1".
    static const QRegularExpression eq(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]{0,62})=eq\\.(.*)$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    static const QSet<QString> events{"*", "INSERT", "UPDATE", "DELETE"};
    if (changes.size() > realtime::kMaxFiltersPerChannel)
        return QStringLiteral("At most %1 postgres_changes per channel").arg(realtime::kMaxFiltersPerChannel);
    QList<ChangeFilter> out;
    int id = 1;
    // The first bad entry refuses the whole join; accepted may already hold earlier entries then,
    // and the caller ignores them.
    for (const QJsonValue& v : changes) {
        const QJsonObject pc = v.toObject();
        ChangeFilter f;
        f.event = field(pc, "event").isEmpty() ? QStringLiteral("*") : field(pc, "event").toUpper();
        f.table = field(pc, "table");
        if (!events.contains(f.event))
            return QStringLiteral("Unknown event ") + f.event.left(32);
        const auto columns = tables.constFind(f.table);
        // The client's text is shortened in the reason, so an overlong name is not sent back
        // whole.
        if (columns == tables.cend())
            return QStringLiteral("Unknown table ") + f.table.left(64);
        if (const QString filter = field(pc, "filter"); !filter.isEmpty()) {
            const auto m = eq.match(filter);
            if (!m.hasMatch())
                return QStringLiteral("Only column=eq.value filters are supported");
            f.column = m.captured(1);
            f.value = m.captured(2);
            if (!columns->contains(f.column))
                return QStringLiteral("Unknown column ") + f.column;
            if (f.value.size() > realtime::kMaxFilterValue)
                return QStringLiteral("A filter value has at most %1 characters").arg(realtime::kMaxFilterValue);
        }
        // Ids run from 1 in the order of the entries and are unique only within one channel.
        f.id = id++;
        out.append(f);
        // The echo keeps the client's own spelling, so "insert" comes back in lower case although
        // the filter stores "INSERT".
        QJsonObject echo = pc;
        echo.insert("id", f.id);
        accepted->append(echo);
    }
    return out;
}

bool passes(const ChangeFilter& f, const QString& table, const QString& type, const QJsonObject& record)
{
    if (f.table != table || (f.event != QLatin1String("*") && f.event != type))
        return false;
    // A filter without a column takes every row of its table.
    return f.column.isEmpty() || fieldText(record.value(f.column)) == f.value;
}

} // namespace tvb::frames
