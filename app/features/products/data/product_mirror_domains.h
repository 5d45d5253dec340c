#pragma once

namespace tv {

// The products feature's documents in the cloud mirror, both pulled by a business's full
// refresh: the extended product fields, and the item attributes.
void registerProductMirrorDomains();

} // namespace tv
