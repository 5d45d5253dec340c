/*
 * Runs SQL on one sqlite3 handle and turns failed calls into SqliteError. The connection's reads
 * and writes share one path: prepare() finds or makes the statement, bind() fills its places,
 * stepping runs it, and CachedStatement readies it for the next use on every way out, exceptions
 * included. The readers differ in what they build from a row: a map, a LocalRow, a single value,
 * or nothing but a view of the cells. SqliteRowStatement keeps a statement of its own outside that
 * cache, and the transaction and savepoint types undo their work unless told to keep it.
 */
#include "sqlite_connection.h"

#include <sqlite3.h>

#include <QtCore/QElapsedTimer>

#include <algorithm>

namespace tv {

namespace {

[[noreturn]] void fail(sqlite3* db, const QByteArray& what)
{
    // The low byte holds the primary result code, so extended variants of SQLITE_FULL count as a
    // full disk too. The message must be read before another call on the handle replaces it.
    const bool full = db && (sqlite3_errcode(db) & 0xff) == SQLITE_FULL;
    throw SqliteError((what + ": " + (db ? sqlite3_errmsg(db) : "no database")).toStdString(), full);
}

constexpr int kCachedStatements = 64;

void bind(sqlite3* db, sqlite3_stmt* s, const QVariantList& binds)
{
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& v = binds[i];
        int rc = SQLITE_OK;
        // A typed but null QVariant, such as a null QString, is stored as NULL and not as an empty
        // text.
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(s, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(s, i + 1, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Short:
                rc = sqlite3_bind_int64(s, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(s, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // The array dies at the end of this case, before the statement is stepped, so
                // SQLite has to take its own copy.
                rc = sqlite3_bind_blob(s, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(s, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        // More values than the statement has places end here with a range error. Fewer pass: the
        // places left over read as NULL, because earlier bindings were cleared.
        if (rc != SQLITE_OK)
            fail(db, "bind");
    }
}

QVariant column(sqlite3_stmt* s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(s, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(s, i);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i));
    default:
        return QVariant();
    }
}

// Steps to the next row: false once the statement is done; throws on a failure.
bool nextRow(sqlite3* db, sqlite3_stmt* s)
{
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(db, "step");
    return false;
}

// An integer of a flag column reads as a boolean (1 is true).
QVariant cellValue(sqlite3_stmt* s, int i, bool flag)
{
    // Only 1 is true: a flag cell holding 0 or 2 gives false. A flag cell that is no integer, NULL
    // included, keeps its own form.
    if (flag && sqlite3_column_type(s, i) == SQLITE_INTEGER)
        return sqlite3_column_int64(s, i) == 1;
    return column(s, i);
}

} // namespace

QVariant SqliteCells::value(int i, bool flag) const
{
    return cellValue(m_s, i, flag);
}

std::optional<QString> SqliteCells::text(int i) const
{
    // Also catches position -1, which CellColumns gives for a column the read lacks, before any
    // sqlite call sees it.
    if (isNull(i))
        return std::nullopt;
    const QByteArrayView utf8 = bytes(i);
    return QString::fromUtf8(utf8.data(), utf8.size());
}

// For a read of a, b, a and wanted columns a, c the positions become 2 and -1. Both lists grow
// together, so one k serves the position and the flag.
CellColumns::CellColumns(const SqliteCells& cells, const QList<QByteArray>& wanted, const QStringList& flagColumns)
{
    const int n = cells.count();
    QList<QByteArray> names;
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        names.append(cells.name(i).toUtf8());
    for (const QByteArray& column : wanted) {
        // Of two columns with one name the later one is read, as in the map form.
        m_at.append(int(names.lastIndexOf(column)));
        m_flag.append(flagColumns.contains(QString::fromUtf8(column)));
    }
}

int SqliteCells::count() const
{
    return sqlite3_column_count(m_s);
}

QString SqliteCells::name(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_s, i));
}

SqliteCells::Kind SqliteCells::kind(int i) const
{
    switch (sqlite3_column_type(m_s, i)) {
    case SQLITE_INTEGER: return Kind::integer;
    case SQLITE_FLOAT: return Kind::real;
    case SQLITE_TEXT: return Kind::text;
    case SQLITE_BLOB: return Kind::blob;
    default: return Kind::null;
    }
}

qint64 SqliteCells::integer(int i) const
{
    return sqlite3_column_int64(m_s, i);
}

double SqliteCells::real(int i) const
{
    return sqlite3_column_double(m_s, i);
}

QByteArrayView SqliteCells::bytes(int i) const
{
    // sqlite counts the bytes of the form last asked for, so the text is asked for first.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_s, i));
    return QByteArrayView(data, sqlite3_column_bytes(m_s, i));
}

// A statement from the cache, reset and unbound again when the use ends.
struct SqliteConnection::CachedStatement {
    sqlite3_stmt* s;
    ~CachedStatement()
    {
        // Ends the read, so that a half-stepped statement holds no lock on the file. The result is
        // ignored: it only repeats a step failure that was already reported.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

// The key is the exact text, so SQL with values written into it would take an entry per value;
// bound values keep it to one. The result is built in place for the caller, so the reset in its
// destructor runs once, when the caller's use ends.
SqliteConnection::CachedStatement SqliteConnection::prepare(const QByteArray& sql)
{
    if (void* cached = m_statements.value(sql))
        return {static_cast<sqlite3_stmt*>(cached)};
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK)
        fail(m_db, "prepare");
    // A full cache is emptied as a whole: the 65th distinct text finalizes the 64 kept ones and
    // starts again with itself. This comes after the new statement has compiled, so a faulty text
    // costs the cache nothing.
    if (m_statements.size() >= kCachedStatements) {
        for (void* old : std::as_const(m_statements))
            sqlite3_finalize(static_cast<sqlite3_stmt*>(old));
        m_statements.clear();
    }
    m_statements.insert(sql, s);
    return {s};
}

SqliteRowStatement::SqliteRowStatement(SqliteConnection& c, const QByteArray& sql) : m_db(c.raw())
{
    // Compiled apart from the connection's cache, so emptying that cache does not finalize it. If
    // this fails m_s stays null, and there is nothing to free although the destructor will not
    // run.
    if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_s, nullptr) != SQLITE_OK)
        fail(m_db, "prepare");
    m_texts.resize(sqlite3_bind_parameter_count(m_s));
}

SqliteRowStatement::~SqliteRowStatement()
{
    // Finalized before m_texts is destroyed, as members go after this body: the statement never
    // outlives the bytes it points to.
    sqlite3_finalize(m_s);
}

void SqliteRowStatement::bind(int position, const QJsonValue& value)
{
    int rc = SQLITE_OK;
    switch (value.type()) {
    case QJsonValue::Bool: rc = sqlite3_bind_int(m_s, position + 1, value.toBool() ? 1 : 0); break;
    case QJsonValue::Double: {
        // As the value's QVariant would have it: a number written without a fraction stays an integer.
        const QVariant number = value.toVariant();
        rc = number.typeId() == QMetaType::Double ? sqlite3_bind_double(m_s, position + 1, number.toDouble())
                                                  : sqlite3_bind_int64(m_s, position + 1, number.toLongLong());
        break;
    }
    case QJsonValue::String: {
        bindText(position, value.toString().toUtf8());
        return;
    }
    // Arrays, objects and undefined values land here as well and are stored as NULL, without an
    // error.
    default: rc = sqlite3_bind_null(m_s, position + 1); break;
    }
    if (rc != SQLITE_OK)
        fail(m_db, "bind");
}

void SqliteRowStatement::bindText(int position, const QByteArray& utf8)
{
    // Checked before m_texts is indexed. For the other kinds of value SQLite itself refuses a
    // place that does not exist.
    if (position < 0 || position >= m_texts.size())
        throw SqliteError("bind: no place " + std::to_string(position + 1));
    // Shared, not copied: the kept copy holds the bytes while SQLite may read them.
    QByteArray& text = m_texts[position];
    text = utf8;
    // SQLITE_STATIC makes SQLite keep only the pointer. It stays good because the array in m_texts
    // shares the bytes and is replaced only when this place is bound again.
    if (sqlite3_bind_text(m_s, position + 1, text.constData(), int(text.size()), SQLITE_STATIC) != SQLITE_OK)
        fail(m_db, "bind");
}

void SqliteRowStatement::run()
{
    const int rc = sqlite3_step(m_s);
    // A statement that answers a row counts as run; its rows are not read.
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
        return;
    }
    // The reason is read before the reset, and the statement is ready for the next row even so.
    const bool full = (sqlite3_errcode(m_db) & 0xff) == SQLITE_FULL;
    const std::string why = std::string("step: ") + sqlite3_errmsg(m_db);
    sqlite3_reset(m_s);
    sqlite3_clear_bindings(m_s);
    throw SqliteError(why, full);
}

