#include "more_screen.h"

namespace tv {

void registerMoreScreenPage()
{
}

} // namespace tv
