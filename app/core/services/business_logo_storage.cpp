/*
 * Finds the logo storage through the current application context, which supplies it as a service.
 */
#include "business_logo_storage.h"

#include "core/app_context.h"

namespace tv {

BusinessLogoStorage& BusinessLogoStorage::instance()
{
    return AppContext::current().service<BusinessLogoStorage>();
}

QCoro::Task<> BusinessLogoStorage::init()
{
    co_return;
}

} // namespace tv
