#pragma once
// The three-year shop of the cashier benches: 200,000 bills of three lines each (one bill in fifty
// a return, one line in forty returned, a fifth of the bills without a slot of their own) sold by
// 20 cashiers of a roster of 20, seeded by SQL into the app's own file.
#include "core/models/cashier_allocation_model.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv::bench::cashier_shop {

constexpr int kBills = 200'000;
constexpr int kLinesPerBill = 3;
constexpr int kCashiers = 20;
constexpr int kDays = 3 * 365;
inline const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e77");

// The bills and lines, dated evenly over three years up to now as the app writes local times.
inline std::optional<QString> seed(SqliteConnection& c)
{
    try {
        const QVariantList binds{Clock::instance().now().toSecsSinceEpoch(), kBusiness};
        const QByteArray n = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + QByteArray::number(kBills) + ") ";
        const QByteArray when = "strftime('%Y-%m-%dT%H:%M:%S.000', ?1 - (" + QByteArray::number(kBills) + " - 1 - i) * " +
                                QByteArray::number(qint64(kDays) * 86400) + " / " + QByteArray::number(kBills) + ", 'unixepoch', 'localtime')";
        SqliteTransaction tx(c);
        c.run(n + "INSERT INTO invoices (id, business_id, invoice_number, total_amount, paid_amount, payment_method, status, cashier_name,"
                  " cashier_slot, returned_from_invoice_id, party_name, created_at, _sync_status, _local_updated_at) "
                  "SELECT 'inv-' || i, ?2, 'INV-' || (100000 + i), CASE WHEN i % 50 = 7 THEN -(60 + i % 300) ELSE 0 END, 0,"
                  " CASE i % 7 WHEN 0 THEN 'Credit' WHEN 1 THEN 'Bank Transfer' WHEN 2 THEN 'JazzCash' ELSE 'cash' END,"
                  " CASE WHEN i % 50 = 7 THEN 'returned' ELSE 'paid' END,"
                  " CASE WHEN i % 97 = 0 THEN NULL ELSE 'Cashier ' || (i % " + QByteArray::number(kCashiers) + ") END,"
                  " CASE WHEN i % 5 = 0 THEN NULL ELSE 'Shift ' || (i % 3) END,"
                  " CASE WHEN i % 50 = 7 THEN 'inv-' || (i - 1) END, 'Customer ' || (i % 4000), " + when + ", 'synced', " + when + " FROM n",
              binds);
        // Sold lines price the bill (a bill stored without its total nets its lines); one in forty is returned.
        const QByteArray lines = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
                                 QByteArray::number(kBills * kLinesPerBill) + ") ";
        c.run(lines + "INSERT INTO invoice_items (id, invoice_id, product_name, quantity, unit_price, total_price, sort_order, _sync_status) "
                      "SELECT 'it-' || i, 'inv-' || (i / 3), 'Product ' || ((i * 37) % 800),"
                      " CASE WHEN i % 40 = 5 THEN -1 ELSE 1 + i % 4 END, 20 + (i * 13) % 900,"
                      " CASE WHEN i % 40 = 5 THEN -(20 + (i * 13) % 900) ELSE (1 + i % 4) * (20 + (i * 13) % 900) END, i % 3, 'synced' FROM n "
                      "WHERE (i / 3) % 50 <> 7",
              {});
        tx.commit();
        c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        const qint64 bills = c.scalar("SELECT count(*) FROM invoices WHERE business_id = ?", {kBusiness}).toLongLong();
        if (bills != kBills)
            return QStringLiteral("%1 bills, not %2").arg(bills).arg(kBills);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

inline QList<CashierAllocationModel> roster()
{
    QList<CashierAllocationModel> out;
    for (int k = 0; k < kCashiers; ++k) {
        CashierAllocationModel m;
        m.id = QStringLiteral("a-%1").arg(k);
        m.cashierName = QStringLiteral("Cashier %1").arg(k);
        m.slotName = QStringLiteral("Slot %1").arg(k % 3);
        m.startTime = QStringLiteral("%1:00").arg((k % 3) * 8, 2, 10, QLatin1Char('0'));
        m.endTime = QStringLiteral("%1:59").arg((k % 3) * 8 + 7, 2, 10, QLatin1Char('0'));
        m.isActive = k % 7 != 3;
        out.append(m);
    }
    return out;
}

} // namespace tv::bench::cashier_shop
