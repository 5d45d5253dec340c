// The attendance marks of a shop with 60 staff and three years of marks (about 65,000 rows), on
// the application's own file. Printed: a month read (getAttendanceForBusinessMonth) beside one
// indexed SELECT of the same month's rows through sqlite3 alone; and "Present (day)" for the
// whole team (saveBulkAttendance: the rows with their queued changes in one transaction) beside
// the same rows inserted raw in one transaction. Baseline and subject take turns; each figure is
// a median over rounds, with its ratio held to its goal. A read that misses marks, or a day not
// stored whole, prints FAILED and no figure.
#include "bench_rounds.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/platform/plugin_registry.h"
#include "core/utils/local_time_zone.h"
#include "features/staff/services/staff_payroll_calculator.h"
#include "features/staff/services/staff_storage.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <sqlite3.h>

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kStaff = 60;
constexpr int kReadRounds = 25;
constexpr int kDayRounds = 25;
const QString kBusiness = QStringLiteral("bench-shop");
const QDate kFirstDay(2023, 1, 1);
const QDate kLastDay(2025, 12, 31);
const char* const kStatuses[] = {"present", "present", "present", "half", "leave", "absent"};

QString staffId(int k)
{
    return QStringLiteral("staff-%1").arg(k, 2, 10, QChar(u'0'));
}

// Three years of marks of every member, written straight into the table as pulled rows.
int seed(SqliteConnection& c)
{
    int rows = 0;
    SqliteTransaction tx(c);
    for (QDate d = kFirstDay; d <= kLastDay; d = d.addDays(1)) {
        const QString day = StaffPayrollCalculator::formatDateKey(d);
        for (int k = 0; k < kStaff; ++k) {
            c.run("INSERT INTO staff_attendance (id, business_id, staff_id, date, status, _sync_status) VALUES (?, ?, ?, ?, ?, 'synced')",
                  {QStringLiteral("seed-%1").arg(rows), kBusiness, staffId(k), day, QString::fromLatin1(kStatuses[(k + d.day()) % 6])});
            ++rows;
        }
    }
    tx.commit();
    c.exec("ANALYZE");
    return rows;
}

// The baselines, on sqlite3 alone over the same connection: the least a month read can do (one
// indexed SELECT of the month's rows, each cell taken as text), and the rows of a team's day
// inserted in one transaction.
class Raw {
public:
    explicit Raw(sqlite3* db) : m_db(db)
    {
        sqlite3_prepare_v3(db, "SELECT staff_id, date, status FROM staff_attendance WHERE business_id = ? AND date >= ? AND date < ?", -1,
                           SQLITE_PREPARE_PERSISTENT, &m_select, nullptr);
        sqlite3_prepare_v3(db,
                           "INSERT INTO staff_attendance (id, business_id, staff_id, date, status, _sync_status, _local_updated_at) "
                           "VALUES (?, ?, ?, ?, 'present', 'pending_create', ?)",
                           -1, SQLITE_PREPARE_PERSISTENT, &m_insert, nullptr);
    }
    ~Raw()
    {
        sqlite3_finalize(m_select);
        sqlite3_finalize(m_insert);
    }
    int month(int year, int month)
    {
        const QByteArray from = QStringLiteral("%1-%2-").arg(year).arg(month, 2, 10, QChar(u'0')).toUtf8();
        const QByteArray to = from.chopped(1) + '.';
        sqlite3_bind_text(m_select, 1, m_business.constData(), int(m_business.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_select, 2, from.constData(), int(from.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_select, 3, to.constData(), int(to.size()), SQLITE_STATIC);
        int rows = 0;
        while (sqlite3_step(m_select) == SQLITE_ROW) {
            QString cells[3];
            for (int i = 0; i < 3; ++i)
                cells[i] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_select, i)), sqlite3_column_bytes(m_select, i));
            rows += cells[0].isEmpty() ? 0 : 1;
        }
        sqlite3_reset(m_select);
        return rows;
    }
    bool day(const QString& dayKey, int serial)
    {
        const QByteArray day = dayKey.toUtf8(), stamp = QByteArray("2026-01-01T00:00:00.000000Z");
        bool ok = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (int k = 0; k < kStaff; ++k) {
            const QByteArray id = QStringLiteral("raw-%1-%2").arg(serial).arg(k).toUtf8(), staff = staffId(k).toUtf8();
            sqlite3_bind_text(m_insert, 1, id.constData(), int(id.size()), SQLITE_STATIC);
            sqlite3_bind_text(m_insert, 2, m_business.constData(), int(m_business.size()), SQLITE_STATIC);
            sqlite3_bind_text(m_insert, 3, staff.constData(), int(staff.size()), SQLITE_STATIC);
            sqlite3_bind_text(m_insert, 4, day.constData(), int(day.size()), SQLITE_STATIC);
            sqlite3_bind_text(m_insert, 5, stamp.constData(), int(stamp.size()), SQLITE_STATIC);
            ok = sqlite3_step(m_insert) == SQLITE_DONE && ok;
            sqlite3_reset(m_insert);
        }
        return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }

