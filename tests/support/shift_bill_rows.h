/*
 * Writes one invoices row and one invoice_items row for each line with plain INSERTs on the
 * caller's connection. Nothing is computed or checked on the way, so a test can set up whatever
 * figures it needs.
 */
#pragma once
// Bills written straight into the local file for the shift register's tests: a sale or a return,
// with or without the shift's id, with sold and returned lines, at a given time.
#include "core/offline/sqlite_connection.h"
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv::test {

// The total is stored as given, not worked out from quantity and unit price.
struct ShiftBillLine {
    QString product;
    double quantity;
    qint64 unitRupees;
    qint64 totalRupees;
};

// The defaults describe a synced, paid cash sale outside any shift; an unset shiftId or
// returnedFrom is stored as NULL.
struct ShiftBillRow {
    QString id;
    QString number;
    qint64 totalRupees = 0;
    QString method = QStringLiteral("cash");
    QString status = QStringLiteral("paid");
    std::optional<QString> shiftId;
    std::optional<QString> returnedFrom;
    QDateTime createdAt;
    QList<ShiftBillLine> lines;
    QString partyName;
    QString syncStatus = QStringLiteral("synced");
};

// The paid amount is written equal to the total whatever the status says. An empty party name
// becomes NULL.
inline void putShiftBill(SqliteConnection& c, const QString& businessId, const ShiftBillRow& b)
{
    c.run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, paid_amount, payment_method, status, shift_id, "
          "returned_from_invoice_id, created_at, party_name, _sync_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {b.id, businessId, b.number, double(b.totalRupees), double(b.totalRupees), b.method, b.status,
           b.shiftId ? QVariant(*b.shiftId) : QVariant(), b.returnedFrom ? QVariant(*b.returnedFrom) : QVariant(),
           b.createdAt.toString(Qt::ISODateWithMs), b.partyName.isEmpty() ? QVariant() : QVariant(b.partyName), b.syncStatus});
    // The counter gives each line both its place and its id: bill "b1" gets "b1-l0", then "b1-l1".
    int order = 0;
    for (const ShiftBillLine& l : b.lines) {
        c.run("INSERT INTO invoice_items (id, invoice_id, product_name, quantity, unit_price, total_price, sort_order) VALUES (?, ?, ?, ?, ?, ?, ?)",
              {b.id + QStringLiteral("-l") + QString::number(order), b.id, l.product, l.quantity, double(l.unitRupees), double(l.totalRupees), order});
        ++order;
    }
}

} // namespace tv::test
