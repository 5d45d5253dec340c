// The attendance half of the staff storage. A mark is one row of the synced table
// `staff_attendance`, under an id every counter derives alike from its business, member and day:
// two counters marking one day write one row, a change updates it, and a clear sets its status
// blank (the backend never takes a deleted id back, so a cleared day could not be marked again if
// the clear deleted the row). Nothing else holds a mark, so nothing can bring a cleared one back.
#include "staff_storage.h"

#include "staff_attendance_parts.h"

#include "core/app_context.h"
#include "core/offline/local_unit_of_work.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "features/staff/services/staff_payroll_calculator.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>

namespace tv {

namespace {

const QString kMarksTable = QStringLiteral("staff_attendance");
const QString kMembersTable = QStringLiteral("staff_accounts");

// The name space of the marks' ids; changing it would split every counter's rows from the others'.
const QUuid kMarkIds(QStringLiteral("6f3c2a9e-5b1d-4e7a-9c08-2d4b7e1f0a63"));

// A stored blank status is a cleared day.
bool clearsTheDay(const QString& status)
{
    return status.trimmed().isEmpty() || status == kClearAttendance;
}

// The rows of the month are those whose day key lies between the prefix and the next character
// after "-": a range the (business_id, date) index answers, where LIKE would scan.
QString monthKeyPrefix(int year, int month)
{
    return StaffPayrollCalculator::formatMonthKey(year, month) + QLatin1Char('-');
}

} // namespace

QString StaffStorage::Attendance::markId(const QString& businessId, const QString& staffId, const QString& dayKey)
{
    return QUuid::createUuidV5(kMarkIds, businessId + QLatin1Char('/') + staffId + QLatin1Char('/') + dayKey).toString(QUuid::WithoutBraces);
}

// The marks' rows stored under their own ids, each with its queued change. A row of the same
// member and day under another id (written by an earlier version, never queued) gives way to it:
// one statement finds those by the unique key, whatever the number of marks.
void StaffStorage::Attendance::addMarks(LocalUnitOfWork& unit, const QString& businessId, const QList<DayMark>& marks)
{
    QJsonArray keys;
    for (const DayMark& m : marks)
        keys.append(QJsonArray{m.staffId, m.dayKey, markId(businessId, m.staffId, m.dayKey)});
    const QString keysText = QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact));
    unit.write(kMarksTable, [businessId, keysText](SqliteConnection& c) {
        c.run("DELETE FROM staff_attendance WHERE rowid IN (SELECT a.rowid FROM json_each(?2) k JOIN staff_attendance a "
              "ON a.business_id = ?1 AND a.staff_id = k.value ->> 0 AND a.date = k.value ->> 1 AND a.id <> k.value ->> 2)",
              {businessId, keysText});
    });
    for (const DayMark& m : marks)
        unit.upsert(kMarksTable, markId(businessId, m.staffId, m.dayKey),
                    {{QStringLiteral("business_id"), businessId},
                     {QStringLiteral("staff_id"), m.staffId},
                     {QStringLiteral("date"), m.dayKey},
                     {QStringLiteral("status"), clearsTheDay(m.status) ? QStringLiteral("") : m.status}});
}

// Hears of marks that arrive from other counters, and of member rows that may carry older marks.
void StaffStorage::Attendance::watch(StaffStorage& storage)
{
    Attendance& a = *storage.m_attendance;
    if (a.pulled)
        return;
    a.pulled = connect(&storage.m_context.service<SyncEngine>(), &SyncEngine::rowsPulled, &storage,
                       [&storage](const QString& businessId, const QStringList& tables) {
                           if (tables.contains(kMarksTable))
                               emit storage.attendanceChanged(businessId);
                           if (tables.contains(kMembersTable))
                               startDetached(storage.takeMarksOfMemberRows(businessId));
                       });
}

// Once per business and run, before its marks are first read.
QCoro::Task<> StaffStorage::Attendance::takeOnce(StaffStorage& storage, QString businessId)
{
    watch(storage);
    if (storage.m_attendance->takenFrom.contains(businessId))
        co_return;
    storage.m_attendance->takenFrom.insert(businessId);
    co_await storage.takeMarksOfMemberRows(businessId);
}