SqliteConnection::SqliteConnection(const QString& path) : m_path(path)
{
    const QByteArray p = path.toUtf8();
    // A failed open usually still leaves a handle, which carries the message and must be closed.
    // That happens here, since a constructor that throws gets no destructor call; closing a null
    // handle does nothing.
    if (sqlite3_open_v2(p.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const std::string why = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw SqliteError("cannot open " + p.toStdString() + ": " + why);
    }
    // A lock held by another connection is waited for, up to five seconds, before a call fails as
    // busy.
    sqlite3_busy_timeout(m_db, 5000);
}

SqliteConnection::~SqliteConnection()
{
    // The cached statements go before the handle. With close_v2, a statement still held elsewhere
    // delays the real close until it is finalized.
    for (void* st : std::as_const(m_statements))
        sqlite3_finalize(static_cast<sqlite3_stmt*>(st));
    if (m_db)
        sqlite3_close_v2(m_db);
}

void SqliteConnection::exec(const QByteArray& sql)
{
    char* err = nullptr;
    if (const int rc = sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &err); rc != SQLITE_OK) {
        // Copied before the free, because the message belongs to SQLite's buffer.
        const std::string why = err ? err : sqlite3_errmsg(m_db);
        sqlite3_free(err);
        throw SqliteError(why, (rc & 0xff) == SQLITE_FULL);
    }
    // A plain search for the capitalised words anywhere in the text, so a needless match merely
    // costs a refill of both caches. Only exec() does this; a layout change made through run()
    // leaves the cached column lists as they were.
    if (sql.contains("ALTER") || sql.contains("CREATE") || sql.contains("DROP")) {
        m_columns.clear();
        for (void* st : std::as_const(m_statements))
            sqlite3_finalize(static_cast<sqlite3_stmt*>(st));
        m_statements.clear();
    }
}

