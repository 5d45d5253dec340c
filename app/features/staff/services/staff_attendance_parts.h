#pragma once
// What the staff storage keeps for the attendance marks (see staff_attendance_storage.cpp).
#include "features/staff/services/staff_storage.h"

#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <optional>

namespace tv {

class LocalUnitOfWork;
class SqliteConnection;

struct StaffStorage::Attendance {
    QMetaObject::Connection pulled;
    // Businesses whose member rows were searched for older marks in this run.
    QSet<QString> takenFrom;

    struct DayMark {
        QString staffId;
        QString dayKey;
        // Blank (or kClearAttendance): the day cleared.
        QString status;
    };

    // The same on every counter for the business, member and day.
    static QString markId(const QString& businessId, const QString& staffId, const QString& dayKey);
    static void addMarks(LocalUnitOfWork& unit, const QString& businessId, const QList<DayMark>& marks);
    // Connected once, when the storage is made.
    static void watch(StaffStorage& storage);
    static QCoro::Task<> takeOnce(StaffStorage& storage, QString businessId);
    // Marks found elsewhere, or (none given) those of the member rows, stored for the days the
    // table has no row for; how many were taken, or nothing when they could not be stored.
    static QCoro::Task<std::optional<int>> take(StaffStorage& storage, QString businessId, QList<DayMark> found);
    static QCoro::Task<> heard(QPointer<StaffStorage> storage, QString businessId, bool marksPulled);
    static QCoro::Task<bool> store(StaffStorage& storage, QString businessId, LocalUnitOfWork unit, const char* what);
    static QCoro::Task<SqliteConnection*> database(StaffStorage& storage);
};

} // namespace tv
