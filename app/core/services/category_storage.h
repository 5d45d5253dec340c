#pragma once
// The custom product categories of the active business.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class AppContext;

class CategoryStorage {
public:
    static CategoryStorage& instance();
    explicit CategoryStorage(AppContext& context) : m_context(context) {}
    QCoro::Task<> init(QString businessId);

private:
    AppContext& m_context;
};

} // namespace tv
