#pragma once

namespace tv {

// Adds the voice entry's page to the page registry.
void registerVoiceEntryPages();

} // namespace tv
