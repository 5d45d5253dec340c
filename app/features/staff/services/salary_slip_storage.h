#pragma once
// The salary slips of the shop's businesses: a preference copy on this device and the slip
// document in the backend's storage, which the business's other devices merge. A failed download
// is never followed by an upload over the cloud copy.
#include "features/staff/models/salary_slip_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

class AppContext;

class SalarySlipStorage {
public:
    static SalarySlipStorage& instance();
    explicit SalarySlipStorage(AppContext& context) : m_context(context) {}
    QCoro::Task<> init(QString businessId);

    QCoro::Task<QList<SalarySlipModel>> getSlips(QString businessId);
    // month: "yyyy-MM".
    QCoro::Task<std::optional<SalarySlipModel>> getSlip(QString businessId, QString staffId, QString month);
    // Replaces the slip of the same member and month; false when not stored.
    QCoro::Task<bool> saveSlip(QString businessId, SalarySlipModel slip);
    QCoro::Task<> syncWithCloud(QString businessId);
    void clearMemoryCaches();

private:
    AppContext& m_context;
};

} // namespace tv
