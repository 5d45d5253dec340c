#include "invoice_local_read.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/json_rows.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <QtCore/QHash>

#include <functional>
#include <memory>
#include <utility>

namespace tv::invoice_local_read {

namespace {

const QString kInvoiceReadJoinedName = QStringLiteral("joined_product_name");
const QString kInvoiceReadProductName = QStringLiteral("product_name");

// A line's name is its own when that is not blank, else the product's current name; a line
// sold before its product was renamed keeps what the bill said.
void nameLine(QJsonObject& line)
{
    const QJsonValue own = line.value(kInvoiceReadProductName);
    const bool blank = own.isNull() || own.isUndefined() || own.toVariant().toString().trimmed().isEmpty();
    const QJsonValue name = blank ? line.value(kInvoiceReadJoinedName) : own;
    line.remove(kInvoiceReadJoinedName);
    if (!name.isNull() && !name.isUndefined())
        line.insert(kInvoiceReadProductName, name);
}

QString idIn(const QJsonObject& row, const char* column)
{
    return row.value(QLatin1String(column)).toVariant().toString();
}

// The lines of one batch by bill, in the read's order, and the bills whose lines cannot be read.
struct DecodedLines {
    QList<std::pair<QString, InvoiceItemModel>> lines;
    QList<std::pair<QString, QString>> unreadable;
};

DecodedLines decodeLines(const json_rows::Batch& batch)
{
    DecodedLines out;
    out.lines.reserve(batch.rows());
    for (int r = 0; r < batch.rows(); ++r) {
        QJsonObject row = batch.row(r);
        nameLine(row);
        QString bill = idIn(row, "invoice_id");
        QString error;
        if (std::optional<InvoiceItemModel> line = InvoiceItemModel::fromJson(row, &error))
            out.lines.append({std::move(bill), std::move(*line)});
        else
            out.unreadable.append({std::move(bill), QStringLiteral("line ") + error});
    }
    return out;
}

struct LinesByBill {
    QHash<QString, QList<InvoiceItemModel>> lines;
    QHash<QString, QString> unreadable;
};

InvoiceLocalRead decodeBills(const json_rows::Batch& batch, const LinesByBill& lines)
{
    InvoiceLocalRead out;
    out.bills.reserve(batch.rows());
    for (int r = 0; r < batch.rows(); ++r) {
        const QJsonObject row = batch.row(r);
        const QString id = idIn(row, "id");
        QString error = lines.unreadable.value(id);
        std::optional<InvoiceModel> bill;
        if (error.isEmpty())
            bill = InvoiceModel::fromJson(row, &error);
        if (bill) {
            // The lines come in the bill's order already: sort order, then as stored.
            bill->items = lines.lines.value(id);
            out.bills.append(std::move(*bill));
        } else if (out.skipped++ == 0) {
            out.firstError = id + QStringLiteral(" (") + error + QLatin1Char(')');
        }
    }
    return out;
}

} // namespace

InvoiceLocalRead read(SqliteConnection& c, const QString& businessId)
{
    const std::function<DecodedLines(const json_rows::Batch&)> linesOf = decodeLines;
    std::vector<DecodedLines> decodedLines = json_rows::decodeInBatches<DecodedLines>(
        c,
        "SELECT i.*, p.name AS joined_product_name FROM invoice_items i "
        "JOIN invoices v ON v.id = i.invoice_id "
        "LEFT JOIN products p ON p.id = i.product_id "
        "WHERE v.business_id = ? AND (v._sync_status IS NULL OR v._sync_status != 'pending_delete') "
        "AND (i._sync_status IS NULL OR i._sync_status != 'pending_delete') "
        "ORDER BY i.invoice_id, COALESCE(i.sort_order, 0), i.rowid",
        {businessId}, linesOf);
    LinesByBill byBill;
    for (DecodedLines& batch : decodedLines) {
        for (auto& [bill, line] : batch.lines)
            byBill.lines[bill].append(std::move(line));
        for (auto& [bill, error] : batch.unreadable)
            byBill.unreadable.insert(bill, error);
    }
    decodedLines.clear();

    const std::function<InvoiceLocalRead(const json_rows::Batch&)> billsOf = [&byBill](const json_rows::Batch& batch) {
        return decodeBills(batch, byBill);
    };
    std::vector<InvoiceLocalRead> decodedBills = json_rows::decodeInBatches<InvoiceLocalRead>(
        c,
        "SELECT * FROM invoices WHERE business_id = ? "
        "AND (_sync_status IS NULL OR _sync_status != 'pending_delete') ORDER BY created_at DESC",
        {businessId}, billsOf);
    InvoiceLocalRead out;
    qsizetype total = 0;
    for (const InvoiceLocalRead& batch : decodedBills)
        total += batch.bills.size();
    out.bills.reserve(total);
    for (InvoiceLocalRead& batch : decodedBills) {
        out.bills.append(std::move(batch.bills));
        if (out.firstError.isEmpty())
            out.firstError = batch.firstError;
        out.skipped += batch.skipped;
    }
    return out;
}

QCoro::Task<InvoiceLocalRead> readOffThread(AppContext& context, QString businessId)
{
    const ContextAlive alive = ContextAlive::of(context);
    OfflineDatabase& database = context.service<OfflineDatabase>();
    QCoro::Task<SqliteConnection*> opening = database.database();
    co_await opening;
    alive.check();
    auto out = std::make_shared<InvoiceLocalRead>();
    // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
    std::function<int(SqliteConnection&)> job = [out, businessId](SqliteConnection& c) {
        *out = read(c, businessId);
        return int(out->bills.size());
    };
    QCoro::Task<int> reading = DatabaseWorker::run(database, std::move(job));
    co_await reading;
    alive.check();
    if (out->skipped > 0)
        notice(QStringLiteral("Skipped unreadable invoice rows: "), QString::number(out->skipped) + QStringLiteral(", first ") + out->firstError);
    co_return std::move(*out);
}

} // namespace tv::invoice_local_read
