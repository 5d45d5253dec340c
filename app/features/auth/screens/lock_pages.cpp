/*
 * Registers a factory under "PinUnlockScreen" that ignores its arguments and builds a new lock
 * screen per call.
 */
#include "lock_pages.h"

#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"
#include "pin_unlock_screen.h"

namespace tv {

TV_START_ONLY void registerLockPages()
{
    PageRegistry::instance().add(QStringLiteral("PinUnlockScreen"), [](const QVariantMap&) { return new PinUnlockScreen; });
}

} // namespace tv
