#include "console_view.h"

namespace tv::admin {

ConsoleView* makeMerchantsView(ConsoleFrame&, QWidget*)
{
    return nullptr;
}

} // namespace tv::admin
