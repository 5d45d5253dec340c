#pragma once
// Per-business JSON documents shared between the devices of a business.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class RetailCloudMirror {
public:
    static RetailCloudMirror& instance();
    QCoro::Task<> init();
};

} // namespace tv
