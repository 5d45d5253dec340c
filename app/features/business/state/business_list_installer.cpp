// Makes the business notifier core's business list, so signing in and out reach it through core.
#include "business_notifier.h"

#include "core/providers/business_list.h"
#include "core/providers/provider_scope.h"

namespace tv {

namespace {

// Forwards to its scope's business notifier; one per scope, kept as long as the notifier.
class NotifierBusinessList : public QObject, public BusinessList {
public:
    explicit NotifierBusinessList(ProviderScope& scope) : m_scope(scope) {}

    QCoro::Task<> loadBusinesses() override { return businessProvider(m_scope).loadBusinesses(); }
    QCoro::Task<> clearBusinesses() override { return businessProvider(m_scope).clearBusinesses(); }
    QCoro::Task<bool> ownerHasOwnBusiness() override { return businessProvider(m_scope).ownerHasOwnBusiness(); }

private:
    ProviderScope& m_scope;
};

BusinessList& notifierBusinessList(ProviderScope& scope)
{
    return scope.get<NotifierBusinessList>([&scope] { return new NotifierBusinessList(scope); }, KeepAlive::yes);
}

// Installed while the program loads, before anyone can sign in.
[[maybe_unused]] const bool kNotifierBusinessListInstalled = (BusinessList::install(&notifierBusinessList), true);

} // namespace

} // namespace tv
