#include "expense_pages.h"

#include "core/utils/start_only.h"
#include "features/expenses/screens/add_expense_entry_screen.h"
#include "features/expenses/screens/expense_book_screen.h"

namespace tv {

TV_START_ONLY void registerExpensePages()
{
    registerExpenseBookPages();
    registerAddExpensePage();
}

} // namespace tv
