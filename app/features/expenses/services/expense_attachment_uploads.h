#pragma once
// Bill files of expense entries kept on this PC until they upload.
#include "core/services/kept_file_uploads.h"

namespace tv {

class ExpenseAttachmentUploads : public KeptFileUploads {
public:
    static inline const QString kTable = QStringLiteral("expense_entries");

    explicit ExpenseAttachmentUploads(AppContext& context) : KeptFileUploads(context, {kTable, {}, QStringLiteral("Expense entry file upload: "), QStringLiteral("expense_bill_file_refusal_told")}) {}

    static bool keptHere(SqliteConnection& c, const QString& entryId) { return keptIn(c, kTable, entryId); }
};

} // namespace tv
