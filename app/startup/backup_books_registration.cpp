#include "backup_books_registration.h"

#include "core/utils/start_only.h"
#include "features/backup/services/backup_books.h"
#include "features/staff/services/salary_slip_storage.h"

#include <QtCore/QJsonObject>

namespace tv {

namespace {

QCoro::Task<QJsonArray> readSalarySlips(QString businessId)
{
    QCoro::Task<QList<SalarySlipModel>> reading = SalarySlipStorage::instance().getSlips(businessId);
    const QList<SalarySlipModel> slips = co_await std::move(reading);
    QJsonArray records;
    for (const SalarySlipModel& s : slips)
        records.append(s.toJson());
    co_return records;
}

// A slip is found by its member and month: the backup's copy replaces the one here only when it
// was made later.
QCoro::Task<BackupBookRestore> restoreSalarySlips(QString businessId, QJsonArray records)
{
    SalarySlipStorage& storage = SalarySlipStorage::instance();
    BackupBookRestore out;
    for (const QJsonValue& v : records) {
        std::optional<SalarySlipModel> slip = v.isObject() ? SalarySlipModel::fromJson(v.toObject()) : std::nullopt;
        if (!slip || slip->staffId.isEmpty() || slip->month.isEmpty()) {
            ++out.skipped;
            continue;
        }
        if (!businessId.isEmpty())
            slip->businessId = businessId;
        if (slip->businessId.isEmpty()) {
            ++out.skipped;
            continue;
        }
        QCoro::Task<std::optional<SalarySlipModel>> finding = storage.getSlip(slip->businessId, slip->staffId, slip->month);
        const std::optional<SalarySlipModel> here = co_await std::move(finding);
        if (here && here->createdAt >= slip->createdAt) {
            ++out.keptLocal;
            continue;
        }
        QCoro::Task<bool> saving = storage.saveSlip(slip->businessId, *slip);
        if (co_await std::move(saving))
            ++out.stored;
        else
            ++out.skipped;
    }
    co_return out;
}

} // namespace

TV_START_ONLY void registerBackupBooks()
{
    BackupBook slips;
    slips.name = QStringLiteral("salary_slips");
    slips.read = &readSalarySlips;
    slips.restore = &restoreSalarySlips;
    backup_books::add(std::move(slips));
}

} // namespace tv
