#pragma once

namespace tv {

// Registers the search page and puts every page not built yet inside the desktop frame, titled.
void registerShellPages();

} // namespace tv
