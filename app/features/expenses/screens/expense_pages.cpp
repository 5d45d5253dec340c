#include "expense_pages.h"

#include "features/expenses/screens/add_expense_entry_screen.h"
#include "features/expenses/screens/expense_book_screen.h"

namespace tv {

void registerExpensePages()
{
    registerExpenseBookPages();
    registerAddExpensePage();
}

} // namespace tv
