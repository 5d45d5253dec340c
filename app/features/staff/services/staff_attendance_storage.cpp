// The attendance half of the staff storage. A mark is one row of the synced table
// `staff_attendance`, under an id every counter derives alike from its business, member and day:
// two counters marking one day write one row, a change updates it, and a clear sets its status
// blank (the backend never takes a deleted id back, so a cleared day could not be marked again if
// the clear deleted the row). Marks older counters left in the members' rows are taken in as rows
// already in step with the backend, never queued: any row a pull brings replaces them, so a counter
// that has the member row before the marks' rows cannot send an old mark over a clear.
#include "staff_storage.h"

#include "staff_attendance_parts.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/local_unit_of_work.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "features/staff/services/staff_payroll_calculator.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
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
// The day keys of a month: from "yyyy-MM-" up to, not including, the text just after every one of them.
struct MonthKeys {
    QString from;
    QString to;
};
MonthKeys monthKeys(int year, int month)
{
    MonthKeys keys{StaffPayrollCalculator::formatMonthKey(year, month) + QLatin1Char('-'), {}};
    keys.to = keys.from;
    keys.to.back() = QChar(u'-' + 1);
    return keys;
}

// A month's rows gathered into each member's marks. The texts a month repeats (its days, its few
// statuses) are made once and shared, and a member's marks are found by the id's bytes, so a row
// costs no text it does not need: a month of 60 staff is some 1,800 rows.
class MonthSheet {
public:
    void add(QByteArrayView staff, QByteArrayView day, QByteArrayView status)
    {
        if (staff.isEmpty())
            return;
        const QString* statusText = nullptr;
        for (const auto& [bytes, text] : std::as_const(m_statuses))
            if (bytes == status) {
                statusText = &text;
                break;
            }
        if (!statusText) {
            const QString text = QString::fromUtf8(status);
            m_statuses.append({status.toByteArray(), clearsTheDay(text) ? QString() : text});
            statusText = &m_statuses.last().second;
        }
        if (statusText->isNull())
            return;
        if (day != m_day) {
            m_day = day.toByteArray();
            m_dayText = QString::fromUtf8(day);
        }
        const auto found = m_memberAt.constFind(QByteArray::fromRawData(staff.data(), staff.size()));
        qsizetype at = 0;
        if (found == m_memberAt.cend()) {
            at = m_members.size();
            m_memberAt.insert(staff.toByteArray(), at);
            m_members.append({QString::fromUtf8(staff), {}});
            m_members.last().second.reserve(31);
        } else
            at = *found;
        m_members[at].second.insert(m_dayText, *statusText);
    }
    QHash<QString, StaffMonthMarks> take()
    {
        QHash<QString, StaffMonthMarks> marks;
        marks.reserve(m_members.size());
        for (auto& [staff, days] : m_members)
            marks.insert(staff, std::move(days));
        return marks;
    }

private:
    QHash<QByteArray, qsizetype> m_memberAt;
    QList<std::pair<QString, StaffMonthMarks>> m_members;
    // Blank statuses are kept as a null text, and their rows skipped.
    QList<std::pair<QByteArray, QString>> m_statuses;
    QByteArray m_day;
    QString m_dayText;
};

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
              "ON a.business_id = ?1 AND a.staff_id = json_extract(k.value, '$[0]') AND a.date = json_extract(k.value, '$[1]') "
              "AND a.id <> json_extract(k.value, '$[2]'))",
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
                           const bool marks = tables.contains(kMarksTable);
                           if (marks || tables.contains(kMembersTable))
                               startDetached(heard(&storage, businessId, marks));
                       });
}

// A pull of the marks may sweep taken rows the backend never held: they are taken again, before
// the sheet is told, so it never reads the gap.
QCoro::Task<> StaffStorage::Attendance::heard(QPointer<StaffStorage> storage, QString businessId, bool marksPulled)
{
    if (!storage)
        co_return;
    const ContextAlive alive = ContextAlive::of(storage->m_context);
    QCoro::Task<std::optional<int>> taking = take(*storage, businessId, {});
    const std::optional<int> taken = co_await taking;
    if (storage && !alive.gone() && (marksPulled || taken.value_or(0) > 0))
        emit storage->attendanceChanged(businessId);
}

