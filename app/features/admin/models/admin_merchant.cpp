#include "admin_merchant.h"

namespace tv {

AdminMerchant AdminMerchant::fromProfileRow(const QJsonObject&)
{
    return {};
}

} // namespace tv
