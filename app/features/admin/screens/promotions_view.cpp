#include "console_view.h"

namespace tv::admin {

ConsoleView* makePromotionsView(ConsoleFrame&, QWidget*)
{
    return nullptr;
}

} // namespace tv::admin
