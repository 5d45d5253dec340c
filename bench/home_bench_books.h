#pragma once
// The home's books (see home_bench_rows.h) written into the local file as a sync leaves them:
// the ledger, the cash book, the parties and the bills, all in one transaction; then the ledger's
// group sums a shop in use keeps beside them.
#include "home_bench_rows.h"

#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_columns.h"
#include "features/ledger/data/ledger_group_sums.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/models/customer_model.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/suppliers/models/supplier_model.h"

#include <QtCore/QJsonObject>
#include <QtCore/QSet>

namespace tv::bench::home_rows {

inline void writeBooks(SqliteConnection& c, const World& w, const QString& shop)
{
    static const QString kStamp = QStringLiteral("2026-01-05T10:00:00.000Z");
    SqliteTransaction tx(c);
    const auto put = [](RowWriter& writer, QVariantMap row) {
        row.insert(sync_columns::kStatus, QStringLiteral("synced"));
        row.insert(sync_columns::kUpdated, kStamp);
        writer.replace(row.keys(), row.values());
    };
    RowWriter ledger(c, TransactionNotifier::kTable);
    for (TransactionModel t : w.entries) {
        t.businessId = shop;
        put(ledger, t.toRow());
    }
    RowWriter cash(c, CashEntryNotifier::kTable);
    for (CashEntryModel e : w.cash) {
        e.businessId = shop;
        put(cash, e.toRow());
    }
    RowWriter customers(c, QStringLiteral("customers"));
    RowWriter suppliers(c, QStringLiteral("suppliers"));
    for (int p = 0; p < kParties; ++p) {
        const QString id = QStringLiteral("p-%1").arg(p);
        // A phone of each party's own: the ledger takes two parties of one phone for one person.
        const QString phone = QStringLiteral("03%1").arg(100000000 + p, 9, 10, QLatin1Char('0'));
        if (p < kFirstSupplier) {
            CustomerModel m;
            m.id = id;
            m.businessId = shop;
            m.name = QStringLiteral("Customer %1").arg(p);
            m.phoneNumber = phone;
            put(customers, m.toJson().toVariantMap());
        } else {
            SupplierModel m;
            m.id = id;
            m.businessId = shop;
            m.name = QStringLiteral("Supplier %1 Traders").arg(p);
            m.phoneNumber = phone;
            put(suppliers, m.toJson().toVariantMap());
        }
    }
    {
        // A bill's record carries more than its row (its lines): only the table's columns are written.
        const QStringList layout = c.columns(InvoiceNotifier::kTable);
        const QSet<QString> columns(layout.cbegin(), layout.cend());
        RowWriter bills(c, InvoiceNotifier::kTable);
        for (InvoiceModel b : w.bills) {
            b.businessId = shop;
            QVariantMap row = b.toJson().toVariantMap();
            row.removeIf([&](const auto& cell) { return !columns.contains(cell.key()); });
            put(bills, std::move(row));
        }
    }
    // The rows a bill's sale wrote name the voucher it posted, as the posting leaves them.
    c.run("UPDATE transactions SET voucher_id = 'v-' || id WHERE business_id = ? AND notes LIKE 'Sale Invoice: %'", {shop});
    c.run("UPDATE cash_entries SET voucher_id = 'v-' || id WHERE business_id = ? AND description LIKE 'Sales Invoice Cash Received: %'", {shop});
    tx.commit();
    ledger_group_sums::settle(c, shop);
}

} // namespace tv::bench::home_rows
