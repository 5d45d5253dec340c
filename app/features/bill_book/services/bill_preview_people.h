#pragma once
// Who a previewed bill names: the party printed on it and the cashier who sold it. Resolved again
// at every use, so a customer list, roster or shift that arrives later is shown, until the bill
// is saved and its cashier fixed.
#include "features/bill_book/services/bill_preview_input.h"
#include "core/models/cashier_allocation_model.h"
#include "features/customers/models/customer_model.h"
#include "features/pos/models/invoice_model.h"

#include <QtCore/QList>

#include <optional>

namespace tv {

class AppContext;

// What the cashier resolution reads of the counter; from the live stores by current(context).
struct BillCashierSources {
    std::optional<CashierAllocationModel> activeAllocation{};
    std::optional<QString> openShiftCashier{};
    bool isCashierDevice = false;
    QString deviceDisplayName{};
    QString cachedCashierSlot{};
    // The stored bill the preview read (by id, else by number), for its own cashier; current()
    // leaves it to the preview.
    QList<InvoiceModel> bills{};
    static BillCashierSources current(AppContext& context);
};

QString billPartyDisplayName(const BillPreviewInput& input, const QList<CustomerModel>& customers);
QString billPartyPhone(const BillPreviewInput& input, const QList<CustomerModel>& customers);

struct BillCashier {
    std::optional<QString> name{}, slot{};
};
BillCashier resolveBillCashier(const BillPreviewInput& input, const BillPreviewState& state, const BillCashierSources& sources);

} // namespace tv
