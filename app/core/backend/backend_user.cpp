/*
 * Reads an account from the auth endpoints' JSON and writes it back under the same keys; a missing
 * or wrongly typed field is read as empty, not as an error.
 */
#include "backend_user.h"

namespace tv {

BackendUser BackendUser::fromJson(const QJsonObject& json)
{
    BackendUser u;
    u.id = json.value(QLatin1String("id")).toString();
    u.email = json.value(QLatin1String("email")).toString();
    u.userMetadata = json.value(QLatin1String("user_metadata")).toObject();
    u.createdAt = json.value(QLatin1String("created_at")).toString();
    return u;
}

QJsonObject BackendUser::toJson() const
{
    return {{"id", id}, {"email", email}, {"user_metadata", userMetadata}, {"created_at", createdAt}};
}

} // namespace tv
