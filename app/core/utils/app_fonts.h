#pragma once

namespace tv {

// Registers the bundled fonts (Inter for screens, Plus Jakarta Sans for the introduction, Roboto
// and Noto Naskh Arabic for Urdu text) from the data folder; a missing file is noted once and the
// toolkit's fonts stand in.
void registerAppFonts();

} // namespace tv
