#include "expense_storage.h"

#include "core/app_context.h"

namespace tv {

ExpenseStorage& ExpenseStorage::instance()
{
    return AppContext::current().service<ExpenseStorage>();
}

QCoro::Task<> ExpenseStorage::init()
{
    co_return;
}

} // namespace tv
