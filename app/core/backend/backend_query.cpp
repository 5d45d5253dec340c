/*
 * Collects the parts of one table query and turns them into a PostgREST request. The chained
 * setters send nothing; a bad column name is noted in m_problem, and request() turns it into a
 * refused request, which the client answers with an error before anything goes out. execute(),
 * single() and maybeSingle() build the request and hand it to fetchRows() or fetchOne(), which
 * shape the JSON answer into rows or one object.
 */
#include "backend_query.h"

#include "backend_client.h"
#include "query_encoding.h"

#include <QtCore/QJsonDocument>

namespace tv {

using namespace query_encoding;

namespace {
// With this Accept type PostgREST answers a bare object instead of an array, and status 406 when
// the result isn't exactly one row.
const QByteArray kObjectJson = QByteArrayLiteral("application/vnd.pgrst.object+json");

// The server's answer to a single-object read that matched nothing.
bool isNoRow(const BackendError& e)
{
    const QLatin1String zeroRows(" 0 rows"); // and not " 10 rows"
    // The code alone isn't enough, as it also stands for too many rows; the count is found only in
    // the text. The space put in front lets a text that begins with "0 rows" match too.
    return e.httpStatus == 406 && e.code == u"PGRST116" && (u' ' + e.details + u' ' + e.message).contains(zeroRows);
}

// Brings the answer to one shape: an array as it is, a single object as an array of one, an empty
// body as no rows.
QCoro::Task<BackendResult<QJsonArray>> fetchRows(BackendClient* client, BackendRequest request)
{
    const auto answer = co_await client->sendJson(std::move(request));
    if (!answer.ok())
        co_return BackendResult<QJsonArray>::failure(*answer.error);
    const QJsonValue v = answer.value.value_or(QJsonValue());
    if (v.isArray())
        co_return BackendResult<QJsonArray>::success(v.toArray());
    if (v.isObject())
        co_return BackendResult<QJsonArray>::success(QJsonArray{v});
    co_return BackendResult<QJsonArray>::success(QJsonArray{}); // return=minimal
}

// With maybe set, finding no row is a success without a value; otherwise it is an error. More than
// one row fails either way.
QCoro::Task<BackendResult<QJsonObject>> fetchOne(BackendClient* client, BackendRequest request, bool maybe)
{
    using Result = BackendResult<QJsonObject>;
    const auto answer = co_await client->sendJson(std::move(request));
    if (!answer.ok())
        co_return maybe && isNoRow(*answer.error) ? Result::success(std::nullopt) : Result::failure(*answer.error);
    // An empty body becomes null here and then an empty array below, so it counts as zero rows.
    const QJsonValue v = answer.value.value_or(QJsonValue());
    if (v.isObject())
        co_return Result::success(v.toObject());
    // A server that ignores the object Accept header still answers an array.
    const QJsonArray rows = v.toArray();
    if (rows.size() == 1 && rows.first().isObject())
        co_return Result::success(rows.first().toObject());
    if (maybe && rows.isEmpty())
        co_return Result::success(std::nullopt);
    co_return Result::failure(BackendError::local(QStringLiteral("expected one row, got %1").arg(rows.size())));
}
} // namespace

BackendQuery::BackendQuery(BackendClient* client, QString table) : m_client(client), m_table(std::move(table))
{
}

BackendQuery& BackendQuery::select(const QString& columns)
{
    m_select = compactSelect(columns);
    return *this;
}

// A query holds one action: a later write call replaces the action, body and returnRows of an
// earlier one, while filters and order stay.
BackendQuery& BackendQuery::write(Action action, const QJsonValue& body, bool returnRows)
{
    m_action = action;
    m_body = body;
    m_returnRows = returnRows;
    return *this;
}

BackendQuery& BackendQuery::insert(const QJsonValue& rows, bool returnRows)
{
    return write(Action::Insert, rows, returnRows);
}

BackendQuery& BackendQuery::upsert(const QJsonValue& rows, const QString& onConflict, bool returnRows)
{
    // Names are trimmed for the check, so "a, b" is accepted. Only the first problem is kept, and
    // it stops the query in request().
    for (const QString& column : onConflict.split(u',', Qt::SkipEmptyParts))
        if (!isIdentifier(column.trimmed()) && m_problem.isEmpty())
            m_problem = QStringLiteral("invalid conflict column: ") + column;
    m_onConflict = compactSelect(onConflict);
    return write(Action::Upsert, rows, returnRows);
}

// An upsert whose Prefer header asks for ignore-duplicates, so rows that already exist are left as
// they are instead of being merged.
BackendQuery& BackendQuery::insertMissing(const QJsonValue& rows, const QString& onConflict, bool returnRows)
{
    m_ignoreDuplicates = true;
    return upsert(rows, onConflict, returnRows);
}

BackendQuery& BackendQuery::update(const QJsonObject& values, bool returnRows)
{
    return write(Action::Update, values, returnRows);
}

BackendQuery& BackendQuery::remove(bool returnRows)
{
    return write(Action::Remove, QJsonValue(), returnRows);
}

BackendQuery& BackendQuery::in(const QString& column, const QStringList& values)
{
    QVariantList list;
    for (const QString& v : values)
        list << v;
    return in(column, list);
}

// Filters add up, each becoming its own parameter, and the server joins them with "and". Their
// problems are looked at in request().
BackendQuery& BackendQuery::where(const BackendFilter& filter)
{
    m_filters << filter;
    return *this;
}

// Calls add up in order of priority: order("a") then order("b", false, false) sends
// a.asc,b.desc.nullslast. Without nullsFirst the place of nulls is left to the server.
BackendQuery& BackendQuery::order(const QString& column, bool ascending, std::optional<bool> nullsFirst)
{
    if (!isIdentifier(column) && m_problem.isEmpty())
        m_problem = QStringLiteral("invalid order column: ") + column;
    QString term = column + (ascending ? QStringLiteral(".asc") : QStringLiteral(".desc"));
    if (nullsFirst)
        term += *nullsFirst ? QStringLiteral(".nullsfirst") : QStringLiteral(".nullslast");
    m_order << term;
    return *this;
}

BackendQuery& BackendQuery::limit(int rows)
{
    m_limit = rows;
    return *this;
}

BackendQuery& BackendQuery::offset(int rows)
{
    m_offset = rows;
    return *this;
}

BackendQuery& BackendQuery::timeout(std::chrono::milliseconds limit)
{
    m_timeout = limit;
    return *this;
}

// Changes nothing in the query, so it can be called repeatedly. The refusals come in a fixed
// order: table name, setter problems, filters, then the checks on writes.
BackendRequest BackendQuery::request(bool singleRow) const
{
    BackendRequest r;
    r.timeout = m_timeout;
    r.path = QStringLiteral("/rest/v1/") + m_table;
    const auto refuse = [&r](const QString& why) {
        r.refused = BackendError::local(why);
        return r;
    };
    if (!isIdentifier(m_table))
        return refuse(QStringLiteral("invalid table name: ") + m_table);
    if (!m_problem.isEmpty())
        return refuse(m_problem);

    QStringList query;
    // Only the value is encoded: a key is a fixed word or a column name that has passed
    // isIdentifier().
    const auto add = [&query](const QString& key, const QString& value) { query << key + u'=' + encode(value); };
    if (!m_select.isEmpty())
        add(QStringLiteral("select"), m_select);
    for (const BackendFilter& f : m_filters) {
        if (const QString why = f.problem(); !why.isEmpty())
            return refuse(why);
        const auto [key, value] = f.parameter();
        add(key, value);
    }
    if (m_action == Action::Upsert && !m_onConflict.isEmpty())
        add(QStringLiteral("on_conflict"), m_onConflict);
    if (!m_order.isEmpty())
        add(QStringLiteral("order"), m_order.join(u','));
    // Tests whether a limit was set, not its size: limit(0) is sent as limit=0.
    if (m_limit)
        add(QStringLiteral("limit"), QString::number(*m_limit));
    if (m_offset)
        add(QStringLiteral("offset"), QString::number(*m_offset));
    r.query = query.join(u'&');

    // The client sets its own Accept header first and these headers after it, so this one replaces
    // application/json.
    if (singleRow)
        r.headers.append({"Accept", kObjectJson});
    if (m_action == Action::Read)
        return r;

    // Only filters count here: an update with just a limit is still refused.
    if ((m_action == Action::Update || m_action == Action::Remove) && m_filters.isEmpty())
        return refuse(QStringLiteral("refusing to change every row of %1: add a filter").arg(m_table));
    if ((m_action == Action::Insert || m_action == Action::Upsert) && !m_body.isObject() && !m_body.isArray())
        return refuse(QStringLiteral("rows to write must be a JSON object or an array"));

    // Indexed by the Action value, so the entries must stay in the enum's order: Read, Insert,
    // Upsert, Update, Remove.
    static const QByteArray methods[] = {"GET", "POST", "POST", "PATCH", "DELETE"};
    r.method = methods[int(m_action)];
    QByteArray prefer = m_returnRows ? "return=representation" : "return=minimal";
    if (m_action == Action::Upsert)
        prefer = (m_ignoreDuplicates ? "resolution=ignore-duplicates," : "resolution=merge-duplicates,") + prefer;
    r.headers.append({"Prefer", prefer});
    // remove() leaves a null body, which matches neither branch, so a DELETE goes out without
    // content.
    if (m_body.isObject())
        r.body = QJsonDocument(m_body.toObject()).toJson(QJsonDocument::Compact);
    else if (m_body.isArray())
        r.body = QJsonDocument(m_body.toArray()).toJson(QJsonDocument::Compact);
    return r;
}

// Not a coroutine itself: the request is complete before fetchRows() starts and is handed over by
// value, so the query may be a temporary that ends before the answer comes. The client must live
// on.
QCoro::Task<BackendResult<QJsonArray>> BackendQuery::execute() const
{
    return fetchRows(m_client, request());
}

QCoro::Task<BackendResult<QJsonObject>> BackendQuery::single() const
{
    return fetchOne(m_client, request(true), false);
}

QCoro::Task<BackendResult<QJsonObject>> BackendQuery::maybeSingle() const
{
    return fetchOne(m_client, request(true), true);
}

} // namespace tv