int SqliteConnection::run(const QByteArray& sql, const QVariantList& binds)
{
    CachedStatement st = prepare(sql);
    bind(m_db, st.s, binds);
    // One step carries a writing statement to its end. The count answered below is meaningful
    // after INSERT, UPDATE or DELETE; other statements leave the number of an earlier one.
    const int rc = sqlite3_step(st.s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(m_db, "step");
    return sqlite3_changes(m_db);
}

QList<QVariantMap> SqliteConnection::query(const QByteArray& sql, const QVariantList& binds, const QStringList& flagColumns)
{
    CachedStatement st = prepare(sql);
    bind(m_db, st.s, binds);
    QList<QVariantMap> rows;
    const int n = sqlite3_column_count(st.s);
    // Columns in key order; of two columns with one name the later one is kept.
    QList<std::pair<QString, int>> names;
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        names.append({QString::fromUtf8(sqlite3_column_name(st.s, i)), i});
    // Pairs sort by name, then by position, so the last of equal names is the later column. For a
    // read of b, a, b the list is (a,1), (b,0), (b,2), and the loop below keeps positions 1 and 2.
    std::sort(names.begin(), names.end());
    // Flags are known by position once, so no row pays for a lookup by name.
    struct Cell {
        int index;
        bool flag;
    };
    QList<Cell> order;
    QVariantMap shape;
    for (qsizetype k = 0; k < names.size(); ++k)
        if (k + 1 == names.size() || names[k + 1].first != names[k].first) {
            order.append({names[k].second, flagColumns.contains(names[k].first)});
            // Names arrive in ascending order, so the end is the right hint. It also puts the k-th
            // cell of `order` at the k-th key of the map, which the row loop relies on.
            shape.insert(shape.cend(), names[k].first, QVariant());
        }
    // Every row starts as a copy of one map of the names, whose values are then filled in key
    // order: copying the tree is much cheaper than inserting its keys one by one, row after row.
    while (nextRow(m_db, st.s)) {
        QVariantMap row = shape;
        auto it = row.begin();
        for (const Cell& cell : std::as_const(order)) {
            *it = cellValue(st.s, cell.index, cell.flag);
            ++it;
        }
        rows.append(std::move(row));
    }
    return rows;
}

QList<LocalRow> SqliteConnection::rows(const QByteArray& sql, const QVariantList& binds, const QStringList& flagColumns)
{
    CachedStatement st = prepare(sql);
    bind(m_db, st.s, binds);
    const int n = sqlite3_column_count(st.s);
    auto layout = std::make_shared<LocalRow::Layout>();
    QList<bool> flags(n, false);
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(st.s, i));
        layout->columns.append(name);
        // Of two columns with one name the later one is read, as in the map form.
        layout->index.insert(name, i);
        flags[i] = flagColumns.contains(name);
    }
    // Const from here on: all rows of the read point to this one layout. Values stay in statement
    // order, duplicates included, so `index` fits each row.
    const std::shared_ptr<const LocalRow::Layout> shared = std::move(layout);
    QList<LocalRow> out;
    while (nextRow(m_db, st.s)) {
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values.append(cellValue(st.s, i, flags[i]));
        out.append(LocalRow(shared, std::move(values)));
    }
    return out;
}

