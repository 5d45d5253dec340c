#include "help_support_screen.h"

namespace tv {

void registerHelpSupportPage()
{
}

} // namespace tv
