#pragma once
// What the first signed-in screen shows is read while the lock screen shows, on the database
// worker, so the home has it when the PIN opens it; never before that screen's first frame,
// which would then wait for it. No book is read whole for it: the stores of the books are made
// by the screens that show them.
#include <functional>

namespace tv {

class AppContext;

// Watches the application's paints until the first frame of a signed-in page (the lock, the home
// or the counter) is out, then calls `make` to make the first screen's reads. Once per context;
// nothing happens for a start that is not signed in until it signs in.
void preloadAfterFirstSignedInFrame(AppContext& context, std::function<void(AppContext&)> make);

} // namespace tv
