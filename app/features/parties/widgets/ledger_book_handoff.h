#pragma once
// Hands a party ledger's listed rows to the ledger-book report with the party's photo, which is
// fetched first; a photo that cannot be had only leaves the picture out.
#include "features/parties/services/ledger_report_request.h"
#include "features/reports/services/ledger_book_report.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

#include <functional>
#include <optional>

class QWidget;

namespace tv {

// The book's entries: each row under its party's name, on the side the ledger lists it, with
// the running balance as what the party owes the business.
QList<LedgerBookEntry> ledgerBookEntries(const LedgerReportRequest& request);
// The party's balance for the book's summary, stated as the ledger screen states it.
LedgerBookPosition ledgerBookPosition(const LedgerReportRequest& request);

QCoro::Task<> handOverLedgerBook(QWidget* context, LedgerReportRequest request, std::optional<QString> photoUrl, QString mediaKey);

// What receives the request and the photo; the report feature's ledger book by default (also
// when set to none).
using LedgerBookRenderer = std::function<QCoro::Task<>(QWidget* context, LedgerReportRequest request, QByteArray photo)>;
void setLedgerBookRenderer(LedgerBookRenderer renderer);

} // namespace tv