qsizetype SqliteConnection::eachRow(const QByteArray& sql, const QVariantList& binds,
                                    const std::function<void(const SqliteCells&)>& visit)
{
    CachedStatement st = prepare(sql);
    bind(m_db, st.s, binds);
    // Holds only the statement, so the same object shows whichever row was stepped to last. A
    // visitor that throws ends the read, and the statement is still reset.
    const SqliteCells cells(st.s);
    qsizetype n = 0;
    while (nextRow(m_db, st.s)) {
        visit(cells);
        ++n;
    }
    return n;
}

QVariant SqliteConnection::scalar(const QByteArray& sql, const QVariantList& binds)
{
    CachedStatement st = prepare(sql);
    bind(m_db, st.s, binds);
    const int rc = sqlite3_step(st.s);
    if (rc == SQLITE_ROW)
        return column(st.s, 0);
    if (rc != SQLITE_DONE)
        fail(m_db, "step");
    // No row gives an invalid value, and so does a NULL cell: callers cannot tell the two apart.
    return QVariant();
}

QStringList SqliteConnection::columns(const QString& table)
{
    if (const auto it = m_columns.constFind(table); it != m_columns.constEnd())
        return *it;
    QStringList cols;
    // table_info takes the name as a bound value through the pragma function form.
    for (const QVariantMap& r : query("SELECT name FROM pragma_table_info(?)", {table}))
        cols << r.value("name").toString();
    // An unknown table is not remembered, so it is found once it has been created.
    if (!cols.isEmpty())
        m_columns.insert(table, cols);
    return cols;
}

int SqliteConnection::userVersion()
{
    return scalar("PRAGMA user_version").toInt();
}

void SqliteConnection::setUserVersion(int v)
{
    exec("PRAGMA user_version = " + QByteArray::number(v));
}

std::optional<QString> SqliteConnection::quickCheck(std::chrono::milliseconds limit, bool* finished)
{
    QElapsedTimer clock;
    clock.start();
    // Lives on this stack frame and SQLite holds its address, so the handler has to be taken off
    // before the function returns.
    struct Deadline {
        QElapsedTimer* clock;
        qint64 limit;
    } deadline{&clock, limit.count()};
    // Asked every thousand steps; a non-zero answer interrupts the check.
    sqlite3_progress_handler(
        m_db, 1000, [](void* d) { return static_cast<Deadline*>(d)->clock->elapsed() > static_cast<Deadline*>(d)->limit ? 1 : 0; }, &deadline);
    std::optional<QString> problem;
    bool done = true;
    try {
        const QList<QVariantMap> rows = query("PRAGMA quick_check(1)");
        const QString first = rows.isEmpty() ? QString() : rows.first().value(rows.first().firstKey()).toString();
        if (first != QLatin1String("ok"))
            problem = first.isEmpty() ? QStringLiteral("the check found nothing it could read") : first;
    } catch (const SqliteError& e) {
        // An interrupt means the time ran out, which says nothing about the file: no problem is
        // answered and `finished` becomes false. Any other failure counts as a problem, with the
        // check finished.
        if (sqlite3_errcode(m_db) == SQLITE_INTERRUPT)
            done = false;
        else
            problem = QString::fromUtf8(e.what());
    }
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    if (finished)
        *finished = done;
    return problem;
}

SqliteTransaction::SqliteTransaction(SqliteConnection& c, const char* begin) : m_conn(c)
{
    // If this throws, no object exists and no ROLLBACK follows. The default BEGIN IMMEDIATE takes
    // the write lock here and not at the first write.
    m_conn.exec(begin);
}

SqliteTransaction::~SqliteTransaction()
{
    if (m_open) {
        // A destructor must not throw, and SQLite may have rolled back by itself after an error
        // such as a full disk, which makes this ROLLBACK fail.
        try {
            m_conn.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void SqliteTransaction::commit()
{
    m_conn.exec("COMMIT");
    // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
    m_open = false;
}

// Opened and released once per queued change of a big import: prepared once, not parsed each time.
SqliteSavepoint::SqliteSavepoint(SqliteConnection& c) : m_conn(c)
{
    m_conn.run("SAVEPOINT tv_nested");
}

SqliteSavepoint::~SqliteSavepoint()
{
    if (m_open) {
        try {
            // ROLLBACK TO undoes the changes but leaves the savepoint in place, so RELEASE has to
            // follow to remove it.
            m_conn.exec("ROLLBACK TO tv_nested");
            m_conn.exec("RELEASE tv_nested");
        } catch (...) {
        }
    }
}

void SqliteSavepoint::release()
{
    // All levels share one name and SQLite takes the innermost match, so nested savepoints must
    // end in reverse order of their opening. Releasing the outermost one outside a transaction
    // commits.
    m_conn.run("RELEASE tv_nested");
    m_open = false;
}

} // namespace tv
