#include "expense_pages.h"

#include "features/expenses/screens/expense_book_screen.h"

namespace tv {

void registerExpensePages()
{
    registerExpenseBookPages();
}

} // namespace tv
