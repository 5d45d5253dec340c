#pragma once

namespace tv {

// The printer feature's documents in the cloud mirror: the till and barcode-label settings
// (pulled by a business's full refresh) and the printer studio's settings.
void registerPrinterMirrorDomains();

} // namespace tv
