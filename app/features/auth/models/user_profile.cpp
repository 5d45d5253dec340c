#include "user_profile.h"

namespace tv {

namespace {
QString either(const QJsonObject& j, const char* camel, const char* snake)
{
    const QJsonValue v = j.value(QLatin1String(camel));
    return (v.isUndefined() || v.isNull() ? j.value(QLatin1String(snake)) : v).toString();
}
} // namespace

UserProfile UserProfile::fromJson(const QJsonObject& j)
{
    UserProfile p;
    p.id = j.value(QLatin1String("id")).toString();
    p.fullName = either(j, "fullName", "full_name");
    p.mobileNumber = either(j, "mobileNumber", "mobile_number");
    p.email = j.value(QLatin1String("email")).toString();
    return p;
}

QJsonObject UserProfile::toJson() const
{
    return {{"id", id}, {"fullName", fullName}, {"mobileNumber", mobileNumber}, {"email", email}};
}

} // namespace tv
