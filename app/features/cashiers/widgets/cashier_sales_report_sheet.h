#pragma once
// The per-cashier sales report sheet: each cashier's (or one cashier's) figures by slot and
// product and their bills, over a chosen period, with its PDF.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

class QWidget;

namespace tv {

// Completes when the sheet closes.
QCoro::Task<> showCashierSalesReportSheet(QWidget* parent, std::optional<QString> filterCashierName);

} // namespace tv
