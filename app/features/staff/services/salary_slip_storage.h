#pragma once
// The salary slips of the shop's businesses: a preference copy on this device and the slip
// document in the backend's storage, which the business's other devices merge. A failed download
// is never followed by an upload over the cloud copy.
#include "features/staff/models/salary_slip_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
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

    static QString prefKey(const QString& businessId) { return QStringLiteral("salary_slips_") + businessId; }
    static QString cloudPath(const QString& businessId) { return QStringLiteral("salary_slips/") + businessId + QStringLiteral(".json"); }

private:
    // The cloud copy merged into the list, then the list uploaded when the two differ. Nothing is
    // uploaded unless the cloud copy was read whole (or there is none yet): the document holds the
    // other counters' slips too.
    QCoro::Task<> mergeAndUpload(QString businessId);
    QList<SalarySlipModel> preferenceList(const QString& businessId) const;
    void keep(const QString& businessId, QList<SalarySlipModel> slips);
    static QByteArray encoded(const QList<SalarySlipModel>& slips);

    AppContext& m_context;
    QHash<QString, QList<SalarySlipModel>> m_cache;
    QSet<QString> m_syncedBusinesses;
    QHash<QString, QDateTime> m_lastSyncAt;
    QHash<QString, QByteArray> m_lastUploadedJson;
    // A merge of the business's document is running; a save meanwhile asks for one more after it.
    QSet<QString> m_merging;
    QSet<QString> m_mergeAgain;
};

} // namespace tv
