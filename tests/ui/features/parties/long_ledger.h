#pragma once
// A party's long ledger written straight to the file, as a pull leaves it: `count` goods-on-credit
// entries of 10 rupees for the customer, a minute apart from 2025-01-01 09:00, noted "entry <i>".
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "support/test_app.h"

#include <QtCore/QDateTime>

namespace tv::test {

inline void writeLongLedger(const QString& customerId, int count)
{
    const QString business = test::run(BusinessService::instance().getActiveBusinessId());
    SqliteConnection& db = OfflineDatabase::instance().connection();
    SqliteTransaction tx(db);
    for (int i = 0; i < count; ++i) {
        const QString when = QDateTime(QDate(2025, 1, 1), QTime(9, 0)).addSecs(qint64(i) * 60).toString(Qt::ISODateWithMs);
        db.run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, notes, transaction_date, created_at) "
               "VALUES (?, ?, ?, 10, 'credit', 'credit_entry', ?, ?, ?)",
               {QStringLiteral("long-%1").arg(i), business, customerId, QStringLiteral("entry %1").arg(i), when, when});
    }
    tx.commit();
}

} // namespace tv::test
