#pragma once
// Every live bill of a business with its lines, read straight from the file as the bill book reads
// its pages, for the tests and checks that look at the whole book (the books check, random shop
// work, the two-counter tests): the bill store holds no list of bills.
#include "features/pos/services/invoice_bills.h"
#include "features/pos/services/invoice_cashier_meta.h"
#include "features/pos/state/invoice_notifier.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "support/test_app.h"

#include <optional>

namespace tv::test {

// Newest first; bills that do not read are counted, not listed. Throws SqliteError.
inline invoice_bills::BillRead readLocalBills(SqliteConnection& c, const QString& businessId)
{
    return invoice_bills::read(c,
                               "SELECT " + invoice_bills::kBillColumns + " FROM invoices i WHERE i.business_id = ? AND " + invoice_bills::kLiveBill +
                                   " ORDER BY i.created_at DESC, i.rowid DESC",
                               {businessId});
}

// The active business's bills on the current context (all, or the one of an id), with the cashier
// details the mirror keeps laid over them, as the bill book shows them.
inline QList<InvoiceModel> localBills(const std::optional<QString>& billId = std::nullopt)
{
    AppContext& context = AppContext::current();
    const QString business = run(context.service<BusinessService>().getActiveBusinessId());
    if (business.isEmpty())
        return {};
    SqliteConnection& c = context.service<OfflineDatabase>().connection();
    QList<InvoiceModel> bills =
        billId ? invoice_bills::read(c, "SELECT " + invoice_bills::kBillColumns + " FROM invoices i WHERE i.business_id = ? AND i.id = ? AND " +
                                            invoice_bills::kLiveBill,
                                     {business, *billId})
                     .bills
               : readLocalBills(c, business).bills;
    const QJsonValue meta = run(context.service<RetailCloudMirror>().loadDomain(business, InvoiceNotifier::kCashierMetaDomain));
    return invoice_cashier_meta::overlay(std::move(bills), meta);
}

// The ids of the active business's live bills, newest first.
inline QStringList localBillIds()
{
    AppContext& context = AppContext::current();
    const QString business = run(context.service<BusinessService>().getActiveBusinessId());
    QStringList out;
    for (const QVariantMap& row : context.service<OfflineDatabase>().connection().query(
             "SELECT i.id FROM invoices i WHERE i.business_id = ? AND " + QByteArray(invoice_bills::kLiveBill) + " ORDER BY i.created_at DESC, i.rowid DESC",
             {business}))
        out << row.value(QStringLiteral("id")).toString();
    return out;
}

// None when the active business has no live bill of that id.
inline std::optional<InvoiceModel> localBill(const QString& billId)
{
    const QList<InvoiceModel> found = localBills(billId);
    return found.isEmpty() ? std::nullopt : std::optional<InvoiceModel>(found.first());
}

} // namespace tv::test
