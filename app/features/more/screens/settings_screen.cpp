#include "settings_screen.h"

namespace tv {

void registerSettingsScreenPage()
{
}

} // namespace tv
