#include "invoice_local_read.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/json_rows.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>

#include <functional>
#include <memory>

namespace tv::invoice_local_read {

namespace {

const QString kInvoiceReadItemsKey = QStringLiteral("invoice_items");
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
    if (name.isNull() || name.isUndefined())
        return;
    line.insert(kInvoiceReadProductName, name);
    line.insert(QStringLiteral("products"), QJsonObject{{QStringLiteral("name"), name}});
}

} // namespace

InvoiceLocalRead read(SqliteConnection& c, const QString& businessId)
{
    QHash<QString, QJsonArray> lines;
    json_rows::each(c,
                    "SELECT i.*, p.name AS joined_product_name FROM invoice_items i "
                    "JOIN invoices v ON v.id = i.invoice_id "
                    "LEFT JOIN products p ON p.id = i.product_id "
                    "WHERE v.business_id = ? AND (v._sync_status IS NULL OR v._sync_status != 'pending_delete') "
                    "AND (i._sync_status IS NULL OR i._sync_status != 'pending_delete') "
                    "ORDER BY i.invoice_id, COALESCE(i.sort_order, 0), i.rowid",
                    {businessId}, [&lines](QJsonObject line) {
                        nameLine(line);
                        const QString bill = line.value(QStringLiteral("invoice_id")).toVariant().toString();
                        lines[bill].append(std::move(line));
                    });

    InvoiceLocalRead out;
    json_rows::each(c,
                    "SELECT * FROM invoices WHERE business_id = ? "
                    "AND (_sync_status IS NULL OR _sync_status != 'pending_delete') ORDER BY created_at DESC",
                    {businessId}, [&lines, &out](QJsonObject row) {
                        const QString id = row.value(QStringLiteral("id")).toVariant().toString();
                        row.insert(kInvoiceReadItemsKey, lines.take(id));
                        QString error;
                        if (std::optional<InvoiceModel> bill = InvoiceModel::fromJson(row, &error)) {
                            out.bills.append(std::move(*bill));
                        } else {
                            if (out.skipped++ == 0)
                                out.firstError = id + QStringLiteral(" (") + error + QLatin1Char(')');
                        }
                    });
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
