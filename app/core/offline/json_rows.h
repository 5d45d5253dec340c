#pragma once
// Rows of a long local read straight into the JSON form the records read, with no variant map
// between: the read only copies its rows' cells, in batches, and the pool turns each batch into
// JSON (and records) while the read goes on.
#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>
#include <QtCore/QThreadPool>
#include <QtCore/QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace tv {

class SqliteCells;
class SqliteConnection;

namespace json_rows {

// Rows of one read as their cells' bytes, made into JSON objects only when asked (on any thread).
class Batch {
public:
    explicit Batch(std::shared_ptr<const QStringList> columns) : m_columns(std::move(columns)) {}
    void add(const SqliteCells& cells);
    int rows() const { return m_rows; }
    // The row keyed by column name: NULL as null, integers and reals as numbers, text and blobs
    // as text.
    QJsonObject row(int i) const;

private:
    struct Cell {
        int kind = 0;
        qint64 integer = 0;
        double real = 0;
        qsizetype offset = 0;
        qsizetype length = 0;
    };
    std::shared_ptr<const QStringList> m_columns;
    std::vector<Cell> m_cells;
    QByteArray m_bytes;
    int m_rows = 0;
};

namespace detail {
// The decoding threads: one fewer than the cores, so the GUI thread always finds one free.
QThreadPool* decodePool();
// Steps through the statement, filling batches of batchRows and handing each full one on.
void readBatches(SqliteConnection& c, const QByteArray& sql, const QVariantList& binds, int batchRows,
                 const std::function<void(Batch batch)>& full);
} // namespace detail

// The statement's rows read in batches, each batch decoded on the pool while the read goes
// on; the decoded batches in the read's order. decode may run on several threads at once.
template <typename T>
std::vector<T> decodeInBatches(SqliteConnection& c, const QByteArray& sql, const QVariantList& binds,
                               const std::function<T(const Batch& batch)>& decode, int batchRows = 4096)
{
    QList<QFuture<T>> decoding;
    try {
        detail::readBatches(c, sql, binds, batchRows, [&decoding, &decode](Batch batch) {
            decoding.append(QtConcurrent::run(detail::decodePool(), [decode, batch = std::move(batch)] { return decode(batch); }));
        });
    } catch (...) {
        // What the decoders use may end with the caller: none of them outlives the failed read.
        for (QFuture<T>& f : decoding)
            f.waitForFinished();
        throw;
    }
    std::vector<T> out;
    out.reserve(std::size_t(decoding.size()));
    for (QFuture<T>& f : decoding)
        out.push_back(f.takeResult());
    return out;
}

} // namespace json_rows
} // namespace tv
