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
QString monthKeyPrefix(int year, int month)
{
    return StaffPayrollCalculator::formatMonthKey(year, month) + QLatin1Char('-');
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
    co_await Attendance::takeOnce(*this, businessId);
    const QString from = monthKeyPrefix(year, month);
    QString to = from;
    to.back() = QChar(u'-' + 1);
    try {
        SqliteConnection* c = co_await Attendance::database(*this);
        MonthSheet sheet;
        c->eachRow("SELECT staff_id, date, status FROM staff_attendance WHERE business_id = ? AND date >= ? AND date < ? AND status <> '' "
                   "AND _sync_status IS NOT 'pending_delete'",
                   {businessId, from, to}, [&sheet](const SqliteCells& cells) { sheet.add(cells.bytes(0), cells.bytes(1), cells.bytes(2)); });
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
    co_await Attendance::takeOnce(*this, businessId);
    const QString from = monthKeyPrefix(year, month);
    QString to = from;
    to.back() = QChar(u'-' + 1);
    try {
        SqliteConnection* c = co_await Attendance::database(*this);
        c->eachRow("SELECT date, status FROM staff_attendance WHERE business_id = ? AND staff_id = ? AND date >= ? AND date < ? "
                   "AND status <> '' AND _sync_status IS NOT 'pending_delete'",
                   {businessId, staffId, from, to},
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
