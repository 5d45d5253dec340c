#pragma once
// Thread pools that live as long as the process (the report thread, the database worker, the
// decoders, the printer listings, the home's figures).
#include <QtCore/QString>

#include <chrono>

class QThreadPool;

namespace tv {

// A new pool that is never deleted. Work still running on it as the application ends is let
// finish (every such pool together waits at most finishLimit) before Qt tears down what that work
// may use: image readers, fonts, the message handler. A pool thread still running once main() has
// returned would touch freed globals.
QThreadPool* newLastingThreadPool(const QString& name, int maxThreads, int expiryMs = 30000);

// Waits, up to the limit, for the work on every lasting pool; true when none runs any more. Also
// what the application's end calls.
bool waitForLastingThreadPools(std::chrono::milliseconds limit);

} // namespace tv
