#pragma once

class QString;

namespace tv {

// Registers the bundled fonts (Inter for screens, Plus Jakarta Sans for the introduction, Roboto
// and Noto Naskh Arabic for Urdu text, Noto Nastaliq Urdu for Urdu words set apart) from the data folder; a missing file is noted once and the
// toolkit's fonts stand in.
void registerAppFonts();
// The Nastaliq face (bundled with the fonts above) in which Urdu words are shown on screen.
QString urduNastaliqFamily();

} // namespace tv
