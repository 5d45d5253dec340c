#pragma once

namespace tv {

// The business feature's documents in the cloud mirror: the business's partnership in full.
void registerBusinessMirrorDomains();

} // namespace tv
