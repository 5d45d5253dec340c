#pragma once
// The printed profit and loss statement: the income statement of a range with its expense
// categories, on the report kit.
#include "core/documents/report_document.h"
#include "features/reports/models/profit_loss_statement.h"

#include <QCoro/QCoroTask>

namespace tv {

QCoro::Task<ReportDocument> buildProfitLossPdfDoc(QString businessName, QString currencySymbol, ProfitLossStatement statement);

} // namespace tv
