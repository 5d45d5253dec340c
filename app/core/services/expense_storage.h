#pragma once
// Expense accounts and entries kept on this device.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class ExpenseStorage {
public:
    static ExpenseStorage& instance();
    QCoro::Task<> init();
};

} // namespace tv
