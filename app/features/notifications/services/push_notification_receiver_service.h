#pragma once
// Receives the operator's push messages and shows them in the app.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class PushNotificationReceiverService {
public:
    static PushNotificationReceiverService& instance();
    static QCoro::Task<> initialize();
};

} // namespace tv
