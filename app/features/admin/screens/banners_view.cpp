#include "console_view.h"

namespace tv::admin {

ConsoleView* makeBannersView(ConsoleFrame&, QWidget*)
{
    return nullptr;
}

} // namespace tv::admin
