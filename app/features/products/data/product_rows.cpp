#include "product_rows.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/table_description.h"
#include "core/utils/large_pages.h"
#include "core/utils/notice_log.h"
#include "features/products/data/product_pictures.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QFuture>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonValue>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <numeric>
#include <queue>
#include <stdexcept>
#include <vector>

namespace tv::product_rows {

namespace {

// The file is read in its own order and the rows are handed to the pool a batch at a time:
// there they become records and are put in name order, and the sorted batches are merged.
// Sorting in the file instead costs more than the whole rest of a large load.
constexpr int kBatchRows = 4096;

// One cell as the read found it; a text's bytes wait in the batch's buffer until the pool
// makes the text, so the read itself only copies bytes.
struct RawCell {
    SqliteCells::Kind kind = SqliteCells::Kind::null;
    bool present = false;
    union {
        qint64 integer = 0;
        double real;
        qsizetype offset; // into the batch's bytes, with the length below
    };
    qsizetype length = 0;
};

struct RawBatch {
    std::vector<RawCell> cells; // kColumnCount a row
    QByteArray bytes;
    int rows = 0;
};

// Where each of the record's columns stands among the read's (-1 when the read lacks it), and
// which of them hold flags.
struct Positions {
    std::array<int, ProductModel::kColumnCount> at{};
    std::array<bool, ProductModel::kColumnCount> flag{};
};

Positions positionsIn(const SqliteCells& cells, const QStringList& flagColumns)
{
    QStringList names;
    for (int i = 0; i < cells.count(); ++i)
        names.append(cells.name(i));
    Positions p;
    for (int i = 0; i < ProductModel::kColumnCount; ++i) {
        const QLatin1String column(ProductModel::columns()[i]);
        p.at[i] = int(names.indexOf(column));
        p.flag[i] = flagColumns.contains(column);
    }
    return p;
}

void copyRow(const SqliteCells& cells, const Positions& positions, RawBatch& batch)
{
    for (int i = 0; i < ProductModel::kColumnCount; ++i) {
        RawCell& cell = batch.cells.emplace_back();
        const int at = positions.at[i];
        if (at < 0)
            continue;
        cell.present = true;
        cell.kind = cells.kind(at);
        switch (cell.kind) {
        case SqliteCells::Kind::null: break;
        case SqliteCells::Kind::integer: cell.integer = cells.integer(at); break;
        case SqliteCells::Kind::real: cell.real = cells.real(at); break;
        case SqliteCells::Kind::text:
        case SqliteCells::Kind::blob: {
            const QByteArrayView bytes = cells.bytes(at);
            cell.offset = batch.bytes.size();
            cell.length = bytes.size();
            batch.bytes.append(bytes);
            break;
        }
        }
    }
    ++batch.rows;
}

ProductCell cellOf(const RawCell& raw, bool flag, const QByteArray& bytes)
{
    ProductCell c;
    if (!raw.present)
        return c;
    switch (raw.kind) {
    case SqliteCells::Kind::null: c.kind = ProductCell::Kind::null; break;
    case SqliteCells::Kind::integer:
        // A flag column holds 1 for true; any other number reads as false, as in every other read.
        if (flag) {
            c.kind = ProductCell::Kind::flag;
            c.flag = raw.integer == 1;
        } else {
            c.kind = ProductCell::Kind::number;
            c.number = double(raw.integer);
        }
        break;
    case SqliteCells::Kind::real: c.kind = ProductCell::Kind::number; c.number = raw.real; break;
    case SqliteCells::Kind::text:
    case SqliteCells::Kind::blob:
        c.kind = ProductCell::Kind::text;
        c.text = QString::fromUtf8(bytes.constData() + raw.offset, raw.length);
        break;
    }
    return c;
}

// The file's order of texts (their UTF-8 bytes, that is their code points) on UTF-16: the code
// units differ from it only where a surrogate meets a character from U+E000 up.
bool fileOrderLess(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0xD800 && y >= 0xD800) {
            x = x >= 0xE000 ? char16_t(x - 0x800) : char16_t(x + 0x2000);
            y = y >= 0xE000 ? char16_t(y - 0x800) : char16_t(y + 0x2000);
        }
        return x < y;
    }
    return a.size() < b.size();
}

int idColumn()
{
    static const int at = [] {
        const auto& names = ProductModel::columns();
        return int(std::find_if(names.begin(), names.end(), [](const char* n) { return qstrcmp(n, "id") == 0; }) - names.begin());
    }();
    return at;
}

