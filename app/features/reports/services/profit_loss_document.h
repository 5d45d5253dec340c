#pragma once
// The printed profit and loss statement: the income statement of a range with its expense
// categories, on the report kit.
#include "core/documents/report_document.h"
#include "features/reports/models/profit_loss_statement.h"

#include <QCoro/QCoroTask>

namespace tv {

namespace profit_loss_document {

inline const QString kSheetTitle = QStringLiteral("Profit & Loss Statement");

// Every amount of the statement: the sign, the symbol and whole units rounded half away from
// zero, no grouping: "Rs. 12500", "-Rs. 300". The sign follows the amount, so -0.40 reads "-Rs. 0".
QString amountText(const QString& currencySymbol, Money amount);
// "<business>_PnL.pdf", the business name made safe by the one file-name rule ("My Business"
// when it is blank).
QString fileName(const QString& businessName);

} // namespace profit_loss_document

QCoro::Task<ReportDocument> buildProfitLossPdfDoc(QString businessName, QString currencySymbol, ProfitLossStatement statement);

} // namespace tv
