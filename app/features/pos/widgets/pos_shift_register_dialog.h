#pragma once
// The cash register's shift: open it with the cash in the drawer, record cash put in or taken
// out, and close it with the counted cash.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

class QWidget;

namespace tv {

// Completes when the dialog is closed.
QCoro::Task<> showPosShiftRegisterDialog(QWidget* parent, QString currencyPrefix);

} // namespace tv