struct Decoded {
    std::vector<ProductModel> products;
    // Positions in products by name; of two equal names the one read first comes first.
    std::vector<std::uint32_t> order;
    QHash<QString, QString> learnedPictures;
    int skipped = 0;
    QString firstError;
};

Decoded decodeBatch(const RawBatch& batch, const Positions& positions, const QJsonObject& meta,
                    const QHash<QString, QString>& pictures)
{
    Decoded out;
    std::vector<ProductModel>& read = out.products;
    read.reserve(std::size_t(batch.rows));
    std::array<ProductCell, ProductModel::kColumnCount> values;
    for (int r = 0; r < batch.rows; ++r) {
        const RawCell* row = batch.cells.data() + std::size_t(r) * ProductModel::kColumnCount;
        for (int i = 0; i < ProductModel::kColumnCount; ++i)
            values[i] = cellOf(row[i], positions.flag[i], batch.bytes);
        QString error;
        std::optional<ProductModel> p = ProductModel::fromValues(values, &error);
        if (!p) {
            if (out.firstError.isEmpty())
                out.firstError = values[idColumn()].textForm().value_or(QString()) + QStringLiteral(" (") + error + QLatin1Char(')');
            ++out.skipped;
            continue;
        }
        if (!meta.isEmpty())
            if (const QJsonValue own = meta.value(p->id); own.isObject())
                p = p->mergeExtendedMeta(own.toObject());
        product_pictures::complete(*p, pictures, out.learnedPictures);
        read.push_back(std::move(*p));
    }
    out.order.resize(read.size());
    std::iota(out.order.begin(), out.order.end(), std::uint32_t(0));
    std::stable_sort(out.order.begin(), out.order.end(),
                     [&read](std::uint32_t a, std::uint32_t b) { return fileOrderLess(read[a].name, read[b].name); });
    return out;
}

// The sorted batches as one list in name order; of equal names the earlier batch's first.
QList<ProductModel> merged(std::vector<Decoded>& batches)
{
    qsizetype total = 0;
    for (const Decoded& b : batches)
        total += qsizetype(b.products.size());
    std::vector<std::size_t> next(batches.size(), 0);
    const auto nameAt = [&](std::size_t b) -> const QString& { return batches[b].products[batches[b].order[next[b]]].name; };
    const auto after = [&](std::size_t a, std::size_t b) {
        if (fileOrderLess(nameAt(b), nameAt(a)))
            return true;
        return !fileOrderLess(nameAt(a), nameAt(b)) && a > b;
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(after)> heads(after);
    for (std::size_t b = 0; b < batches.size(); ++b)
        if (!batches[b].products.empty())
            heads.push(b);
    QList<ProductModel> out;
    out.reserve(total);
    adviseLargePages(out.data(), std::size_t(total) * sizeof(ProductModel));
    while (!heads.empty()) {
        const std::size_t b = heads.top();
        heads.pop();
        out.append(std::move(batches[b].products[batches[b].order[next[b]]]));
        if (++next[b] < batches[b].products.size())
            heads.push(b);
    }
    return out;
}

} // namespace

RemoteRead decodeRemote(const QJsonArray& rows, const QJsonObject& meta, const QString& businessId,
                        const QHash<QString, QString>& pictures)
{
    constexpr qsizetype kRange = 4096;
    QList<qsizetype> starts;
    for (qsizetype first = 0; first < rows.size(); first += kRange)
        starts.append(first);
    const std::function<RemoteRead(qsizetype)> decodeRange = [&](qsizetype first) {
        RemoteRead part;
        const qsizetype last = std::min(first + kRange, rows.size());
        part.products.reserve(last - first);
        for (qsizetype i = first; i < last; ++i) {
            const QJsonObject row = rows.at(i).toObject();
            QString error;
            auto p = ProductModel::fromJson(row, &error);
            if (!p) {
                const QString id = row.value(QStringLiteral("id")).toVariant().toString();
                part.skipped.append((id.isEmpty() ? QStringLiteral("row ") + QString::number(i) : id) + QStringLiteral(": ") + error);
                continue;
            }
            const QJsonValue own = meta.value(p->id);
            ProductModel done = own.isObject() ? p->mergeExtendedMeta(own.toObject()) : *p;
            done.businessId = businessId;
            product_pictures::complete(done, pictures, part.learnedPictures);
            part.normalised.append(done.toJson());
            part.products.append(std::move(done));
        }
        return part;
    };
    QList<RemoteRead> parts = QtConcurrent::blockingMapped(starts, decodeRange);
    RemoteRead out;
    out.products.reserve(rows.size());
    for (RemoteRead& part : parts) {
        out.products.append(std::move(part.products));
        for (const QJsonValue& row : std::as_const(part.normalised))
            out.normalised.append(row);
        out.learnedPictures.insert(part.learnedPictures);
        out.skipped.append(part.skipped);
    }
    return out;
}

