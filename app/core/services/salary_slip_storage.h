#pragma once
// Salary slips generated for the staff of the active business.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class SalarySlipStorage {
public:
    static SalarySlipStorage& instance();
    QCoro::Task<> init(QString businessId);
};

} // namespace tv
