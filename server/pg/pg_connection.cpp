#include "pg_connection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace tvb {

namespace {
PgError errorOf(PGconn* conn, PGresult* r)
{
    auto field = [r](int code) { return r ? QString::fromUtf8(PQresultErrorField(r, code)) : QString(); };
    QString message = field(PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    // Failures of libpq itself carry no SQLSTATE: the connection broke or could not be used,
    // which is the server's trouble, not the request's.
    QString state = field(PG_DIAG_SQLSTATE);
    if (state.isEmpty())
        state = QStringLiteral("08006");
    return PgError(state, message, field(PG_DIAG_MESSAGE_DETAIL), field(PG_DIAG_MESSAGE_HINT));
}

// The parameters as libpq takes them; valid while the statement lives.
struct Bound {
    explicit Bound(const QList<PgParam>& params)
    {
        values.reserve(params.size());
        lengths.reserve(params.size());
        for (const PgParam& p : params) {
            values.push_back(p ? p->constData() : nullptr);
            lengths.push_back(p ? int(p->size()) : 0);
        }
    }
    std::vector<const char*> values;
    std::vector<int> lengths;
};

void cancelRunning(PGconn* conn)
{
    if (PGcancel* c = PQgetCancel(conn)) {
        char why[256];
        PQcancel(c, why, sizeof why);
        PQfreeCancel(c);
    }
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

void PgConnection::fail(PGresult* r)
{
    PgError err = errorOf(m_conn, r);
    if (r)
        PQclear(r);
    throw err;
}

void PgConnection::open(const QString& conninfo, const PgStatement& setup)
{
    m_conninfo = conninfo;
    m_setup = setup;
    connect();
}

void PgConnection::connect()
{
    if (m_conn)
        PQfinish(m_conn);
    // A new session holds none of the old one's prepared statements.
    m_prepared.clear();
    const QByteArray info = m_conninfo.toUtf8();
    // An unreachable server answers within seconds rather than the system's minutes; a
    // connect_timeout in the connection string still wins, being read after this one.
    const char* keys[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {"10", info.constData(), nullptr};
    m_conn = PQconnectdbParams(keys, values, 1);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        PQfinish(m_conn);
        m_conn = nullptr;
        throw PgError(QStringLiteral("08006"), why);
    }
    PQsetClientEncoding(m_conn, "UTF8");
    if (!m_setup.sql.isEmpty()) {
        const Bound b(m_setup.params);
        PGresult* r = PQexecParams(m_conn, m_setup.sql.constData(), int(m_setup.params.size()), nullptr, b.values.data(),
                                   b.lengths.data(), nullptr, 0);
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            fail(r);
        PQclear(r);
    }
}

bool PgConnection::isOpen() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

bool PgConnection::inTransaction() const
{
    return m_conn && PQtransactionStatus(m_conn) != PQTRANS_IDLE && PQtransactionStatus(m_conn) != PQTRANS_UNKNOWN;
}

void PgConnection::ensureOpen()
{
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK)
        return;
    // A fresh connection rather than PQreset: nothing of a broken pipeline is carried over.
    connect();
}

PgResult PgConnection::exec(const QByteArray& sql, const QList<PgParam>& params)
{
    // Plain queries go the pipeline's way too, to run prepared.
    if (m_check || !m_deferred.isEmpty() || PreparedStatements::preparable(sql))
        return pipeline({{sql, params}});
    ensureOpen();
    const Bound b(params);
    PGresult* r = PQexecParams(m_conn, sql.constData(), int(params.size()), nullptr, b.values.data(), b.lengths.data(), nullptr, 0);
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(r);
    return PgResult(r);
}

void PgConnection::broke()
{
    const PgError err = errorOf(m_conn, nullptr);
    PQfinish(m_conn);
    m_conn = nullptr;
    m_prepared.clear();
    throw err;
}

PgResult PgConnection::pipeline(const QList<PgStatement>& given, const PgRowHandler& onRow)
{
    QList<PgStatement> statements = std::exchange(m_deferred, {}) + given;
    if (m_check) {
        const PgStatement check = *std::exchange(m_check, std::nullopt);
        if (!statements.isEmpty() && !check.sql.isEmpty() && statements.first().carriesCheck == check.sql &&
            statements.first().params.size() >= check.params.size())
            std::copy(check.params.begin(), check.params.end(), statements.first().params.begin());
        else
            statements.prepend(check);
    }
    if (statements.isEmpty())
        return {};
    bool handed = false;
    try {
        return send(statements, onRow, &handed);
    } catch (const PgError& e) {
        // A prepared statement that no longer fits (a column added since, the statement gone)
        // failed before anything ran: once dropped, the same statements go again. Only when
        // nothing of them was kept (their own transaction rolled back) and no row was handed over.
        const bool stale = e.sqlState == QLatin1String("26000") ||
            (e.sqlState == QLatin1String("0A000") && e.message.contains(QLatin1String("cached plan must not change result type")));
        if (!stale || handed || !m_conn || PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            throw;
        return send(statements, onRow, &handed);
    }
}

void PgConnection::closeGivenUp()
{
    // Inside a transaction a failed close would break it: the names wait for an idle moment.
    if (!m_prepared.hasClosing() || PQtransactionStatus(m_conn) != PQTRANS_IDLE)
        return;
    // Their own segment of the round trip, ahead of the statements, so its outcome is not theirs.
    const QList<QByteArray> names = m_prepared.takeClosing();
    for (const QByteArray& name : names)
        if (!PQsendQueryParams(m_conn, "DEALLOCATE " + name, 0, nullptr, nullptr, nullptr, nullptr, 0))
            broke();
    if (!PQpipelineSync(m_conn))
        broke();
    for (qsizetype i = 0; i < names.size() && PQstatus(m_conn) == CONNECTION_OK; ++i)
        while (PGresult* r = PQgetResult(m_conn))
            PQclear(r);
    awaitSync(nullptr);
}

void PgConnection::awaitSync(std::optional<PgError>* error)
{
    for (int idle = 0; PQstatus(m_conn) == CONNECTION_OK && idle < 2;) {
        PGresult* r = PQgetResult(m_conn);
        if (!r) {
            ++idle;
            continue;
        }
        const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        if (error && !sync && PQresultStatus(r) == PGRES_FATAL_ERROR && !*error)
            *error = errorOf(m_conn, r);
        PQclear(r);
        if (sync)
            break;
    }
}

PgResult PgConnection::send(const QList<PgStatement>& statements, const PgRowHandler& onRow, bool* handed)
{
    ensureOpen();
    // Each statement is prepared for the role it runs as: the one set earlier in its transaction.
    QByteArray role = inTransaction() ? m_role : QByteArray();
    if (PQenterPipelineMode(m_conn) != 1)
        fail(nullptr);
    closeGivenUp();
    // What goes out, in order: each statement, prepared first where its name is new.
    struct Step {
        int statement;
        QByteArray prepared; // the key of the text whose name it uses; empty: unnamed
        bool prepare;
    };
    QList<Step> steps;
    steps.reserve(statements.size() * 2);
    for (int i = 0; i < int(statements.size()); ++i) {
        const PgStatement& s = statements[i];
        const Bound b(s.params);
        const PreparedStatements::Use use = m_prepared.use(s.sql, role);
        if (!s.setsRole.isEmpty())
            role = s.setsRole;
        bool sent = false;
        if (use.name.isEmpty()) {
            sent = PQsendQueryParams(m_conn, s.sql.constData(), int(s.params.size()), nullptr, b.values.data(), b.lengths.data(), nullptr, 0);
        } else {
            if (use.prepare) {
                if (!PQsendPrepare(m_conn, use.name.constData(), s.sql.constData(), 0, nullptr))
                    broke();
                steps.append({i, use.key, true});
            }
            sent = PQsendQueryPrepared(m_conn, use.name.constData(), int(s.params.size()), b.values.data(), b.lengths.data(), nullptr, 0);
        }
        if (!sent)
            broke();
        steps.append({i, use.name.isEmpty() ? QByteArray() : use.key, false});
    }
    if (!PQpipelineSync(m_conn))
        broke();
    m_role = role;

    std::optional<PgError> error;
    std::exception_ptr handlerError;
    bool stopped = false;
    PgResult last;
    const int lastIndex = int(statements.size()) - 1;
    const auto hand = [&](const PgResult& r, int row) {
        if (stopped)
            return;
        *handed = true;
        try {
            if (onRow(r, row))
                return;
        } catch (...) {
            handlerError = std::current_exception();
        }
        stopped = true;
        cancelRunning(m_conn);
    };
    for (const Step& step : steps) {
        if (PQstatus(m_conn) != CONNECTION_OK)
            break;
        const bool isLast = !step.prepare && step.statement == lastIndex;
        const bool streamed = onRow && isLast;
        // Refused only when results are already pending; the rows then come in one result.
        if (streamed)
            PQsetSingleRowMode(m_conn);
        while (PGresult* r = PQgetResult(m_conn)) {
            const auto status = PQresultStatus(r);
            if (step.prepare) {
                // A prepare that failed or never ran made no name.
                if (status == PGRES_COMMAND_OK)
                    m_prepared.prepared(step.prepared);
                else
                    m_prepared.notPrepared(step.prepared);
                if (status != PGRES_COMMAND_OK && status != PGRES_PIPELINE_ABORTED && !error)
                    error = errorOf(m_conn, r);
                PQclear(r);
                continue;
            }
            if (status == PGRES_SINGLE_TUPLE || ((status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) && streamed)) {
                const PgResult rows(r);
                for (int row = 0; row < rows.rows(); ++row)
                    hand(rows, row);
            } else if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
                if (isLast)
                    last = PgResult(r);
                else
                    PQclear(r);
            } else if (status == PGRES_PIPELINE_ABORTED) {
                PQclear(r);
            } else {
                const QByteArray state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
                // The name is gone (26000) or no longer fits its text: it is made afresh next time.
                if (!step.prepared.isEmpty() && (state == "26000" || state == "0A000"))
                    m_prepared.drop(step.prepared, state != "26000");
                // The cancellation asked for above is no failure of the statement.
                const bool ours = stopped && state == "57014";
                if (!error && !ours)
                    error = errorOf(m_conn, r);
                PQclear(r);
            }
        }
    }
    // The sync point closes the pipeline.
    awaitSync(&error);
    if (PQstatus(m_conn) != CONNECTION_OK || PQexitPipelineMode(m_conn) != 1) {
        if (!error)
            error = errorOf(m_conn, nullptr);
        PQfinish(m_conn);
        m_conn = nullptr;
        m_prepared.clear();
    }
    if (handlerError)
        std::rethrow_exception(handlerError);
    if (error)
        throw *error;
    return last;
}

void PgConnection::runCheck()
{
    if (!m_check)
        return;
    // Alone: statements deferred for a later round trip wait for it.
    const QList<PgStatement> later = std::exchange(m_deferred, {});
    try {
        pipeline({});
    } catch (...) {
        m_deferred = later;
        throw;
    }
    m_deferred = later;
}

void PgConnection::execScript(const QByteArray& sql)
{
    if (m_check || !m_deferred.isEmpty())
        pipeline({});
    ensureOpen();
    PGresult* r = PQexec(m_conn, sql.constData());
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(r);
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
    m_conn.defer({"BEGIN", {}});
}

PgTransaction::~PgTransaction()
{
    if (m_done)
        return;
    if (m_conn.hasDeferred()) {
        m_conn.dropDeferred(); // never opened: nothing to roll back
        return;
    }
    try {
        m_conn.exec("ROLLBACK");
    } catch (...) {
        // A connection that broke has lost the transaction with it.
    }
}

void PgTransaction::commit()
{
    m_done = true;
    if (m_conn.hasDeferred()) {
        m_conn.dropDeferred();
        return;
    }
    m_conn.exec("COMMIT");
}

QByteArray quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return ('"' + q + '"').toUtf8();
}

} // namespace tvb
