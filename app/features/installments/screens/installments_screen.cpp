#include "installments_screen.h"

#include "core/widgets/page_registry.h"

namespace tv {

InstallmentsScreen::InstallmentsScreen(QWidget* parent) : QWidget(parent) {}

void registerInstallmentsPage() {}

} // namespace tv

#include "moc_installments_screen.cpp"
