#pragma once
#include <QtCore/QVariantMap>

class QWidget;

namespace tv {

// The page of "/suppliers/:id" and "/supplier-detail": the supplier's ledger in the frame.
QWidget* buildSupplierLedgerPage(const QVariantMap& args);
void registerSupplierLedgerPages();

} // namespace tv