QList<ProductModel> readRows(SqliteConnection& c, const QByteArray& sql, const QVariantList& binds, int* skipped)
{
    const QStringList flags = TableSpecs::of(QStringLiteral("products")).flagColumns;
    std::optional<Positions> positions;
    RawBatch batch;
    c.eachRow(sql, binds, [&](const SqliteCells& cells) {
        if (!positions)
            positions = positionsIn(cells, flags);
        copyRow(cells, *positions, batch);
    });
    if (!positions)
        return {};
    Decoded decoded = decodeBatch(batch, *positions, {}, {});
    if (skipped)
        *skipped = decoded.skipped;
    if (decoded.skipped > 0)
        notice(QStringLiteral("Skipped unreadable product rows: "), QString::number(decoded.skipped) + QStringLiteral(", first ") + decoded.firstError);
    QList<ProductModel> out;
    out.reserve(qsizetype(decoded.products.size()));
    for (ProductModel& p : decoded.products)
        out.append(std::move(p));
    return out;
}

QList<ProductModel> byIds(SqliteConnection& c, const QString& businessId, const QStringList& ids)
{
    if (ids.isEmpty())
        return {};
    const QByteArray asked = QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact);
    return readRows(c,
                    "SELECT p.* FROM products p JOIN (SELECT value AS id, min(key) AS at FROM json_each(?) GROUP BY value) a ON p.id = a.id "
                    "WHERE p.business_id = ? AND (p._sync_status IS NULL OR p._sync_status <> 'pending_delete') ORDER BY a.at",
                    {QString::fromUtf8(asked), businessId});
}

QCoro::Task<LocalRead> readLocal(AppContext& context, QString businessId, QJsonObject meta, QHash<QString, QString> pictures)
{
    auto out = std::make_shared<LocalRead>();
    auto firstError = std::make_shared<QString>();
    const QStringList flags = TableSpecs::of(QStringLiteral("products")).flagColumns;
    // Named: a temporary of the awaited call would not outlive the suspension safely under g++ 12.
    // Everything a product needs is done here, off the GUI thread: the GUI thread only publishes.
    std::function<int(SqliteConnection&)> job = [out, firstError, flags, businessId, meta, pictures](SqliteConnection& c) {
        std::optional<Positions> positions;
        RawBatch batch;
        QList<QFuture<Decoded>> decoding;
        const auto handOver = [&] {
            decoding.append(QtConcurrent::run(decodeBatch, std::move(batch), *positions, meta, pictures));
            batch = {};
        };
        // NOT INDEXED: the whole table in its own order reads several times faster than a walk
        // of the business index, and a shop's file holds one business or few.
        c.eachRow("SELECT * FROM products NOT INDEXED WHERE business_id = ? "
                  "AND (_sync_status IS NULL OR _sync_status != 'pending_delete')",
                  {businessId}, [&](const SqliteCells& cells) {
                      if (!positions)
                          positions = positionsIn(cells, flags);
                      if (batch.rows == 0)
                          batch.cells.reserve(std::size_t(kBatchRows) * ProductModel::kColumnCount);
                      copyRow(cells, *positions, batch);
                      if (batch.rows == kBatchRows)
                          handOver();
                  });
        if (batch.rows > 0)
            handOver();
        std::vector<Decoded> done;
        done.reserve(std::size_t(decoding.size()));
        for (QFuture<Decoded>& f : decoding)
            done.push_back(f.takeResult());
        for (const Decoded& d : done) {
            out->learnedPictures.insert(d.learnedPictures);
            if (firstError->isEmpty())
                *firstError = d.firstError;
            out->skipped += d.skipped;
        }
        out->products = merged(done);
        out->positions = ProductPositions::of(out->products);
        return int(out->products.size());
    };
    co_await DatabaseWorker::run(context.service<OfflineDatabase>(), std::move(job));
    if (out->skipped > 0)
        notice(QStringLiteral("Skipped unreadable product rows: "), QString::number(out->skipped) + QStringLiteral(", first ") + *firstError);
    co_return std::move(*out);
}

} // namespace tv::product_rows
