#pragma once
// One libpq connection: statements with text parameters only ($1, $2 ...), results as text,
// failures as a PgError carrying PostgreSQL's SQLSTATE and message.
#include "prepared_statements.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <stdexcept>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace tvb {

struct PgError : std::runtime_error {
    QString sqlState;
    QString message;
    QString detail;
    QString hint;
    PgError(QString state, QString msg, QString det = {}, QString h = {})
        : std::runtime_error(msg.toStdString()), sqlState(std::move(state)), message(std::move(msg)),
          detail(std::move(det)), hint(std::move(h)) {}
};

// A parameter: a text value or SQL NULL.
using PgParam = std::optional<QByteArray>;

struct PgStatement {
    QByteArray sql;
    QList<PgParam> params;
    // The database role the statement makes the rest of its transaction run as (it sets "role"
    // for the transaction), or empty. The connection keeps statements prepared per role.
    QByteArray setsRole = {};
    // The check this statement can make itself (see PgConnection::checkFirst), by the check's SQL:
    // its first parameters are that check's, NULL when none is pending. Sent first in its round
    // trip, it takes a pending check of that SQL's parameters in place of the check's own
    // statement; any other check goes in front of it as usual.
    QByteArray carriesCheck = {};
};

class PgResult {
public:
    PgResult() = default;
    explicit PgResult(PGresult* r);
    ~PgResult();
    PgResult(PgResult&& o) noexcept;
    PgResult& operator=(PgResult&& o) noexcept;
    PgResult(const PgResult&) = delete;

    int rows() const;
    int columns() const;
    bool isNull(int row, int col) const;
    QByteArray value(int row, int col) const;
    // The value without a copy; valid while the result lives.
    QByteArrayView view(int row, int col) const;
    QString text(int row, int col) const { return QString::fromUtf8(value(row, col)); }
    int affected() const;
    unsigned int type(int col) const; // the column's type oid
    QByteArray name(int col) const;

private:
    PGresult* m_result = nullptr;
};

// Receives the rows of a streamed result as they arrive; false stops the statement.
using PgRowHandler = std::function<bool(const PgResult& result, int row)>;

class PgConnection {
public:
    PgConnection() = default;
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;

    // Throws PgError with the server's reason (SQLSTATE 08006 when the server cannot be reached).
    // The setup statement, when given, runs after this and every later reconnection (session
    // settings such as the statement timeout).
    void open(const QString& conninfo, const PgStatement& setup = {});
    bool isOpen() const;
    // True when a transaction is open (or broken) on the connection.
    bool inTransaction() const;
    PGconn* raw() const { return m_conn; }

    PgResult exec(const QByteArray& sql, const QList<PgParam>& params = {});
    // Several statements without parameters (schema files).
    void execScript(const QByteArray& sql);
    // The first column of the first row, or nothing.
    std::optional<QByteArray> scalar(const QByteArray& sql, const QList<PgParam>& params = {});

    // Sends the statements in one round trip. Unless they open a transaction themselves they run
    // as one, committed at the end and rolled back on the first failure, which is thrown. Answers
    // the last statement's result; with onRow its rows are handed over one by one as they arrive
    // instead, and the answer holds none. Plain queries met before run prepared (see
    // PreparedStatements); one whose table changed shape since is prepared again, and the
    // statements sent again when nothing of them was kept or handed over.
    PgResult pipeline(const QList<PgStatement>& statements, const PgRowHandler& onRow = {});

    // Statements now prepared on the connection (for tests).
    int preparedCount() const { return m_prepared.preparedCount(); }

    // Statements that go out with the next one, in its round trip (a transaction's opening and
    // its settings); dropped if nothing follows.
    void defer(PgStatement statement) { m_deferred.append(std::move(statement)); }
    bool hasDeferred() const { return !m_deferred.isEmpty(); }
    void dropDeferred() { m_deferred.clear(); }

    // A check that goes first in the next round trip, ahead of the deferred statements (a
    // request's look at its session: its failure ends the round trip before anything of the
    // request ran). Unlike a deferred statement it is never dropped unsent: runCheck() sends it
    // alone when nothing carried it, and throws its failure. When the round trip's first statement
    // carries a check (PgStatement::carriesCheck), it makes the check with the check's parameters
    // instead, and the check's own statement is not sent.
    void checkFirst(PgStatement statement) { m_check = std::move(statement); }
    void runCheck();
    void dropCheck() { m_check.reset(); }

    // Reconnects when the server dropped the connection.
    void ensureOpen();

private:
    void connect();
    [[noreturn]] void fail(PGresult* r);
    [[noreturn]] void broke();
    PgResult send(const QList<PgStatement>& statements, const PgRowHandler& onRow, bool* handed);
    void closeGivenUp();
    void awaitSync(std::optional<PgError>* error);

    PGconn* m_conn = nullptr;
    QString m_conninfo;
    PgStatement m_setup;
    QList<PgStatement> m_deferred;
    std::optional<PgStatement> m_check;
    PreparedStatements m_prepared;
    QByteArray m_role; // what the open transaction runs as since a statement set it; empty: our own
};

// Runs work in one transaction; rolls back when it throws. The opening goes out with the first
// statement, so a transaction costs no round trip of its own.
class PgTransaction {
public:
    explicit PgTransaction(PgConnection& c);
    ~PgTransaction();
    void commit();

private:
    PgConnection& m_conn;
    bool m_done = false;
};

// "name" with inner quotes doubled; only for names already checked against the schema.
QByteArray quoteIdent(const QString& name);

} // namespace tvb
