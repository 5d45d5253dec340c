#pragma once
// What the partnership workspace's demo buttons call: ask first, then fill the separate demo
// business with the demo partnership, or show the one that is there.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

class QWidget;

namespace tv {

struct DemoPartnershipLoad {
    bool confirmed = false;
    // The demo business and its demo partnership, for the workspace to show; empty when nothing
    // was loaded.
    QString businessId;
    QString partnershipId;
    // Why it could not be loaded, as the snack bar said it.
    QString error;
    bool loaded() const { return !partnershipId.isEmpty(); }
};

// Asks "Load Demo Partnership?" over the screen; on yes seeds the demo business (never the live
// one) through the partnership repository and tells the outcome in a snack bar.
QCoro::Task<DemoPartnershipLoad> loadDemoPartnership(QWidget* screen);

} // namespace tv
