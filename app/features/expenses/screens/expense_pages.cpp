#include "expense_pages.h"

namespace tv {

void registerExpensePages()
{
}

} // namespace tv
