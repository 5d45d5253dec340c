#include "expense_attachment_uploads.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/expenses/services/expense_mirror.h"

namespace tv {

namespace {

// The entry waits for its document again in the address's own transaction, and the rewrite is
// asked for once it is stored.
LocalUnitOfWork documentFollows(AppContext& context, const QString& entryId)
{
    const QString business =
        context.service<OfflineDatabase>().connection().scalar("SELECT business_id FROM expense_entries WHERE id = ?", {entryId}).toString();
    if (business.isEmpty())
        return {};
    LocalUnitOfWork unit = ExpenseMirror::waitingWrites(business, ExpenseAttachmentUploads::kTable, {entryId});
    unit.onStored([&context, business, entryId] { context.service<ExpenseMirror>().changed(business, ExpenseAttachmentUploads::kTable, {entryId}); });
    return unit;
}

} // namespace

ExpenseAttachmentUploads::ExpenseAttachmentUploads(AppContext& context)
    : KeptFileUploads(context, {kTable, {}, QStringLiteral("Expense entry file upload: "), QStringLiteral("expense_bill_file_refusal_told"), &documentFollows})
{
}

} // namespace tv
