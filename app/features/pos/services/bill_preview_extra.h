#pragma once
// The route data of "/bill_preview" for a stored bill: the preview shows the bill as it was
// saved and never saves it again.
#include "features/customers/models/customer_model.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct InvoiceModel;

// The bill's number, date, party, lines (sold and returned apart), totals and payment, with
// "invoiceId" set and "isExistingInvoice" true; the customer's name and phone when the bill names
// none. returnedItems, when given, are the returned lines in place of the bill's own.
QVariantMap buildBillPreviewExtra(const InvoiceModel& bill, const std::optional<CustomerModel>& customer = std::nullopt,
                                  const std::optional<QVariantList>& returnedItems = std::nullopt);

} // namespace tv
