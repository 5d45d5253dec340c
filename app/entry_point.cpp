// The symbol the runner resolves after loading this library.
#include "app_main.h"
#include "core/app_context.h"
#include "core/utils/async.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QWidget>

extern "C" Q_DECL_EXPORT int talvoro_app_main(QWidget* window, int argc, const char* const* argv)
{
    // The arguments are forwarded by the runner and deliberately unused.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    if (!window)
        return 1;
    auto* context = new tv::AppContext({}, QCoreApplication::instance());
    Q_UNUSED(context);
    tv::startDetached(tv::appMain(window));
    return 0;
}
