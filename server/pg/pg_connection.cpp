#include "pg_connection.h"

#include <libpq-fe.h>

#include <vector>

namespace tvb {

namespace {
[[noreturn]] void raise(PGconn* conn, PGresult* r)
{
    auto field = [r](int code) { return r ? QString::fromUtf8(PQresultErrorField(r, code)) : QString(); };
    QString message = field(PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    PgError err(field(PG_DIAG_SQLSTATE), message, field(PG_DIAG_MESSAGE_DETAIL), field(PG_DIAG_MESSAGE_HINT));
    if (r)
        PQclear(r);
    throw err;
}
} // namespace

PgResult::PgResult(PGresult* r) : m_result(r) {}
PgResult::~PgResult()
{
    if (m_result)
        PQclear(m_result);
}
PgResult::PgResult(PgResult&& o) noexcept : m_result(o.m_result)
{
    o.m_result = nullptr;
}
PgResult& PgResult::operator=(PgResult&& o) noexcept
{
    if (this != &o) {
        if (m_result)
            PQclear(m_result);
        m_result = o.m_result;
        o.m_result = nullptr;
    }
    return *this;
}
int PgResult::rows() const { return m_result ? PQntuples(m_result) : 0; }
int PgResult::columns() const { return m_result ? PQnfields(m_result) : 0; }
bool PgResult::isNull(int row, int col) const { return !m_result || PQgetisnull(m_result, row, col); }
QByteArray PgResult::value(int row, int col) const
{
    if (isNull(row, col))
        return {};
    return QByteArray(PQgetvalue(m_result, row, col), PQgetlength(m_result, row, col));
}
QByteArrayView PgResult::view(int row, int col) const
{
    if (isNull(row, col))
        return {};
    return QByteArrayView(PQgetvalue(m_result, row, col), PQgetlength(m_result, row, col));
}
int PgResult::affected() const
{
    return m_result ? QByteArray(PQcmdTuples(m_result)).toInt() : 0;
}

unsigned int PgResult::type(int col) const { return m_result ? PQftype(m_result, col) : 0; }
QByteArray PgResult::name(int col) const { return m_result ? QByteArray(PQfname(m_result, col)) : QByteArray(); }

PgConnection::~PgConnection()
{
    if (m_conn)
        PQfinish(m_conn);
}

void PgConnection::open(const QString& conninfo)
{
    m_conninfo = conninfo;
    if (m_conn)
        PQfinish(m_conn);
    m_conn = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        PQfinish(m_conn);
        m_conn = nullptr;
        throw PgError(QStringLiteral("08006"), why);
    }
    PQsetClientEncoding(m_conn, "UTF8");
}

bool PgConnection::isOpen() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

void PgConnection::ensureOpen()
{
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK)
        return;
    if (m_conn) {
        PQreset(m_conn);
        if (PQstatus(m_conn) == CONNECTION_OK)
            return;
    }
    open(m_conninfo);
}

PgResult PgConnection::exec(const QByteArray& sql, const QList<PgParam>& params)
{
    ensureOpen();
    std::vector<const char*> values;
    std::vector<int> lengths;
    values.reserve(params.size());
    for (const PgParam& p : params) {
        values.push_back(p ? p->constData() : nullptr);
        lengths.push_back(p ? int(p->size()) : 0);
    }
    PGresult* r = PQexecParams(m_conn, sql.constData(), int(params.size()), nullptr, values.data(), lengths.data(),
                               nullptr, 0);
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        raise(m_conn, r);
    return PgResult(r);
}

void PgConnection::execScript(const QByteArray& sql)
{
    ensureOpen();
    PGresult* r = PQexec(m_conn, sql.constData());
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        raise(m_conn, r);
    PQclear(r);
}

std::optional<QByteArray> PgConnection::scalar(const QByteArray& sql, const QList<PgParam>& params)
{
    PgResult r = exec(sql, params);
    if (r.rows() == 0 || r.isNull(0, 0))
        return std::nullopt;
    return r.value(0, 0);
}

PgTransaction::PgTransaction(PgConnection& c) : m_conn(c)
{
    m_conn.exec("BEGIN");
}

PgTransaction::~PgTransaction()
{
    if (!m_done) {
        try {
            m_conn.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void PgTransaction::commit()
{
    m_conn.exec("COMMIT");
    m_done = true;
}

QByteArray quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return ('"' + q + '"').toUtf8();
}

} // namespace tvb
