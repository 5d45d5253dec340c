/*
 * Builds the statement's parties from the list's items and settles the period they cover. Each
 * party starts with the item's own figures, and feedOf is called once for each one that is not a
 * bank.
 */
#include "party_statement_assembly.h"

namespace tv::party_statement_assembly {

namespace {

const QDateTime kEarliest(QDate(2000, 1, 1), QTime(0, 0));

} // namespace

QList<PartyStatementParty> assemble(const QList<UnifiedPartyItem>& parties, const FeedOf& feedOf)
{
    QList<PartyStatementParty> out;
    out.reserve(parties.size());
    for (const UnifiedPartyItem& item : parties) {
        PartyStatementParty p;
        p.id = item.id;
        p.type = item.typeText();
        p.photoUrl = item.photoUrl;
        p.name = item.name;
        p.phone = item.phone;
        p.balance = item.balance;
        // A bank keeps the list's balance and gets no rows here. For the others the feed's balance
        // replaces the list's, so rows and balance come from one reading.
        if (item.type != PartyItemType::bank) {
            const PartyKind kind = item.type == PartyItemType::customer ? PartyKind::customer : PartyKind::supplier;
            party_feed::Feed feed = feedOf(kind, item.id);
            p.transactions = std::move(feed.rows);
            p.balance = feed.balance;
        }
        out.append(std::move(p));
    }
    return out;
}

std::optional<ReportDateRange> chosenRange(const std::optional<QDate>& from, const std::optional<QDate>& to, const QDateTime& now)
{
    if (!from && !to)
        return std::nullopt;
    // With only 5 March as from-date the period runs from 5 March 00:00 to now.
    return ReportDateRange{from ? QDateTime(*from, QTime(0, 0)) : kEarliest, to ? QDateTime(*to, QTime(0, 0)) : now};
}

ReportDateRange rangeOrAll(const std::optional<ReportDateRange>& range, const QDateTime& now)
{
    return range.value_or(ReportDateRange{kEarliest, now});
}

} // namespace tv::party_statement_assembly
