#pragma once
// Salary slips generated for the staff of the active business.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class AppContext;

class SalarySlipStorage {
public:
    static SalarySlipStorage& instance();
    explicit SalarySlipStorage(AppContext& context) : m_context(context) {}
    QCoro::Task<> init(QString businessId);

private:
    AppContext& m_context;
};

} // namespace tv
