#include "expense_pages.h"

#include "add_expense_entry_screen.h"

namespace tv {

void registerExpensePages()
{
    registerAddExpensePage();
}

} // namespace tv
