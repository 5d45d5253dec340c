#include "console_view.h"

namespace tv::admin {

ConsoleView* makeSettingsView(ConsoleFrame&, QWidget*)
{
    return nullptr;
}

} // namespace tv::admin
