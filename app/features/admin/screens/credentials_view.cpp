#include "console_view.h"

namespace tv::admin {

ConsoleView* makeCredentialsView(ConsoleFrame&, QWidget*)
{
    return nullptr;
}

} // namespace tv::admin