QCoro::Task<bool> StaffStorage::Attendance::store(StaffStorage& storage, QString businessId, LocalUnitOfWork unit, const char* what)
{
    watch(storage);
    const bool stored = co_await storage.m_context.service<OfflineRepository>().store(std::move(unit));
    if (stored)
        emit storage.attendanceChanged(businessId);
    else
        notice(QStringLiteral("Error saving attendance: "), QString::fromLatin1(what));
    co_return stored;
}

QCoro::Task<SqliteConnection*> StaffStorage::Attendance::database(StaffStorage& storage)
{
    SqliteConnection* c = co_await storage.m_context.service<OfflineDatabase>().database();
    co_return c;
}

QCoro::Task<bool> StaffStorage::recordAttendanceLocally(QString businessId, QString staffId, QDate date, QString status)
{
    if (businessId.isEmpty() || staffId.isEmpty() || !date.isValid() || clearsTheDay(status))
        co_return false;
    const QString day = StaffPayrollCalculator::formatDateKey(date);
    try {
        SqliteConnection* c = co_await Attendance::database(*this);
        // A day the table speaks for (marked, changed or cleared here or on another counter)
        // keeps what it holds.
        if (c->scalar("SELECT 1 FROM staff_attendance WHERE business_id = ? AND staff_id = ? AND date = ? LIMIT 1", {businessId, staffId, day})
                .isValid())
            co_return true;
    } catch (const std::exception& e) {
        notice(QStringLiteral("SQLite staff_attendance query error: "), QString::fromUtf8(e.what()));
        co_return false;
    }
    LocalUnitOfWork unit;
    Attendance::addMarks(unit, businessId, {{staffId, day, status}});
    const bool stored = co_await Attendance::store(*this, businessId, std::move(unit), "a mark found in a member's row");
    co_return stored;
}

QCoro::Task<bool> StaffStorage::takeMarksOfMemberRows(QString businessId)
{
    if (businessId.isEmpty())
        co_return false;
    Attendance::watch(*this);
    // Older counters kept the marks only in the member's backend row; those of days the table
    // has no row for are taken in, in one transaction, and a day the table holds (a cleared one
    // too) is never taken again.
    QList<Attendance::DayMark> taken;
    try {
        SqliteConnection* c = co_await Attendance::database(*this);
        // Most shops have no such marks: only rows whose text names them are read, and each of
        // their days is looked up by its key, never the business's whole sheet.
        const QList<QVariantMap> members = c->query("SELECT * FROM staff_accounts WHERE business_id = ? AND permissions LIKE '%attendance%' "
                                                    "AND coalesce(_sync_status, '') <> 'pending_delete'",
                                                    {businessId});
        for (const QVariantMap& row : members) {
            const std::optional<StaffModel> member = StaffModel::fromRow(row);
            if (!member || member->id.isEmpty())
                continue;
            const QHash<QString, QString> marks = member->attendanceRecords();
            for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
                const QDate date = QDate::fromString(it.key(), QStringLiteral("yyyy-MM-dd"));
                if (!date.isValid() || clearsTheDay(it.value())
                    || c->scalar("SELECT 1 FROM staff_attendance WHERE business_id = ? AND staff_id = ? AND date = ? LIMIT 1",
                                 {businessId, member->id, it.key()})
                           .isValid())
                    continue;
                taken.append({member->id, it.key(), it.value()});
            }
        }
    } catch (const std::exception& e) {
        notice(QStringLiteral("SQLite staff_attendance query error: "), QString::fromUtf8(e.what()));
        co_return false;
    }
    if (taken.isEmpty())
        co_return true;
    LocalUnitOfWork unit;
    Attendance::addMarks(unit, businessId, taken);
    const bool stored = co_await Attendance::store(*this, businessId, std::move(unit), "the marks of the members' rows");
    co_return stored;
}

QCoro::Task<bool> StaffStorage::saveAttendance(QString businessId, QString staffId, QDate date, QString status)
{
    if (businessId.isEmpty() || staffId.isEmpty() || !date.isValid())
        co_return false;
    LocalUnitOfWork unit;
    Attendance::addMarks(unit, businessId, {{staffId, StaffPayrollCalculator::formatDateKey(date), status}});
    const bool stored = co_await Attendance::store(*this, businessId, std::move(unit), "a mark");
    co_return stored;
}

