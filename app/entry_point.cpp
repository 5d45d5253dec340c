// The symbol the runner resolves after loading this library.
#include "app_main.h"
#include "core/app_context.h"
#include "core/utils/async.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QWidget>

#include <functional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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
#ifdef __GLIBC__
    // glibc gives each thread that allocates a heap of its own, up to eight per core; what the
    // pool threads free there (a read's rows, a statement's pages) stays with that heap. The
    // window thread's heap and one that every worker shares keep it for reuse instead. Set before
    // the application starts its threads: threads that already allocated keep their heap.
    mallopt(M_ARENA_MAX, 2);
#endif
    auto* appContext = new tv::AppContext({}, QCoreApplication::instance());
    Q_UNUSED(appContext);
    std::function<void()> onFirstFrame;
    if (firstFrame)
        onFirstFrame = [firstFrame, context] { firstFrame(context); };
    tv::startDetached(tv::appMain(window, std::move(onFirstFrame)));
    return 0;
}
