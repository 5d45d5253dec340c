#pragma once
// One libpq connection: statements with text parameters only ($1, $2 ...), results as text,
// failures as a PgError carrying PostgreSQL's SQLSTATE and message.
#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>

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

class PgConnection {
public:
    PgConnection() = default;
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;

    // Throws PgError with the server's reason.
    void open(const QString& conninfo);
    bool isOpen() const;
    PGconn* raw() const { return m_conn; }

    PgResult exec(const QByteArray& sql, const QList<PgParam>& params = {});
    // Several statements without parameters (schema files).
    void execScript(const QByteArray& sql);
    // The first column of the first row, or nothing.
    std::optional<QByteArray> scalar(const QByteArray& sql, const QList<PgParam>& params = {});

    // Reconnects when the server dropped the connection.
    void ensureOpen();

private:
    PGconn* m_conn = nullptr;
    QString m_conninfo;
};

// Runs work in one transaction; rolls back when it throws.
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
