#include "partnership_ids.h"

namespace tv::partnership_ids {

QString newId(const QString& prefix)
{
    return prefix;
}

QString partnershipCodePrefix(QDate, const QString&)
{
    return {};
}

QString partnerCodePrefix(const QString&)
{
    return {};
}

QString payoutVoucherPrefix(QDate, const QString&)
{
    return {};
}

QString nextNumber(const QString& prefix, const QString&)
{
    return prefix;
}

} // namespace tv::partnership_ids
