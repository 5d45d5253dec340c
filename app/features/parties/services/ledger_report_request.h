#pragma once
// What a party's ledger hands the ledger-book report: the rows it lists, each named by the party
// on the other side of the entry (else the party itself) with the user's note, the period they
// span and the report's title.
#include "features/ledger/services/party_ledger.h"
#include "features/parties/models/party_name_maps.h"

#include <QtCore/QDateTime>

namespace tv {

struct LedgerReportRow {
    LedgerRow row;
    QString partyName;
};

struct LedgerReportRequest {
    PartyKind kind = PartyKind::customer;
    QString businessName{};
    QString currencySymbol{};
    QDateTime periodStart{};
    QDateTime periodEnd{};
    QList<LedgerReportRow> rows{};
    QString title{};
    // The party's balance, in its store's sign, after the latest listed entry.
    Money balance{};

    // The span of a report without rows: the last ten years.
    static constexpr qint64 kEmptySpanSeconds = 315'360'000;

    // From the rows in the order listed; the period runs from the earliest to the latest entry
    // date whatever that order.
    static LedgerReportRequest build(PartyKind kind, const QString& partyId, const QString& partyName, const QList<LedgerRow>& rows,
                                     const PartyNameMaps& names, const QDateTime& now = QDateTime::currentDateTime());
};

} // namespace tv
