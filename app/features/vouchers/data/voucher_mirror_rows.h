#pragma once
// The local voucher book as the cloud-mirror document holds it, read straight from the statements'
// cells on whichever connection the caller holds (the database worker's for a whole book).
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>


namespace tv {
class SqliteConnection;
}

namespace tv::voucher_mirror {

// Every voucher of the business as a document element, newest first (voucher_date, then
// created_at, both descending): four reads whatever the size of the book.
QJsonArray bookElements(SqliteConnection& c, const QString& businessId);
// The document's vouchers this device holds no copy of as new: the only ones a take-over has to
// store. Elements without an id stay, for the take-over to report.
QJsonArray newerThanHeld(SqliteConnection& c, const QJsonArray& documentVouchers);

} // namespace tv::voucher_mirror
