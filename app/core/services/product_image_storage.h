#pragma once
// Pictures of products, cached on this device.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class ProductImageStorage {
public:
    static ProductImageStorage& instance();
    QCoro::Task<> init();
};

} // namespace tv