QCoro::Task<bool> StaffStorage::saveBulkAttendance(QString businessId, QDate date, StaffDayMarks statusByStaffId)
{
    if (businessId.isEmpty() || !date.isValid())
        co_return false;
    // The whole team's day is one action: all of it is stored or none.
    const QString day = StaffPayrollCalculator::formatDateKey(date);
    QList<Attendance::DayMark> marks;
    for (auto it = statusByStaffId.cbegin(); it != statusByStaffId.cend(); ++it)
        if (!it.key().isEmpty())
            marks.append({it.key(), day, it.value()});
    if (marks.isEmpty())
        co_return true;
    LocalUnitOfWork unit;
    Attendance::addMarks(unit, businessId, marks);
    const bool stored = co_await Attendance::store(*this, businessId, std::move(unit), "the marks of a day");
    co_return stored;
}

QCoro::Task<bool> StaffStorage::clearAttendance(QString businessId, QString staffId, QDate date)
{
    const bool cleared = co_await saveAttendance(businessId, staffId, date, QString());
    co_return cleared;
}

QCoro::Task<StaffDayMarks> StaffStorage::getAttendanceForDate(QString businessId, QDate date)
{
    StaffDayMarks marks;
    if (businessId.isEmpty() || !date.isValid())
        co_return marks;
    co_await Attendance::takeOnce(*this, businessId);
    try {
        SqliteConnection* c = co_await Attendance::database(*this);
        c->eachRow("SELECT staff_id, status FROM staff_attendance WHERE business_id = ? AND date = ? AND trim(status) <> ''",
                   {businessId, StaffPayrollCalculator::formatDateKey(date)}, [&](const SqliteCells& cells) {
                       const QString staff = cells.text(0).value_or(QString());
                       if (!staff.isEmpty())
                           marks.insert(staff, cells.text(1).value_or(QString()));
                   });
    } catch (const std::exception& e) {
        notice(QStringLiteral("SQLite staff_attendance query error: "), QString::fromUtf8(e.what()));
        co_return StaffDayMarks{};
    }
    co_return marks;
}

QCoro::Task<QHash<QString, StaffMonthMarks>> StaffStorage::getAttendanceForBusinessMonth(QString businessId, int year, int month)
{
    QHash<QString, StaffMonthMarks> marks;
    if (businessId.isEmpty() || month < 1 || month > 12)
        co_return marks;
    co_await Attendance::takeOnce(*this, businessId);
    const QString from = monthKeyPrefix(year, month);
    QString to = from;
    to.back() = QChar(u'-' + 1);
    try {
        SqliteConnection* c = co_await Attendance::database(*this);
        c->eachRow("SELECT staff_id, date, status FROM staff_attendance WHERE business_id = ? AND date >= ? AND date < ? AND trim(status) <> ''",
                   {businessId, from, to}, [&](const SqliteCells& cells) {
                       const QString staff = cells.text(0).value_or(QString());
                       if (!staff.isEmpty())
                           marks[staff].insert(cells.text(1).value_or(QString()), cells.text(2).value_or(QString()));
                   });
    } catch (const std::exception& e) {
        notice(QStringLiteral("SQLite staff_attendance query error: "), QString::fromUtf8(e.what()));
        co_return QHash<QString, StaffMonthMarks>{};
    }
    co_return marks;
}

QCoro::Task<StaffMonthMarks> StaffStorage::getAttendanceMapForStaffMonth(QString businessId, QString staffId, int year, int month)
{
    StaffMonthMarks marks;
    if (businessId.isEmpty() || staffId.isEmpty() || month < 1 || month > 12)
        co_return marks;
    co_await Attendance::takeOnce(*this, businessId);
    const QString from = monthKeyPrefix(year, month);
    QString to = from;
    to.back() = QChar(u'-' + 1);
    try {
        SqliteConnection* c = co_await Attendance::database(*this);
        c->eachRow("SELECT date, status FROM staff_attendance WHERE business_id = ? AND staff_id = ? AND date >= ? AND date < ? "
                   "AND trim(status) <> ''",
                   {businessId, staffId, from, to},
                   [&](const SqliteCells& cells) { marks.insert(cells.text(0).value_or(QString()), cells.text(1).value_or(QString())); });
    } catch (const std::exception& e) {
        notice(QStringLiteral("SQLite staff_attendance query error: "), QString::fromUtf8(e.what()));
        co_return StaffMonthMarks{};
    }
    co_return marks;
}

} // namespace tv
