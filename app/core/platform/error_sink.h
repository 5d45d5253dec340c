#pragma once
// Where errors that escape an event handler go. The runner's application object catches them;
// the application installs the handler that logs them.
#include "platform_export.h"

#include <QtCore/QString>
#include <functional>

namespace tv::error_sink {

using Handler = std::function<void(const QString& what)>;

TV_PLATFORM_EXPORT void setFrameworkErrorHandler(Handler handler);
// Answers false when no handler is installed, so the caller can fall back to printing.
TV_PLATFORM_EXPORT bool reportFrameworkError(const QString& what);

} // namespace tv::error_sink
