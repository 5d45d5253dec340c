#pragma once
// A thin owner of one sqlite3 handle: statements with "?" bindings only, rows as maps, and
// transactions that roll back unless committed. Errors are thrown as SqliteError; the layers
// above catch them and answer their documented empty results.
#include "local_row.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace tv {

struct SqliteError : std::runtime_error {
    using std::runtime_error::runtime_error;
    SqliteError(const std::string& what, bool full) : std::runtime_error(what), diskFull(full) {}
    // The file could not grow: the disk (or the file's allowed size) is full.
    bool diskFull = false;
};

// The current row of a stepping read, read cell by cell where it lies: no list or map is built
// for the row, so a read of many thousands of rows can turn each into its record at once.
class SqliteCells {
public:
    enum class Kind { null, integer, real, text, blob };
    explicit SqliteCells(sqlite3_stmt* statement) : m_s(statement) {}

    int count() const;
    QString name(int i) const;
    Kind kind(int i) const;
    qint64 integer(int i) const;
    double real(int i) const;
    // A text or blob cell's bytes (UTF-8 for text) where they lie: valid only while the row is
    // the current one.
    QByteArrayView bytes(int i) const;
    // The cell as a rows() read gives it: an integer of a flag column as a boolean.
    QVariant value(int i, bool flag = false) const;
    // A text cell as text; none for a null cell or a position of -1 (see CellColumns).
    std::optional<QString> text(int i) const;
    bool isNull(int i) const { return i < 0 || kind(i) == Kind::null; }

private:
    sqlite3_stmt* m_s;
};

// Where each column a record reads stands among a read's cells: found once per read from the
// statement's names, so each row becomes its record by position, with no map of the row. A
// column the read lacks stands at -1, and the cells answer it as null.
class CellColumns {
public:
    CellColumns() = default;
    // wanted: the record's columns in its own order; flagColumns: those that hold booleans.
    CellColumns(const SqliteCells& cells, const QList<QByteArray>& wanted, const QStringList& flagColumns = {});
    // The position of the record's k-th column.
    int operator[](int k) const { return m_at.value(k, -1); }
    bool isFlag(int k) const { return m_flag.value(k, false); }

private:
    QList<int> m_at;
    QList<bool> m_flag;
};

class SqliteConnection {
public:
    // ":memory:" for a database that lives only as long as the process.
    explicit SqliteConnection(const QString& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;

    const QString& path() const { return m_path; }
    bool isMemory() const { return m_path == QLatin1String(":memory:"); }
    sqlite3* raw() const { return m_db; }

    void exec(const QByteArray& sql);
    // Runs one statement; answers the number of rows it changed.
    int run(const QByteArray& sql, const QVariantList& binds = {});
    // Rows as maps by column name; integer cells of flagColumns come out as booleans.
    QList<QVariantMap> query(const QByteArray& sql, const QVariantList& binds = {}, const QStringList& flagColumns = {});
    // The same as rows sharing one list of column names: for reads of many rows.
    QList<LocalRow> rows(const QByteArray& sql, const QVariantList& binds = {}, const QStringList& flagColumns = {});
    // Hands each row to the visitor while it is the current one; answers how many there were.
    qsizetype eachRow(const QByteArray& sql, const QVariantList& binds, const std::function<void(const SqliteCells&)>& visit);
    QVariant scalar(const QByteArray& sql, const QVariantList& binds = {});

    // The table's columns in order (empty when it does not exist), cached until the layout changes.
    QStringList columns(const QString& table);
    void forgetLayout() { m_columns.clear(); }
    bool hasTable(const QString& table) { return !columns(table).isEmpty(); }

    int userVersion();
    void setUserVersion(int v);

    // The file's pages checked (PRAGMA quick_check) for at most `limit`: the first problem found,
    // or none when the file is sound or the check ran out of time first (`finished` tells which).
    std::optional<QString> quickCheck(std::chrono::milliseconds limit, bool* finished = nullptr);

private:
    // Statements are prepared once per text and reused: a pull runs the same insert thousands of times.
    struct CachedStatement;
    CachedStatement prepare(const QByteArray& sql);

    QString m_path;
    sqlite3* m_db = nullptr;
    QHash<QString, QStringList> m_columns;
    QHash<QByteArray, void*> m_statements;
};

// One statement its caller keeps prepared for a run of rows, each value bound by position straight
// from the JSON it came in: no list of values is built per row, and no cache is looked up.
class SqliteRowStatement {
public:
    SqliteRowStatement(SqliteConnection& c, const QByteArray& sql);
    ~SqliteRowStatement();
    SqliteRowStatement(const SqliteRowStatement&) = delete;

    // Positions count from 0. A JSON number is bound as it was written (an integer or a real),
    // a boolean as 0 or 1, null as NULL, a string as UTF-8 text.
    void bind(int position, const QJsonValue& value);
    // The bytes are shared with the statement until the place is bound again: an array that
    // owns its bytes (not one made fromRawData of a buffer that may go).
    void bindText(int position, const QByteArray& utf8);
    // Runs it with the values bound, then clears them for the next row.
    void run();

private:
    sqlite3* m_db;
    sqlite3_stmt* m_s = nullptr;
    // The texts bound, kept until their place is bound again: SQLite reads them where they lie
    // rather than copying each one, for every text of every row.
    QList<QByteArray> m_texts;
};

// BEGIN on construction, ROLLBACK unless commit() was called.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& c, const char* begin = "BEGIN IMMEDIATE");
    ~SqliteTransaction();
    void commit();

private:
    SqliteConnection& m_conn;
    bool m_open = true;
};

// A nestable transaction: inside another transaction it is a savepoint of it, outside it is a
// transaction of its own. Rolled back unless released.
class SqliteSavepoint {
public:
    explicit SqliteSavepoint(SqliteConnection& c);
    ~SqliteSavepoint();
    void release();

private:
    SqliteConnection& m_conn;
    bool m_open = true;
};

} // namespace tv
