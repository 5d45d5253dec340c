#include "console_view.h"

namespace tv::admin {

ConsoleView* makeAuditLogView(ConsoleFrame&, QWidget*)
{
    return nullptr;
}

} // namespace tv::admin
