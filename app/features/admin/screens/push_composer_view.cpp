#include "console_view.h"

namespace tv::admin {

ConsoleView* makePushComposerView(ConsoleFrame&, QWidget*)
{
    return nullptr;
}

} // namespace tv::admin
