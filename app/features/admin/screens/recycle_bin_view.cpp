#include "console_view.h"

namespace tv::admin {

ConsoleView* makeRecycleBinView(ConsoleFrame&, QWidget*)
{
    return nullptr;
}

} // namespace tv::admin
