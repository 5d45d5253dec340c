#pragma once

namespace tv {

// The settings page at "/settings".
void registerSettingsScreenPage();

} // namespace tv
