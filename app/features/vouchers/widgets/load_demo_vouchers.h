#pragma once
// What the register's demo buttons call: ask first, then fill a separate demo business with the
// sixteen sample vouchers.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

class QWidget;

namespace tv {

struct DemoVoucherLoad {
    // This counter may not add records: nothing was asked or stored.
    bool refused = false;
    bool confirmed = false;
    // The demo business written into; empty when none could be made.
    QString businessId;
    int saved = 0;
};

// Refuses with the "Permission denied" text when this counter may not add records; else asks
// "Load Demo Vouchers?" over the screen, and on yes finds or makes the demo business, seeds it
// and tells the outcome in a snack bar. The live business is never written into.
QCoro::Task<DemoVoucherLoad> loadDemoVouchers(QWidget* screen);

} // namespace tv
