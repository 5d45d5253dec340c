#pragma once
// The logo of each business, cached on this device.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class BusinessLogoStorage {
public:
    static BusinessLogoStorage& instance();
    QCoro::Task<> init();
};

} // namespace tv
