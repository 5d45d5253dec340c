#pragma once
// Staff accounts and attendance of the active business.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class StaffStorage {
public:
    static StaffStorage& instance();
    QCoro::Task<> init(QString businessId);
};

} // namespace tv
