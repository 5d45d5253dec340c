// The symbol the runner resolves after loading this library.
#include "app_main.h"
#include "core/app_context.h"
#include "core/utils/async.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QWidget>

#include <functional>

// `firstFrame` (may be null) is called once with `context`, on this thread, when the root view has
// put its first page into the window and laid it out: the runner shows the window then.
extern "C" Q_DECL_EXPORT int talvoro_app_main(QWidget* window, int argc, const char* const* argv,
                                              void (*firstFrame)(void* context), void* context)
{
    // The arguments are forwarded by the runner and deliberately unused.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    if (!window)
        return 1;
    auto* appContext = new tv::AppContext({}, QCoreApplication::instance());
    Q_UNUSED(appContext);
    std::function<void()> onFirstFrame;
    if (firstFrame)
        onFirstFrame = [firstFrame, context] { firstFrame(context); };
    tv::startDetached(tv::appMain(window, std::move(onFirstFrame)));
    return 0;
}
