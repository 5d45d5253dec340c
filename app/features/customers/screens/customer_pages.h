#pragma once
#include <QtCore/QVariantMap>

class QWidget;

namespace tv {

// The page of "/customers" in a narrow window, inside the desktop frame.
QWidget* buildCustomerListPage(const QVariantMap& args);
// "CustomerListScreen" and "AddCustomerScreen".
void registerCustomerPages();

} // namespace tv
