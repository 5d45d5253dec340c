/*
 * Splits a long read in two, so that building JSON need not hold up the stepping of the statement.
 * readBatches() copies each row's cells into a Batch and moves every full one to its callback;
 * row() builds an object from those copies later. All batches of a read share one list of column
 * names, which also sets how many cells make a row.
 */
#include "json_rows.h"

#include "sqlite_connection.h"

#include "core/utils/lasting_thread_pool.h"

#include <QtCore/QThread>

#include <algorithm>
#include <optional>

namespace tv::json_rows {

namespace {

QStringList columnsOf(const SqliteCells& cells)
{
    QStringList names;
    for (int i = 0; i < cells.count(); ++i)
        names << cells.name(i);
    return names;
}

} // namespace

void Batch::add(const SqliteCells& cells)
{
    const int n = int(m_columns->size());
    for (int i = 0; i < n; ++i) {
        Cell& cell = m_cells.emplace_back();
        const SqliteCells::Kind kind = cells.kind(i);
        cell.kind = int(kind);
        switch (kind) {
        case SqliteCells::Kind::null: break;
        case SqliteCells::Kind::integer: cell.integer = cells.integer(i); break;
        case SqliteCells::Kind::real: cell.real = cells.real(i); break;
        case SqliteCells::Kind::text:
        case SqliteCells::Kind::blob: {
            const QByteArrayView bytes = cells.bytes(i);
            // An offset, not a pointer, because m_bytes may move as it grows: after a 5-byte text,
            // a 3-byte one is kept as offset 5, length 3.
            cell.offset = m_bytes.size();
            cell.length = bytes.size();
            m_bytes.append(bytes);
            break;
        }
        }
    }
    ++m_rows;
}

QJsonObject Batch::row(int r) const
{
    const int n = int(m_columns->size());
    // Cells lie row after row: with 3 columns, row 2 starts at cell 6. r is not checked against
    // rows().
    const Cell* cells = m_cells.data() + std::size_t(r) * std::size_t(n);
    QJsonObject row;
    for (int i = 0; i < n; ++i) {
        const Cell& cell = cells[i];
        const QString& name = m_columns->at(i);
        switch (SqliteCells::Kind(cell.kind)) {
        case SqliteCells::Kind::null: row.insert(name, QJsonValue::Null); break;
        case SqliteCells::Kind::integer: row.insert(name, cell.integer); break;
        case SqliteCells::Kind::real: row.insert(name, cell.real); break;
        case SqliteCells::Kind::text:
        case SqliteCells::Kind::blob: row.insert(name, QString::fromUtf8(m_bytes.constData() + cell.offset, cell.length)); break;
        }
    }
    return row;
}

namespace detail {

QThreadPool* decodePool()
{
    static QThreadPool* pool = newLastingThreadPool(QStringLiteral("row decoding"), std::max(1, QThread::idealThreadCount() - 1));
    return pool;
}

void readBatches(SqliteConnection& c, const QByteArray& sql, const QVariantList& binds, int batchRows,
                 const std::function<void(Batch batch)>& full)
{
    std::shared_ptr<const QStringList> names;
    std::optional<Batch> batch;
    c.eachRow(sql, binds, [&](const SqliteCells& cells) {
        if (!names)
            names = std::make_shared<const QStringList>(columnsOf(cells));
        if (!batch)
            batch.emplace(names);
        batch->add(cells);
        if (batch->rows() == batchRows) {
            full(std::move(*batch));
            // The optional still holds the moved-from batch, whose row count stays at batchRows:
            // without the reset the next row would take it past the equality test above.
            batch.reset();
        }
    });
    // The short remainder: 10,000 rows in batches of 4096 give 4096, 4096 and 1808. A read without
    // rows never calls full.
    if (batch)
        full(std::move(*batch));
}

} // namespace detail
} // namespace tv::json_rows
