#pragma once
// The detailed statement's input for parties of the hub's list. A customer's or supplier's rows
// and balance come from the party's feed of the books, read by the rules that give the list its
// balance figures (the same entries, the one sign rule, the stored opening balance while there
// are no entries), so the statement's last running balance is the balance the list shows.
#include "features/ledger/data/party_feed.h"
#include "features/parties/models/unified_party_item.h"
#include "features/reports/models/party_statement.h"
#include "features/reports/models/report_date_range.h"

#include <QtCore/QDate>

#include <functional>

namespace tv {

namespace party_statement_assembly {

// A customer's or supplier's rows, newest first with their running balance, and balance.
using FeedOf = std::function<party_feed::Feed(PartyKind kind, const QString& id)>;
QList<PartyStatementParty> assemble(const QList<UnifiedPartyItem>& parties, const FeedOf& feedOf);

// The chooser's dates as the statement's period: none when neither is set; a missing from-date
// is 1 January 2000, a missing to-date now. A from-date after the to-date is kept as it is.
std::optional<ReportDateRange> chosenRange(const std::optional<QDate>& from, const std::optional<QDate>& to, const QDateTime& now);
// The period of a report with no range chosen: 1 January 2000 to now.
ReportDateRange rangeOrAll(const std::optional<ReportDateRange>& range, const QDateTime& now);

} // namespace party_statement_assembly
} // namespace tv
