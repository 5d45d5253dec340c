#include "console_view.h"

namespace tv::admin {

ConsoleView* makeReferralProgramView(ConsoleFrame&, QWidget*)
{
    return nullptr;
}

} // namespace tv::admin
