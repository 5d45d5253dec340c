#include "unified_party_item.h"

namespace tv {

QString UnifiedPartyItem::typeText() const
{
    switch (type) {
    case PartyItemType::customer: return QStringLiteral("Customer");
    case PartyItemType::supplier: return QStringLiteral("Supplier");
    case PartyItemType::bank: return QStringLiteral("Bank");
    }
    return {};
}

QString UnifiedPartyItem::route() const
{
    switch (type) {
    case PartyItemType::customer: return QStringLiteral("/customers/") + id;
    case PartyItemType::supplier: return QStringLiteral("/suppliers/") + id;
    case PartyItemType::bank: return QStringLiteral("/banks/") + id;
    }
    return {};
}

bool UnifiedPartyItem::isReceivable() const
{
    return type == PartyItemType::supplier ? balance.isNegative() : balance.isPositive();
}

bool UnifiedPartyItem::isPayable() const
{
    return type == PartyItemType::supplier ? balance.isPositive() : balance.isNegative();
}

bool UnifiedPartyItem::passes(PartyFilterType filter) const
{
    const bool customer = type == PartyItemType::customer;
    switch (filter) {
    case PartyFilterType::all: return true;
    case PartyFilterType::receivable: return isReceivable();
    case PartyFilterType::payable: return isPayable();
    case PartyFilterType::settled: return balance.isZero();
    case PartyFilterType::good: return customer && riskScore >= 80;
    case PartyFilterType::neutral: return customer && riskScore >= 40 && riskScore < 80;
    case PartyFilterType::bad: return customer && riskScore < 40;
    }
    return false;
}

} // namespace tv
