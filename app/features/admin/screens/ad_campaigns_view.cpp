#include "console_view.h"

namespace tv::admin {

ConsoleView* makeAdCampaignsView(ConsoleFrame&, QWidget*)
{
    return nullptr;
}

} // namespace tv::admin
