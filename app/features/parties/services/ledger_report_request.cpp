/*
 * Builds the report input in one pass over the rows: it widens the period, finds the latest entry
 * and names each row, keeping the given order.
 */
#include "ledger_report_request.h"
#include "l10n/translate.h"

#include "core/ledger/party_link_helper.h"

namespace tv {

LedgerReportRequest LedgerReportRequest::build(PartyKind kind, const QString& partyId, const QString& partyName,
                                               const QList<LedgerRow>& rows, const PartyNameMaps& names, const QDateTime& now)
{
    LedgerReportRequest request;
    request.kind = kind;
    request.title = partyName + (kind == PartyKind::customer ? translate(QStringLiteral(" (Customer)")) : translate(QStringLiteral(" (Supplier)")));
    if (rows.isEmpty()) {
        // The constant is 3650 days of 86,400 seconds, so leap days make the span slightly shorter
        // than ten calendar years.
        request.periodStart = now.addSecs(-kEmptySpanSeconds);
        request.periodEnd = now;
    } else {
        // Both ends start from a real entry date, since min and max against an unset QDateTime
        // would give a wrong period.
        request.periodStart = request.periodEnd = rows.first().transaction.transactionDate;
    }
    LedgerViewer viewer;
    (kind == PartyKind::customer ? viewer.currentCustomerId : viewer.currentSupplierId) = partyId;
    const LedgerRow* latest = nullptr;
    const auto later = [](const TransactionModel& a, const TransactionModel& b) {
        if (a.transactionDate != b.transactionDate)
            return a.transactionDate > b.transactionDate;
        // Entries of the same date are told apart by creation time, with the entry date standing
        // in when it is missing.
        return a.createdAt.value_or(a.transactionDate) > b.createdAt.value_or(b.transactionDate);
    };
    for (const LedgerRow& row : rows) {
        const TransactionModel& t = row.transaction;
        // The comparison is strict, so on a full tie the row listed first stays the latest.
        if (!latest || later(t, latest->transaction))
            latest = &row;
        request.periodStart = std::min(request.periodStart, t.transactionDate);
        request.periodEnd = std::max(request.periodEnd, t.transactionDate);
        const auto linked = LinkedPartyResolver::forTransaction(t, names.banks, names.customers, names.suppliers, viewer);
        QString name = linked ? linked->typeLabel() + QStringLiteral(": ") + linked->name : partyName;
        const QString note = PartyLinkHelper::stripPartyTag(t.notes);
        // A lone "-" counts as no note.
        if (!note.isEmpty() && note != QLatin1String("-"))
            name += QStringLiteral(" (") + note + u')';
        request.rows.append({row, name});
    }
    if (latest)
        request.balance = latest->runningBalance;
    return request;
}

} // namespace tv
