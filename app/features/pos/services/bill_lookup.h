#pragma once
// One bill of the active business found by an indexed read, with its lines: by id, by number or
// by what a cashier scans (a slip QR, a link with a bill, a bare number); and a customer's bills
// a page at a time, newest first. Only live bills are found, never another business's.
#include "features/pos/services/invoice_bills.h"

#include "core/providers/query_outcome.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

namespace tv {

class ProviderScope;
class SqliteConnection;

namespace bill_lookup {

// On the connection given (the worker's own, or a test's). Throws SqliteError.
std::optional<InvoiceModel> byId(SqliteConnection& c, const QString& businessId, const QString& billId);
// The number compared ignoring letter case (A to Z) and surrounding blanks; of two bills with the
// same number, the newer.
std::optional<InvoiceModel> byNumber(SqliteConnection& c, const QString& businessId, const QString& number);
// The bill a scanned or typed text names, as ReceiptQrHelper reads it.
std::optional<InvoiceModel> forSlip(SqliteConnection& c, const QString& businessId, const QString& code);
// A page of the customer's bills, newest first, and how many they have.
BillPage ofCustomer(SqliteConnection& c, const QString& businessId, const QString& customerId, int limit, int offset);
// The bills of the local days from `first` up to, not including, `end`, newest first (a period's
// report).
QList<InvoiceModel> ofDays(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& end);

// The same for the active business, on the database worker, with the cashier details the mirror
// keeps laid over the bills (as the bill book shows them). None when nothing matches, no
// business is active or the read failed (logged).
QCoro::Task<std::optional<InvoiceModel>> byId(ProviderScope& scope, QString billId);
// The same, telling a read that failed (no value, its error) from a bill that is not there (an
// empty value).
QCoro::Task<QueryOutcome<std::optional<InvoiceModel>>> readById(ProviderScope& scope, QString billId);
QCoro::Task<std::optional<InvoiceModel>> byNumber(ProviderScope& scope, QString number);
QCoro::Task<std::optional<InvoiceModel>> forSlip(ProviderScope& scope, QString code);
QCoro::Task<QueryOutcome<BillPage>> ofCustomer(ProviderScope& scope, QString customerId, int limit, int offset);
QCoro::Task<QueryOutcome<QList<InvoiceModel>>> ofDays(ProviderScope& scope, QDate first, QDate end);

} // namespace bill_lookup
} // namespace tv
