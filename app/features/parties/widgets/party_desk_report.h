#pragma once
// The desktop ledger's "Report" and "Print": the listed rows as the ledger book, headed by the
// shop's name and logo and the party's photo; a missing logo or photo only leaves it out.
#include "features/parties/services/party_desk.h"

#include <QCoro/QCoroTask>

class QWidget;

namespace tv {

QCoro::Task<> deliverDeskReport(QWidget* context, PartyKind kind, PartyBookRow party, QList<LedgerRow> rows, bool forPrint);

} // namespace tv
