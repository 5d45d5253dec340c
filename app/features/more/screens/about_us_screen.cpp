#include "about_us_screen.h"

namespace tv {

void registerAboutUsPage()
{
}

} // namespace tv
