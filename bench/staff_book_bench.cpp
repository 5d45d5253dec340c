// The staff book of a shop with 60 members, three years of payments (about 10,000) and the month's
// marks: how long one search keystroke on "Team & Payroll" takes to rebuild the tab (the key's
// handling, the layout and the paint it asks for), and how long the 60 x 31 "Monthly Attendance"
// grid takes to build and paint. Each printed beside its goal; a round that never showed what it
// waited for prints FAILED and no figure.
#include "bench_rounds.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/staff/screens/staff_book_screen.h"
#include "features/staff/state/staff_notifier.h"
#include "features/staff/state/staff_payments_notifier.h"
#include "features/staff/widgets/staff_book_grid.h"
#include "features/staff/widgets/staff_book_grid_tab.h"
#include "features/staff/widgets/staff_book_month_bar.h"
#include "features/staff/widgets/staff_book_team_tab.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

const QString kBusiness = QStringLiteral("5b8f3c1e-2a4d-4e6f-9b7a-1c3d5e7f9a20");
constexpr int kStaff = 60;
constexpr int kPaymentsPerMemberMonth = 5; // 60 x 36 months x ~4.6 ≈ 10,000
constexpr int kMonths = 36;
constexpr int kRounds = 5;
const QDate kShown(2025, 3, 5);

QString staffId(int i)
{
    return QStringLiteral("staff-%1").arg(i, 3, 10, QLatin1Char('0'));
}

int seed(SqliteConnection& db)
{
    const char* types[] = {"Monthly", "Weekly", "Daily", "Hourly"};
    const char* paid[] = {"salary", "advance", "bonus", "deduction", "salary"};
    const char* marks[] = {"present", "present", "present", "half", "leave", "absent", "present"};
    int payments = 0;
    db.run("BEGIN IMMEDIATE");
    for (int i = 0; i < kStaff; ++i) {
        db.run("INSERT INTO staff_accounts (id, business_id, name, phone_number, role, salary_type, salary, working_hours, created_at,"
               " _sync_status) VALUES (?, ?, ?, ?, ?, ?, ?, 8, ?, 'synced')",
               {staffId(i), kBusiness, QStringLiteral("Staff %1 Khan").arg(i), QStringLiteral("0300-%1").arg(1000000 + i), QStringLiteral("Helper"),
                QString::fromLatin1(types[i % 4]), 30000.0 + i * 100, QStringLiteral("2022-01-01T09:00:00")});
        for (int m = 0; m < kMonths; ++m) {
            const QDate month = QDate(2022, 4, 1).addMonths(m);
            const QString key = month.toString(QStringLiteral("yyyy-MM"));
            // Not every member is paid five times a month: about 10,000 payments in all.
            const int count = kPaymentsPerMemberMonth - ((i + m) % 3 == 0 ? 1 : 0);
            for (int p = 0; p < count; ++p, ++payments)
                db.run("INSERT INTO staff_payments (id, business_id, staff_id, staff_name, type, amount, month_key, payment_method,"
                       " payment_date, created_at, _sync_status) VALUES (?, ?, ?, ?, ?, ?, ?, 'Cash', ?, ?, 'synced')",
                       {QStringLiteral("pay-%1-%2-%3").arg(i).arg(m).arg(p), kBusiness, staffId(i), QStringLiteral("Staff %1 Khan").arg(i),
                        QString::fromLatin1(paid[p]), 500.0 + p * 250, key, month.addDays(p * 5).toString(Qt::ISODate),
                        month.addDays(p * 5).toString(Qt::ISODate)});
        }
        for (int d = 1; d <= 31; ++d)
            db.run("INSERT INTO staff_attendance (id, business_id, staff_id, date, status, _sync_status) VALUES (?, ?, ?, ?, ?, 'synced')",
                   {QStringLiteral("mark-%1-%2").arg(i).arg(d), kBusiness, staffId(i), QDate(2025, 3, d).toString(Qt::ISODate),
                    QString::fromLatin1(marks[(i + d) % 7])});
    }
    db.run("COMMIT");
    return payments;
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    const int payments = seed(OfflineDatabase::instance().connection());
    std::printf("staff_book_bench: %d members, %d payments over %d months, March 2025 fully marked, the book at 1366x768\n", kStaff, payments,
                kMonths);

    auto* screen = new StaffBookScreen;
    screen->resize(1366, 768);
    screen->show();
    if (!waitUntil(app, [&] {
            return staffProvider().state().loaded() && staffProvider().state().listOrEmpty().size() == kStaff
                   && staffPaymentsProvider().state().loaded && staffPaymentsProvider().state().payments.size() == payments;
        })) {
        std::printf("  %-46s FAILED: the register and payments never loaded\n", "opening the book");
        return 1;
    }
    screen->pickMarkingDate(kShown);
    if (!waitUntil(app, [&] { return !screen->isLoadingMonth() && screen->monthAttendance().size() == kStaff; })) {
        std::printf("  %-46s FAILED: the month's marks never came\n", "opening the book");
        return 1;
    }
    paintNow(app, *screen);

    // Typing "staff 1" and back, a key at a time: each key rebuilds the tab (figures, cards shown).
    QLineEdit* search = screen->monthBar()->searchField();
    const QString typed = QStringLiteral("staff 1");
    bool failed = false;
    const Rounds typing = runRounds(kRounds, [&](Rounds& r) {
        search->clear();
        paintNow(app, *screen);
        double worst = 0;
        for (QChar letter : typed) {
            QElapsedTimer key;
            key.start();
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
            QApplication::sendEvent(search, &press);
            paintNow(app, *screen);
            worst = std::max(worst, double(key.nsecsElapsed()) / 1e6);
        }
        // "staff 1" finds Staff 1, Staff 10..19: eleven cards.
        if (screen->teamPage()->shownCards().size() != 11)
            failed = true;
        r.record("key", worst);
    });
    if (failed) {
        std::printf("  %-46s FAILED: the search did not show its eleven cards\n", "a search keystroke on Team & Payroll");
        return 1;
    }
    printGoalFigure("a search keystroke on Team & Payroll (worst key)", typing.spread("key"), "<= 16 ms");
    search->clear();
    paintNow(app, *screen);

    // The grid: shown, then built again for another marking date of the month, each painted.
    screen->tabBar()->setCurrentIndex(StaffBookScreen::gridTab);
    paintNow(app, *screen);
    StaffBookGrid* grid = screen->gridPage()->grid();
    int day = 1;
    const Rounds building = runRounds(kRounds * 2, [&](Rounds& r) {
        QElapsedTimer built;
        built.start();
        screen->pickMarkingDate(QDate(2025, 3, 1 + (day++ % 28)));
        paintNow(app, *grid);
        r.record("grid", double(built.nsecsElapsed()) / 1e6);
        // The month's marks are read again after the date pick; the next round starts once they are in.
        if (!waitUntil(app, [&] { return !screen->isLoadingMonth(); }))
            failed = true;
        if (grid->view().rows.size() != kStaff || grid->view().daysInMonth != 31)
            failed = true;
    });
    if (failed) {
        std::printf("  %-46s FAILED: the grid did not show 60 rows of 31 days\n", "the 60 x 31 monthly grid");
        return 1;
    }
    printGoalFigure("the 60 x 31 monthly grid built and painted", building.spread("grid"), "<= 50 ms");
    delete screen;
    return 0;
}
