#pragma once
// The business's stored bills with their lines, as the invoice store shows them, read on the
// database worker straight into records, so that a book of many bills never holds up the window.
#include "features/pos/models/invoice_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class AppContext;
class SqliteConnection;

struct InvoiceLocalRead {
    // Newest created_at first; bills marked for deletion and their lines left out.
    QList<InvoiceModel> bills;
    // Rows no record could be made of: left out, so the rest of the book still shows.
    int skipped = 0;
    QString firstError{};
};

namespace invoice_local_read {

// On the connection given (the worker's own, or a test's); throws SqliteError.
InvoiceLocalRead read(SqliteConnection& c, const QString& businessId);
// The same on the database worker; a skipped row is logged once with the count. Throws as read.
QCoro::Task<InvoiceLocalRead> readOffThread(AppContext& context, QString businessId);

} // namespace invoice_local_read
} // namespace tv
