#pragma once
// The custom product categories of the active business.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class CategoryStorage {
public:
    static CategoryStorage& instance();
    QCoro::Task<> init(QString businessId);
};

} // namespace tv
