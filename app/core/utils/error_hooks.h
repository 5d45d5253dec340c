#pragma once
// The application's last line of defence: errors of the UI toolkit and errors nobody caught are
// logged as one line each and the process keeps running.
#include <QtCore/QString>
#include <exception>

namespace tv::error_hooks {

// Routes errors that escape event handlers (caught by the runner's application object) here.
void installFrameworkErrorHook();
// Makes sure nothing uncaught ends the process silently.
void installPlatformErrorHook();

// A build, layout or paint failure of a view.
void frameworkError(const QString& what);
// A failure that no caller awaited, with the stack where it was seen.
void platformError(const QString& what);

// The text of whatever is being thrown right now; for catch (...) blocks.
QString currentExceptionText();

} // namespace tv::error_hooks
