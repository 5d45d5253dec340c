#pragma once

namespace tv {

// The More tab, the settings screen, About and Help.
void registerMorePages();

} // namespace tv
