#pragma once
// Hands a party ledger's listed rows to the ledger-book report with the party's photo, which is
// fetched first; a photo that cannot be had only leaves the picture out.
#include "features/parties/services/ledger_report_request.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

#include <functional>
#include <optional>

class QWidget;

namespace tv {

QCoro::Task<> handOverLedgerBook(QWidget* context, LedgerReportRequest request, std::optional<QString> photoUrl, QString mediaKey);

// What receives the request and the photo; the report feature's ledger book by default.
using LedgerBookRenderer = std::function<QCoro::Task<>(QWidget* context, LedgerReportRequest request, QByteArray photo)>;
void setLedgerBookRenderer(LedgerBookRenderer renderer);

} // namespace tv
