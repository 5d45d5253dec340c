#pragma once
// The owner's business list as signing in and out needs it: load it once a user is in, empty it
// on the way out, ask whether the owner has a business of their own. The business feature keeps
// the list and installs it here, so the sign-in and the business feature never include each other.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class ProviderScope;

class BusinessList {
public:
    // This device's copy of the list in the secure store; "_<user id>" appended, one user's copy.
    static inline const QString kCacheKey = QStringLiteral("cached_businesses");

    virtual QCoro::Task<> loadBusinesses() = 0;
    virtual QCoro::Task<> clearBusinesses() = 0;
    virtual QCoro::Task<bool> ownerHasOwnBusiness() = 0;

    using Provider = BusinessList& (*)(ProviderScope& scope);
    // The keeper of the list calls this while the program loads, before anyone signs in.
    static void install(Provider provider);

protected:
    ~BusinessList() = default;
};

// Throws when no keeper of the list is installed.
BusinessList& businessListProvider(ProviderScope& scope);
BusinessList& businessListProvider();

} // namespace tv