private:
    sqlite3* m_db;
    const QByteArray m_business = kBusiness.toUtf8();
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_insert = nullptr;
};

void printRatio(const char* figure, const Spread& subject, const Spread& baseline, const char* baselineName, double goal)
{
    char held[64];
    std::snprintf(held, sizeof held, "<= %.0fx the line below", goal);
    printGoalFigure(figure, subject, held);
    printGoalFigure(baselineName, baseline, "(the baseline)");
    std::printf("  %-46s %-44s goal <= %.0fx\n", "", (QByteArray::number(subject.median / baseline.median, 'f', 2) + "x of the baseline").constData(),
                goal);
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    test::installFakePlugins();
    test::fakeConnectivity().set(false);
    registerSyncedTables();
    // Files on the machine's disk, not a memory file system, as the application's.
    QTemporaryDir home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
    int status = 0;
    {
        AppContext context(home.path());
        QCoro::waitFor(OfflineDatabase::instance().database());
        SqliteConnection& c = OfflineDatabase::instance().connection();
        const int seeded = seed(c);
        StaffStorage& storage = StaffStorage::instance();
        Raw raw(c.raw());
        std::printf("%d staff, %d marks from %s to %s\n", kStaff, seeded, qPrintable(kFirstDay.toString(Qt::ISODate)),
                    qPrintable(kLastDay.toString(Qt::ISODate)));

        // The month read, a different month each round.
        bool readOk = true;
        auto [rawRead, monthRead] = runAlternating(
            kReadRounds,
            [&, n = 0](Rounds& r) mutable {
                const QDate m = kFirstDay.addMonths(n++ % 36);
                int rows = 0;
                r.time("read", [&] { rows = raw.month(m.year(), m.month()); });
                readOk = readOk && rows == kStaff * m.daysInMonth();
            },
            [&, n = 0](Rounds& r) mutable {
                const QDate m = kFirstDay.addMonths(n++ % 36);
                QHash<QString, StaffMonthMarks> marks;
                r.time("read", [&] { marks = QCoro::waitFor(storage.getAttendanceForBusinessMonth(kBusiness, m.year(), m.month())); });
                readOk = readOk && marks.size() == kStaff && marks.value(staffId(7)).size() == m.daysInMonth();
            });
        std::printf("\nMonth read of %d staff (%d rounds)\n", kStaff, kReadRounds);
        if (readOk)
            printRatio("getAttendanceForBusinessMonth", monthRead.spread("read"), rawRead.spread("read"), "one indexed SELECT of the month's rows",
                       2);
        else {
            std::printf("  %-46s FAILED: the read missed marks\n", "getAttendanceForBusinessMonth");
            status = 1;
        }

        // "Present (day)" on days after the seeded ones: the raw rows on odd days, the team's day
        // on even ones.
        bool dayOk = true;
        StaffDayMarks team;
        for (int k = 0; k < kStaff; ++k)
            team.insert(staffId(k), QStringLiteral("present"));
        auto [rawDays, teamDays] = runAlternating(
            kDayRounds,
            [&, n = 0](Rounds& r) mutable {
                const QString day = StaffPayrollCalculator::formatDateKey(kLastDay.addDays(1 + 2 * n));
                bool stored = false;
                r.time("day", [&] { stored = raw.day(day, n); });
                dayOk = dayOk && stored;
                ++n;
            },
            [&, n = 0](Rounds& r) mutable {
                const QDate day = kLastDay.addDays(2 + 2 * n++);
                bool stored = false;
                r.time("day", [&] { stored = QCoro::waitFor(storage.saveBulkAttendance(kBusiness, day, team)); });
                const int rows = c.scalar("SELECT count(*) FROM staff_attendance WHERE business_id = ? AND date = ? AND status = 'present'",
                                          {kBusiness, StaffPayrollCalculator::formatDateKey(day)})
                                     .toInt();
                dayOk = dayOk && stored && rows == kStaff;
            });
        std::printf("\n\"Present (day)\" for %d staff (%d rounds)\n", kStaff, kDayRounds);
        if (dayOk)
            printRatio("saveBulkAttendance", teamDays.spread("day"), rawDays.spread("day"), "the same rows inserted raw in one transaction", 3);
        else {
            std::printf("  %-46s FAILED: a day was not stored whole\n", "saveBulkAttendance");
            status = 1;
        }
    }
    PluginRegistry::instance().clear();
    return status;
}
