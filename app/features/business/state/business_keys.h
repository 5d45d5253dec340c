#pragma once
// The secure-store and preference keys the business list reads and writes, in one place so the
// list, its cache and its sign-out cleaning cannot drift apart.
#include "core/providers/business_list.h"
#include "core/services/business_service.h"

#include <QtCore/QString>

namespace tv::business_keys {

// This device's copy of the owner's list; one copy per user under kCachedBusinesses + "_<id>".
// The bare key held a copy shared by whoever signed in last: it is only ever removed now.
inline const QString kCachedBusinesses = BusinessList::kCacheKey;
// The remembered active business, in the secure store and in the preferences.
inline const QString kActiveBusiness = BusinessService::kSecureKey;
inline const QString kActiveBusinessPreference = BusinessService::kPreferenceKey;
// The signed-in account as the sign-in stores it: the list's owner when no session is open.
inline const QString kUserSession = QStringLiteral("user_session");
inline const QString kUserProfile = QStringLiteral("user_profile");

// One user's copy of a key.
inline QString forUser(const QString& key, const QString& userId)
{
    return key + QLatin1Char('_') + userId;
}

} // namespace tv::business_keys
