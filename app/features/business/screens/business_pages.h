#pragma once

namespace tv {

// Adds the business feature's pages to the page registry.
void registerBusinessPages();

} // namespace tv
