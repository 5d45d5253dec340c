#pragma once
// Bill files of expense entries kept on this PC until they upload. The mirror document leaves a
// kept file out; the uploaded address is written into it after the upload.
#include "core/services/kept_file_uploads.h"

namespace tv {

class ExpenseAttachmentUploads : public KeptFileUploads {
public:
    static inline const QString kTable = QStringLiteral("expense_entries");

    explicit ExpenseAttachmentUploads(AppContext& context);

    static bool keptHere(SqliteConnection& c, const QString& entryId) { return keptIn(c, kTable, entryId); }
};

} // namespace tv
