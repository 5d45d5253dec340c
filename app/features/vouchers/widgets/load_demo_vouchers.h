#pragma once
// What the register's demo buttons call: ask first, then fill a separate demo business with the
// sixteen sample vouchers.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

class QWidget;

namespace tv {

struct DemoVoucherLoad {
    bool confirmed = false;
    // The demo business written into; empty when none could be made.
    QString businessId;
    int saved = 0;
};

// Asks "Load Demo Vouchers?" over the screen; on yes, finds or makes the demo business, seeds it
// and tells the outcome in a snack bar. The live business is never written into.
QCoro::Task<DemoVoucherLoad> loadDemoVouchers(QWidget* screen);

} // namespace tv
