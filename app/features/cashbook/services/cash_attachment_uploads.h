#pragma once
// Bill files of cash entries kept on this PC until they upload; the address also goes to the
// entry's party ledger twin.
#include "core/services/kept_file_uploads.h"

namespace tv {

class CashAttachmentUploads : public KeptFileUploads {
public:
    static inline const QString kRefusalToldKey = QStringLiteral("cash_bill_file_refusal_told");

    explicit CashAttachmentUploads(AppContext& context)
        : KeptFileUploads(context, {QStringLiteral("cash_entries"), QStringLiteral("transactions"), QStringLiteral("Cash entry file upload: "),
                                    kRefusalToldKey})
    {
    }

    static bool keptHere(SqliteConnection& c, const QString& entryId) { return keptIn(c, QStringLiteral("cash_entries"), entryId); }
};

} // namespace tv
