#include "expense_tables.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/offline/sync_queue_item.h"
#include "core/offline/table_description.h"
#include "core/utils/start_only.h"
#include "features/expenses/services/expense_attachment_uploads.h"

namespace tv {

namespace {

QJsonValue orDefault(const QJsonValue& v, const QJsonValue& fallback)
{
    return v.isNull() || v.isUndefined() ? fallback : v;
}

// Older screens still read expenses from the "expenses" table; its copy follows each entry.
QCoro::Task<> mirrorExpense(AppContext& context, SyncQueueItem item, QJsonObject cleaned)
{
    auto& client = context.service<BackendClient>();
    if (item.operation == SyncOperation::insert) {
        const QJsonObject row{{"id", item.recordId},
                              {"business_id", cleaned.value("business_id")},
                              {"amount", cleaned.value("amount")},
                              {"category", orDefault(cleaned.value("category"), QStringLiteral("General"))},
                              {"description", orDefault(cleaned.value("description"), QStringLiteral(""))},
                              {"expense_date", cleaned.value("expense_date")},
                              {"created_at", cleaned.value("created_at")}};
        BackendQuery q = client.from(QStringLiteral("expenses"));
        q.upsert(row, QStringLiteral("id"), false);
        co_await q.execute();
    } else if (item.operation == SyncOperation::update) {
        QJsonObject change;
        for (const char* k : {"amount", "category", "description", "expense_date"})
            if (cleaned.contains(QLatin1String(k)))
                change.insert(QLatin1String(k), cleaned.value(QLatin1String(k)));
        if (!change.isEmpty()) {
            BackendQuery q = client.from(QStringLiteral("expenses"));
            q.update(change, false).eq(QStringLiteral("id"), item.recordId);
            co_await q.execute();
        }
    } else {
        BackendQuery q = client.from(QStringLiteral("expenses"));
        q.remove().eq(QStringLiteral("id"), item.recordId);
        co_await q.execute();
    }
}

// Pulled newest first by expense date; queued inserts are plain inserts.
TableSpec datedTable(const QString& name, const QString& dateColumn)
{
    TableSpec t = TableSpec::pulledTable(name, PushKind::insert, dateColumn);
    return t;
}

} // namespace

TV_START_ONLY void registerExpenseTables()
{
    TableSpecs::add(datedTable(QStringLiteral("expenses"), QStringLiteral("expense_date")));
}

TV_START_ONLY void registerExpenseBookTables()
{
    TableSpecs::add(datedTable(QStringLiteral("expense_accounts"), QStringLiteral("created_at")));
    TableSpec entries = datedTable(QStringLiteral("expense_entries"), QStringLiteral("expense_date"));
    entries.afterPush = mirrorExpense;
    // A file still kept in the entry never reaches the backend's row, nor erases the address the
    // backend holds: the entry waits until the file is uploaded.
    entries.cleanPayload = [](QJsonObject& o, PayloadPurpose) {
        if (o.value("attachment_url").toString().startsWith(QLatin1String("data:")))
            o.remove("attachment_url");
    };
    entries.waitsToPush = waitsForKeptFile<ExpenseAttachmentUploads>(ExpenseAttachmentUploads::kTable);
    TableSpecs::add(entries);
}

} // namespace tv
