#pragma once
// The staff register of the active business: the rows of the synced table `staff_accounts`,
// added, edited and deleted through the one write path (the row with its queued change in one
// local transaction), with the staff storage's copies following. A delete takes the member to
// the recycle bin in the same transaction; a restore puts it back under its own id, or, once its
// delete reached the backend, under a new id that takes its marks and payments along.
#include "core/offline/local_unit_of_work.h"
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
    // Marks a bin copy of a member the backend never knew.
    static inline const QString kNeverSent = QStringLiteral("_never_sent");
    static inline const QString kNameRequired = QStringLiteral("Please enter the staff member's name.");
    static inline const QString kNotFound = QStringLiteral("This staff member no longer exists.");
    static inline const QString kUnreadableCopy = QStringLiteral("This deleted staff member cannot be read, so it cannot be put back.");

    explicit StaffNotifier(AppContext& context, QObject* parent = nullptr);
    ~StaffNotifier() override;

    QCoro::Task<> loadStaff() { return load(); }
    QCoro::Task<> load() override;
    // The template's reset and reload, and a member another counter deleted leaves the staff
    // storage's copies too.
    void joinAppReset();
    // false when not stored; the reason is lastError().
    QCoro::Task<bool> addStaff(StaffDraft draft);
    QCoro::Task<bool> updateStaffMember(StaffModel member);
    QCoro::Task<bool> updateSalary(QString staffId, std::optional<Money> salary);
    // The row's delete, its queued change and its recycle-bin copy in one transaction.
    QCoro::Task<bool> deleteStaff(QString staffId);
    // Puts a deleted member back from its recycle-bin copy, with its marks and payments.
    QCoro::Task<bool> restoreStaff(QJsonObject data);

    // The member's `permissions` (its copy of the attendance marks) as an edit of its row, for the
    // attendance store's own transaction; the list and the staff storage follow once stored.
    LocalUnitOfWork permissionsWrites(const QString& staffId, const QJsonObject& permissions);

private:
    QCoro::Task<> forgetElsewhere(QString staffId);
    // The staff storage's copy follows a stored change.
    QCoro::Task<> followStored(QString business, StaffModel stored);
};

StaffNotifier& staffProvider(ProviderScope& scope);
StaffNotifier& staffProvider();

// The recycle bin's restorer for deleted members.
void registerStaffRestorer();

} // namespace tv