// Once per business and run, before its marks are first read.
QCoro::Task<> StaffStorage::Attendance::takeOnce(StaffStorage& storage, QString businessId)
{
    if (storage.m_attendance->takenFrom.contains(businessId))
        co_return;
    storage.m_attendance->takenFrom.insert(businessId);
    co_await storage.takeMarksOfMemberRows(businessId);
}

QCoro::Task<std::optional<int>> StaffStorage::Attendance::take(StaffStorage& storage, QString businessId, QList<DayMark> found)
{
    try {
        const ContextAlive alive = ContextAlive::of(storage.m_context);
        OfflineDatabase& database = storage.m_context.service<OfflineDatabase>();
        co_await database.database();
        if (alive.gone())
            co_return std::nullopt;
        const bool ofMembers = found.isEmpty();
        const QString at = Clock::instance().now().toUTC().toString(Qt::ISODateWithMs);
        // On the worker: the member rows of years of marks are never read on the window's thread.
        std::function<int(SqliteConnection&)> job = [businessId, found = std::move(found), ofMembers, at](SqliteConnection& c) {
            QList<DayMark> marks = found;
            if (ofMembers) {
                // Most shops have no such marks: one statement reads only the marks of days the
                // table has no row for, whatever the number of members and days.
                c.eachRow("SELECT s.id, j.key, CAST(j.value AS TEXT) FROM staff_accounts s, json_each(CASE WHEN json_valid(s.permissions) "
                          "AND json_type(s.permissions, '$.attendance') = 'object' THEN s.permissions ELSE '{}' END, '$.attendance') j "
                          "WHERE s.business_id = ?1 AND s.permissions LIKE '%attendance%' AND coalesce(s._sync_status, '') <> 'pending_delete' "
                          "AND coalesce(s.id, '') <> '' AND j.type IN ('text', 'integer', 'real') AND date(j.key) IS j.key "
                          "AND NOT EXISTS (SELECT 1 FROM staff_attendance a WHERE a.business_id = ?1 AND a.staff_id = s.id AND a.date = j.key)",
                          {businessId}, [&marks](const SqliteCells& cells) {
                              marks.append({cells.text(0).value_or(QString()), cells.text(1).value_or(QString()), cells.text(2).value_or(QString())});
                          });
            }
            int taken = 0;
            SqliteTransaction tx(c);
            for (const DayMark& m : std::as_const(marks))
                if (!clearsTheDay(m.status))
                    taken += c.run("INSERT INTO staff_attendance (id, business_id, staff_id, date, status, _sync_status, _local_updated_at) "
                                   "SELECT ?1, ?2, ?3, ?4, ?5, 'synced', ?6 WHERE NOT EXISTS "
                                   "(SELECT 1 FROM staff_attendance WHERE business_id = ?2 AND staff_id = ?3 AND date = ?4)",
                                   {markId(businessId, m.staffId, m.dayKey), businessId, m.staffId, m.dayKey, m.status, at});
            tx.commit();
            return taken;
        };
        QCoro::Task<int> done = DatabaseWorker::run(database, std::move(job));
        const int taken = co_await done;
        co_return taken;
    } catch (const std::exception& e) {
        notice(QStringLiteral("Error saving attendance: "), QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}

QCoro::Task<bool> StaffStorage::Attendance::store(StaffStorage& storage, QString businessId, LocalUnitOfWork unit, const char* what)
{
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
    // A day the table speaks for (marked, changed or cleared here or on another counter) keeps
    // what it holds.
    QList<Attendance::DayMark> found{{staffId, StaffPayrollCalculator::formatDateKey(date), status}};
    const ContextAlive alive = ContextAlive::of(m_context);
    QCoro::Task<std::optional<int>> taking = Attendance::take(*this, businessId, std::move(found));
    const std::optional<int> taken = co_await taking;
    if (alive.gone())
        co_return false;
    if (taken.value_or(0) > 0)
        emit attendanceChanged(businessId);
    co_return taken.has_value();
}

QCoro::Task<bool> StaffStorage::takeMarksOfMemberRows(QString businessId)
{
    if (businessId.isEmpty())
        co_return false;
    const ContextAlive alive = ContextAlive::of(m_context);
    QCoro::Task<std::optional<int>> taking = Attendance::take(*this, businessId, {});
    const std::optional<int> taken = co_await taking;
    if (alive.gone())
        co_return false;
    if (taken.value_or(0) > 0)
        emit attendanceChanged(businessId);
    co_return taken.has_value();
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
    // The taking runs on the worker: the context may have closed (a test's, a second device's)
    // by the time it is done.
    const ContextAlive alive = ContextAlive::of(m_context);
    co_await Attendance::takeOnce(*this, businessId);
    if (alive.gone())
        co_return marks;
    try {
        SqliteConnection* c = co_await Attendance::database(*this);
        c->eachRow("SELECT staff_id, status FROM staff_attendance WHERE business_id = ? AND date = ? AND status <> '' "
                   "AND _sync_status IS NOT 'pending_delete'",
                   {businessId, StaffPayrollCalculator::formatDateKey(date)}, [&](const SqliteCells& cells) {
                       const QString staff = cells.text(0).value_or(QString());
                       const QString status = cells.text(1).value_or(QString());
                       if (!staff.isEmpty() && !clearsTheDay(status))
                           marks.insert(staff, status);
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
    // The taking runs on the worker: the context may have closed (a test's, a second device's)
    // by the time it is done.
    const ContextAlive alive = ContextAlive::of(m_context);
    co_await Attendance::takeOnce(*this, businessId);
    if (alive.gone())
        co_return marks;
    const MonthKeys keys = monthKeys(year, month);
    try {
        SqliteConnection* c = co_await Attendance::database(*this);
        MonthSheet sheet;
        c->eachRow("SELECT staff_id, date, status FROM staff_attendance WHERE business_id = ? AND date >= ? AND date < ? AND status <> '' "
                   "AND _sync_status IS NOT 'pending_delete'",
                   {businessId, keys.from, keys.to}, [&sheet](const SqliteCells& cells) { sheet.add(cells.bytes(0), cells.bytes(1), cells.bytes(2)); });
        marks = sheet.take();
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
    // The taking runs on the worker: the context may have closed (a test's, a second device's)
    // by the time it is done.
    const ContextAlive alive = ContextAlive::of(m_context);
    co_await Attendance::takeOnce(*this, businessId);
    if (alive.gone())
        co_return marks;
    const MonthKeys keys = monthKeys(year, month);
    try {
        SqliteConnection* c = co_await Attendance::database(*this);
        c->eachRow("SELECT date, status FROM staff_attendance WHERE business_id = ? AND staff_id = ? AND date >= ? AND date < ? "
                   "AND status <> '' AND _sync_status IS NOT 'pending_delete'",
                   {businessId, staffId, keys.from, keys.to},
                   [&](const SqliteCells& cells) {
                       const QString status = cells.text(1).value_or(QString());
                       if (!clearsTheDay(status))
                           marks.insert(cells.text(0).value_or(QString()), status);
                   });
    } catch (const std::exception& e) {
        notice(QStringLiteral("SQLite staff_attendance query error: "), QString::fromUtf8(e.what()));
        co_return StaffMonthMarks{};
    }
    co_return marks;
}

// A member restored under another id than its own (its delete reached the backend, which keeps
// that id deleted) takes its days along: each is written under the new member's mark id, and a
// marked day of the old id is cleared as any clear is, so no counter counts it twice. A cleared
// day goes along as cleared, so no older copy of the mark fills it again. Reads the file now and
// throws when it cannot.
LocalUnitOfWork StaffStorage::marksCarriedOverWrites(SqliteConnection& c, const QString& businessId, const QString& fromStaffId,
                                                     const QString& toStaffId)
{
    LocalUnitOfWork unit;
    if (businessId.isEmpty() || fromStaffId.isEmpty() || toStaffId.isEmpty() || fromStaffId == toStaffId)
        return unit;
    QList<Attendance::DayMark> marks;
    c.eachRow("SELECT date, status FROM staff_attendance WHERE business_id = ? AND staff_id = ? AND _sync_status IS NOT 'pending_delete'",
              {businessId, fromStaffId}, [&](const SqliteCells& cells) {
                  const QString day = cells.text(0).value_or(QString());
                  const QString status = cells.text(1).value_or(QString());
                  if (day.isEmpty())
                      return;
                  const bool marked = !clearsTheDay(status);
                  marks.append({toStaffId, day, marked ? status : QString()});
                  if (marked)
                      marks.append({fromStaffId, day, QString()});
              });
    if (marks.isEmpty())
        return unit;
    Attendance::addMarks(unit, businessId, marks);
    unit.onStored([alive = QPointer<StaffStorage>(this), businessId] {
        if (alive)
            emit alive->attendanceChanged(businessId);
    });
    return unit;
}

} // namespace tv
