/*
 * Converts a linked party to and from a variant map and looks up how its type is shown. Label,
 * icon and colour come from one table row, so they always agree. The stored type keeps its own
 * case; only the lookup lowers it.
 */
#include "linked_party_info.h"

namespace tv {

namespace {

struct TypeLook {
    const char* type;
    const char* label;
    const char* icon;
    quint32 color;
};

// The types here must be lower case, since lookOf lowers only its argument.
constexpr TypeLook kLooks[] = {
    {"customer", "Customer", "person", 0xFFFF5722},
    {"supplier", "Supplier", "location_history", 0xFF7E57C2},
    {"bank", "Bank", "account_balance", 0xFF00897B},
    {"cashbook", "Cash Book", "account_balance_wallet", 0xFF43A047},
};
constexpr TypeLook kOther{"", "Party", "person_outline", 0xFF607D8B};

const TypeLook& lookOf(const QString& type)
{
    const QString t = type.toLower();
    for (const TypeLook& look : kLooks)
        if (t == QLatin1String(look.type))
            return look;
    return kOther;
}

} // namespace

LinkedPartyInfo LinkedPartyInfo::cashBook()
{
    return {kCashbook, std::nullopt, QStringLiteral("Cash Book")};
}

LinkedPartyInfo LinkedPartyInfo::fromMap(const QVariantMap& map)
{
    LinkedPartyInfo info;
    info.type = map.value(QStringLiteral("type")).toString();
    info.name = map.value(QStringLiteral("name")).toString();
    const QVariant id = map.value(QStringLiteral("id"));
    // An empty but present text still counts as an id.
    if (id.isValid() && !id.isNull())
        info.id = id.toString();
    return info;
}

QVariantMap LinkedPartyInfo::toMap() const
{
    // The "id" key is there even without an id, as an invalid value that fromMap reads back as
    // none.
    return {{QStringLiteral("type"), type}, {QStringLiteral("id"), id ? QVariant(*id) : QVariant()}, {QStringLiteral("name"), name}};
}

QString LinkedPartyInfo::typeLabel() const
{
    return QString::fromLatin1(lookOf(type).label);
}

QString LinkedPartyInfo::icon() const
{
    return QString::fromLatin1(lookOf(type).icon);
}

quint32 LinkedPartyInfo::color() const
{
    return lookOf(type).color;
}

} // namespace tv
