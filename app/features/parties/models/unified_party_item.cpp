/*
 * Answers what kind of party a row is, where its page lies and which filters it passes. The
 * receivable and payable tests first turn the balance into the business's point of view, since a
 * supplier's sign runs the other way.
 */
#include "unified_party_item.h"

#include "features/ledger/services/party_ledger.h"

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

namespace {

// A bank account's balance reads like a customer's: money held for the business.
Money owedToBusinessOf(const UnifiedPartyItem& item)
{
    // A supplier at -500 counts as 500 owed to the business, hence receivable; a customer at -500
    // is payable.
    return owedToBusiness(item.type == PartyItemType::supplier ? PartyKind::supplier : PartyKind::customer, item.balance);
}

} // namespace

bool UnifiedPartyItem::isReceivable() const
{
    return owedToBusinessOf(*this).isPositive();
}

bool UnifiedPartyItem::isPayable() const
{
    return owedToBusinessOf(*this).isNegative();
}

bool UnifiedPartyItem::passes(PartyFilterType filter) const
{
    const bool customer = type == PartyItemType::customer;
    switch (filter) {
    case PartyFilterType::all: return true;
    case PartyFilterType::receivable: return isReceivable();
    case PartyFilterType::payable: return isPayable();
    case PartyFilterType::settled: return balance.isZero();
    // Risk bands cover customers only, so suppliers and banks pass none of the three. The bands
    // meet without a gap: 80 is good, 79.5 and 40 are neutral, 39.9 is bad.
    case PartyFilterType::good: return customer && riskScore >= 80;
    case PartyFilterType::neutral: return customer && riskScore >= 40 && riskScore < 80;
    case PartyFilterType::bad: return customer && riskScore < 40;
    }
    return false;
}

} // namespace tv
