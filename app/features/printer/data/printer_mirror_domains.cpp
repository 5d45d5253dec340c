/*
 * Adds three settings documents to MirrorDomains, two of them marked as refreshed, while the
 * studio's entry keeps that flag's default.
 */
#include "printer_mirror_domains.h"

#include "core/services/mirror_domains.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerPrinterMirrorDomains()
{
    MirrorDomains::add({.name = QStringLiteral("pos_settings"), .refreshed = true});
    MirrorDomains::add({.name = QStringLiteral("barcode_settings"), .refreshed = true});
    MirrorDomains::add({.name = QStringLiteral("printer_studio_settings")});
}

} // namespace tv
