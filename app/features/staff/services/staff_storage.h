#pragma once
// The staff of the shop's businesses on this device: the preference copy and the staff document
// of the register (the register itself is the synced table `staff_accounts`, written by the
// staff store), the daily attendance marks (rows of the synced table `staff_attendance`) and the
// staff payments. None of the operations throws; a write answers whether it was stored.
#include "core/offline/local_unit_of_work.h"
#include "features/staff/models/staff_model.h"
#include "features/staff/models/staff_payment_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace tv {

class AppContext;
class SqliteConnection;

// Staff id → status of one day.
using StaffDayMarks = QHash<QString, QString>;
// Day key ("yyyy-MM-dd") → status of one member.
using StaffMonthMarks = QHash<QString, QString>;

class StaffStorage : public QObject {
    Q_OBJECT
public:
    static StaffStorage& instance();
    explicit StaffStorage(AppContext& context);
    ~StaffStorage() override;

    // Loads the business's staff and marks and starts its first cloud sync.
    QCoro::Task<> init(QString businessId);
    // Empties every memory copy (the reset of all data).
    void clearMemoryCaches();

    // --- The register's copies ---------------------------------------------------------------
    QCoro::Task<QList<StaffModel>> getStaff(QString businessId);
    QCoro::Task<bool> saveStaff(QString businessId, StaffModel staff);
    QCoro::Task<bool> removeStaff(QString businessId, QString staffId);
    // Pulls and merges the cloud copies and uploads the merged documents; at most once per
    // 300 seconds per business.
    QCoro::Task<> syncWithCloud(QString businessId);
    // The register as the staff store has just read it: the memory and preference copies, and the
    // staff document when the list holds anyone.
    void keepStaff(const QString& businessId, const QList<StaffModel>& staff);
    static QString staffPrefKey(const QString& businessId);
    static QString staffDocumentPath(const QString& businessId);

    // --- Attendance ----------------------------------------------------------------------------
    // Each write is one local transaction with its queued changes and answers whether it was
    // stored; attendanceChanged follows a stored one.
    // A mark found elsewhere (a member's backend row): taken only for a day the table holds no row
    // for, so it never undoes a change or a clear, and stored as in step with the backend (never
    // queued), so a row a pull brings replaces it. A blank status (or kClearAttendance) is
    // refused: false, as when it could not be stored.
    QCoro::Task<bool> recordAttendanceLocally(QString businessId, QString staffId, QDate date, QString status);
    // A blank status (or kClearAttendance) clears the day.
    QCoro::Task<bool> saveAttendance(QString businessId, QString staffId, QDate date, QString status);
    // The day's marks of several members: all stored or none.
    QCoro::Task<bool> saveBulkAttendance(QString businessId, QDate date, StaffDayMarks statusByStaffId);
    QCoro::Task<bool> clearAttendance(QString businessId, QString staffId, QDate date);
    // The marks the business's stored member rows carry in permissions' "attendance" (older
    // counters kept them only there), by the rule of recordAttendanceLocally, in one transaction
    // on the database worker. Run on the first read of a business in a run and whenever member
    // rows or marks are pulled.
    QCoro::Task<bool> takeMarksOfMemberRows(QString businessId);
    QCoro::Task<StaffDayMarks> getAttendanceForDate(QString businessId, QDate date);
    // Staff id → the member's marks of the month.
    QCoro::Task<QHash<QString, StaffMonthMarks>> getAttendanceForBusinessMonth(QString businessId, int year, int month);
    QCoro::Task<StaffMonthMarks> getAttendanceMapForStaffMonth(QString businessId, QString staffId, int year, int month);
    // The marks of a member restored under a new id moved to that id, for the restore's own
    // transaction: read from the file now (throws when it cannot be read).
    LocalUnitOfWork marksCarriedOverWrites(SqliteConnection& c, const QString& businessId, const QString& fromStaffId, const QString& toStaffId);

    // --- Payments ------------------------------------------------------------------------------
    // Latest payment date first; narrowed to one member and/or one month when given.
    QCoro::Task<QList<StaffPaymentModel>> getStaffPayments(QString businessId, std::optional<QString> staffId = std::nullopt,
                                                           std::optional<QString> monthKey = std::nullopt, bool pullCloud = false);

signals:
    // Marks of the business changed here or arrived from another counter.
    void attendanceChanged(const QString& businessId);
    // Members only the staff document held were stored as rows of the register.
    void registerRecovered(const QString& businessId);

private:
    struct Members;
    QCoro::Task<> initMembers(QString businessId);
    void clearMemberCaches();
    // The staff document rewritten from the register; an emptied list only while a removal owes it.
    QCoro::Task<> uploadStaffDocument(QString businessId, bool emptyToo);
    // Back online: the documents a removal still owes (of the businesses met in this run).
    void uploadOwedDocuments();
    // The members only the staff document holds, stored as new rows, when this PC and the backend
    // hold no member of the business at all and none of them was removed here.
    QCoro::Task<> recoverFromDocument(QString businessId);
    struct Attendance;
    struct Payments;

    AppContext& m_context;
    std::unique_ptr<Members> m_members;
    std::unique_ptr<Attendance> m_attendance;
    std::unique_ptr<Payments> m_payments;
};

} // namespace tv
