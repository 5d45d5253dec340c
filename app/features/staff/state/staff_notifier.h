#pragma once
// The staff register of the active business: the rows of the synced table `staff_accounts`,
// added, edited and deleted through the one write path (the row with its queued change in one
// local transaction), with the staff storage's copies following. A delete takes the member to
// the recycle bin in the same transaction; a restore puts it back under its own id.
#include "core/providers/record_store.h"
#include "features/staff/models/staff_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

class AppContext;
class ProviderScope;

// What the add form gives for a new member.
struct StaffDraft {
    QString name;
    QString phoneNumber;
    QString role;
    std::optional<QString> designation;
    std::optional<QString> cnicNumber;
    std::optional<Money> salary;
    QString salaryType = QStringLiteral("Monthly");
    double workingHours = 8.0;
    std::optional<QDate> joiningDate;
};

class StaffNotifier : public RecordStore<StaffModel> {
    Q_OBJECT
public:
    // The recycle bin's kind for a deleted member.
    static inline const QString kBinKind = QStringLiteral("staff");

    explicit StaffNotifier(AppContext& context, QObject* parent = nullptr);
    ~StaffNotifier() override;

    QCoro::Task<> loadStaff() { return load(); }
    // false when not stored; the reason is lastError().
    QCoro::Task<bool> addStaff(StaffDraft draft);
    QCoro::Task<bool> updateStaffMember(StaffModel member);
    QCoro::Task<bool> updateSalary(QString staffId, std::optional<Money> salary);
    // The row's delete, its queued change and its recycle-bin copy in one transaction.
    QCoro::Task<bool> deleteStaff(QString staffId);
    // Puts a deleted member back from its recycle-bin copy under its own id.
    QCoro::Task<bool> restoreStaff(QJsonObject data);
};

StaffNotifier& staffProvider(ProviderScope& scope);
StaffNotifier& staffProvider();

// The recycle bin's restorer for deleted members.
void registerStaffRestorer();

} // namespace tv
