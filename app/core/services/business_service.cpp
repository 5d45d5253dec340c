#include "business_service.h"

#include "core/app_context.h"
#include "core/services/preferences.h"

namespace tv {

BusinessService& BusinessService::instance()
{
    return AppContext::current().service<BusinessService>();
}

QCoro::Task<QString> BusinessService::getActiveBusinessId()
{
    if (m_cached.isEmpty())
        m_cached = AppContext::current().preferences().getString(QStringLiteral("tv_active_business_id")).value_or(QString());
    co_return m_cached;
}

} // namespace tv
