#pragma once
// The active business: the one id that scopes every row and every store.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class BusinessService {
public:
    static BusinessService& instance();

    // The remembered active business id, empty when none is known yet.
    QCoro::Task<QString> getActiveBusinessId();

private:
    QString m_cached;
};

} // namespace tv
