#pragma once
// The cashier dialogs are built above the counter's screens, yet the shift dialog and the devices
// sheet below them open them too: they reach them through these, set when the cashier pages
// register. Unset (tests of a lower module alone) they do nothing.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>
#include <optional>

class QWidget;

namespace tv {

struct CashierLaunchers {
    // The cashier editor, in add mode; completes when it closes.
    std::function<QCoro::Task<>(QWidget* parent)> allocationDialog;
    // The per-cashier sales report sheet, for one cashier or (none) all; completes when it closes.
    std::function<QCoro::Task<>(QWidget* parent, std::optional<QString> cashierName)> salesReportSheet;
};

CashierLaunchers& cashierLaunchers();

QCoro::Task<> openCashierAllocationDialog(QWidget* parent);
QCoro::Task<> openCashierSalesReportSheet(QWidget* parent, std::optional<QString> cashierName);

} // namespace tv
