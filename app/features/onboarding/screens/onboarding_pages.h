#pragma once

namespace tv {

// Adds the introduction's page to the page registry.
void registerOnboardingPages();

} // namespace tv
