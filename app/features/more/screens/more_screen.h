#pragma once

namespace tv {

// The More tab at "/more".
void registerMoreScreenPage();

} // namespace tv
