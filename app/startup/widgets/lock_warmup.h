#pragma once
// While the lock screen waits for the PIN, the fonts of the home it opens are made ready, one on
// each turn of the event loop, so no key press waits behind more than one and the lock screen's
// first frame behind none. Whether the greeting's fonts draw its waving hand is asked on the
// thread of its own meanwhile. Stops once the lock screen is left.
namespace tv {

class AppContext;

// Called once the lock screen's first frame is out; does nothing on another screen.
void warmHomeWhileLocked(AppContext& context);

} // namespace tv
