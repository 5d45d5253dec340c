#pragma once
#include <QtCore/QVariantMap>

class QWidget;

namespace tv {

// The page of "/suppliers" in a narrow window, inside the desktop frame.
QWidget* buildSupplierListPage(const QVariantMap& args);
// "SupplierListScreen".
void registerSupplierPages();

} // namespace tv
