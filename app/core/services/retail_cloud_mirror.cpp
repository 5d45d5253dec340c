#include "retail_cloud_mirror.h"

#include "core/app_context.h"

namespace tv {

RetailCloudMirror& RetailCloudMirror::instance()
{
    return AppContext::current().service<RetailCloudMirror>();
}

QCoro::Task<> RetailCloudMirror::init()
{
    co_return;
}

} // namespace tv
