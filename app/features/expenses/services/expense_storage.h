#pragma once
// Expense accounts and entries kept on this device.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class AppContext;

class ExpenseStorage {
public:
    static ExpenseStorage& instance();
    explicit ExpenseStorage(AppContext& context) : m_context(context) {}
    QCoro::Task<> init();

private:
    AppContext& m_context;
};

} // namespace tv
