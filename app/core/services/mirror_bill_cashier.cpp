#include "mirror_bill_cashier.h"

#include <QtCore/QJsonValue>
#include <QtCore/QVariant>

namespace tv::mirror_bill_cashier {

void fillText(std::optional<QString>& own, const QJsonObject& entry, const QString& key)
{
    if (own && !own->isEmpty())
        return;
    const QJsonValue v = entry.value(key);
    if (!v.isNull() && !v.isUndefined())
        own = v.toVariant().toString();
}

void fillWho(const QJsonObject& entry, std::optional<QString>& cashierName, std::optional<QString>& cashierSlot,
             std::optional<QString>& partyName)
{
    fillText(cashierName, entry, QStringLiteral("cashierName"));
    fillText(cashierSlot, entry, QStringLiteral("cashierSlot"));
    fillText(partyName, entry, QStringLiteral("partyName"));
}

} // namespace tv::mirror_bill_cashier
