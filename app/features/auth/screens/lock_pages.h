#pragma once

namespace tv {

// Adds the lock screen's page ("PinUnlockScreen") to the page registry.
void registerLockPages();

} // namespace tv
