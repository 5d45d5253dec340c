/*
 * Holds one function pointer through which the business list is reached, so callers need not know
 * its keeper. install() must run before either lookup, and the lookup without a scope uses the
 * current context's.
 */
#include "business_list.h"

#include "core/app_context.h"

#include <stdexcept>

namespace tv {

namespace {
BusinessList::Provider& installedBusinessList()
{
    // A function-local static is ready on first use, so install() works even from another file's
    // static initialiser.
    static BusinessList::Provider provider = nullptr;
    return provider;
}
} // namespace

void BusinessList::install(Provider provider)
{
    installedBusinessList() = provider;
}

BusinessList& businessListProvider(ProviderScope& scope)
{
    const BusinessList::Provider provider = installedBusinessList();
    if (!provider)
        throw std::logic_error("no business list is installed");
    return provider(scope);
}

BusinessList& businessListProvider()
{
    return businessListProvider(AppContext::current().scope());
}

} // namespace tv
