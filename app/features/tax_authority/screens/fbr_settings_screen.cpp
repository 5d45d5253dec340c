#include "fbr_settings_screen.h"

namespace tv {

FbrSettingsScreen::FbrSettingsScreen(QWidget* parent) : QWidget(parent) {}

void registerTaxAuthorityPages() {}

} // namespace tv
