#pragma once
// Staff accounts and attendance of the active business.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class AppContext;

class StaffStorage {
public:
    static StaffStorage& instance();
    explicit StaffStorage(AppContext& context) : m_context(context) {}
    QCoro::Task<> init(QString businessId);

private:
    AppContext& m_context;
};

} // namespace tv
