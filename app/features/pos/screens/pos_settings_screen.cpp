#include "pos_settings_screen.h"

namespace tv {

PosSettingsScreen::PosSettingsScreen(QWidget* parent)
    : QWidget(parent)
{
}

} // namespace tv
