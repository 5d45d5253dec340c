#pragma once
// The question asked before a roster cashier is removed, by the editor and by the hub alike.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

class QWidget;

namespace tv {

// True only when "Remove & Revoke PIN" was chosen; Cancel, Escape or a click beside it is false.
QCoro::Task<bool> confirmRemoveCashier(QWidget* parent, QString cashierName);

} // namespace tv
