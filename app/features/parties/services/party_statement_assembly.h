#pragma once
// The detailed statement's input for parties of the hub's list. A customer's or supplier's rows
// and balance come from the one ledger engine that gives the list its balance figures (the same
// entries, the one sign rule, the stored opening balance while there are no entries), so the
// statement's last running balance is the balance the list shows.
#include "features/parties/models/unified_party_item.h"
#include "features/reports/models/party_statement.h"
#include "features/reports/models/report_date_range.h"

#include <QtCore/QDate>

namespace tv {

class PartyLedger;

namespace party_statement_assembly {

QList<PartyStatementParty> assemble(const QList<UnifiedPartyItem>& parties, const PartyLedger& ledger,
                                    const QDateTime& now = QDateTime::currentDateTime());

// The chooser's dates as the statement's period: none when neither is set; a missing from-date
// is 1 January 2000, a missing to-date now. A from-date after the to-date is kept as it is.
std::optional<ReportDateRange> chosenRange(const std::optional<QDate>& from, const std::optional<QDate>& to, const QDateTime& now);
// The period of a report with no range chosen: 1 January 2000 to now.
ReportDateRange rangeOrAll(const std::optional<ReportDateRange>& range, const QDateTime& now);

} // namespace party_statement_assembly
} // namespace tv
