#pragma once
#include <QtCore/QVariantMap>

class QWidget;

namespace tv {

// The page of "/customers/:id" and "/customer-detail": the customer's ledger in the frame.
QWidget* buildCustomerLedgerPage(const QVariantMap& args);
void registerCustomerLedgerPages();

} // namespace tv
