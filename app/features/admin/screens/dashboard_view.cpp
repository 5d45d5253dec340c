#include "console_view.h"

namespace tv::admin {

ConsoleView* makeDashboardView(ConsoleFrame&, QWidget*)
{
    return nullptr;
}

} // namespace tv::admin
