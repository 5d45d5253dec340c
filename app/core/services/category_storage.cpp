#include "category_storage.h"

#include "core/app_context.h"

namespace tv {

CategoryStorage& CategoryStorage::instance()
{
    return AppContext::current().service<CategoryStorage>();
}

QCoro::Task<> CategoryStorage::init(QString businessId)
{
    // Nothing to load for an unknown business.
    Q_UNUSED(businessId);
    co_return;
}

} // namespace tv
