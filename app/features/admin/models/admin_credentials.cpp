#include "admin_credentials.h"

namespace tv {

QJsonObject AdminCredentials::toJson() const
{
    return {};
}

} // namespace tv
