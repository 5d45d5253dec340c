// The expense summary report of 20,000 entries (a year of a shop's expenses in 200 accounts,
// money out and money in, a third with a party tag, Urdu names among them) built the way the
// expense book builds it: the rows and pages on the report worker, awaited from the GUI thread
// while a timer ticks there; then painted to PDF off the GUI thread as the delivery does. The goal
// is no GUI-thread gap over 50 ms; the figures are printed, never checked.
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "core/utils/local_time_zone.h"
#include "support/fake_plugins.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "core/ledger/party_link_helper.h"
#include "features/expenses/models/expense_entry_helper.h"
#include "features/expenses/reports/expense_reports.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <cstdio>

using namespace tv;

namespace {

constexpr int kEntries = 20000;
constexpr int kAccounts = 200;
constexpr int kRounds = 3;
// The GUI thread's heartbeat; a frame is 16 ms, so a gap much above this is a visible stall.
constexpr int kTickMs = 2;

QList<ExpenseAccountModel> accounts()
{
    const QStringList names{QStringLiteral("Rent"), QStringLiteral("Transport"), QStringLiteral("بجلی"), QStringLiteral("Staff Tea")};
    QList<ExpenseAccountModel> list;
    for (int i = 0; i < kAccounts; ++i)
        list.append({.id = QStringLiteral("acc-%1").arg(i), .businessId = QStringLiteral("b-1"),
                     .name = names[i % names.size()] + QStringLiteral(" %1").arg(i), .createdAt = QDateTime(QDate(2025, 1, 1), QTime(9, 0))});
    return list;
}

QList<ExpenseEntryModel> yearOfExpenses()
{
    const QStringList names{QStringLiteral("Ali Traders"), QStringLiteral("محمد علی"), QStringLiteral("Karachi Wholesale")};
    const QStringList categories{QStringLiteral("Rent"), QStringLiteral("Fuel"), QStringLiteral("Electricity"), QStringLiteral("loan")};
    const QDateTime first(QDate(2025, 1, 1), QTime(9, 0));
    QList<ExpenseEntryModel> entries;
    entries.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        ExpenseEntryModel e;
        e.id = QStringLiteral("e-%1").arg(i);
        e.businessId = QStringLiteral("b-1");
        // One in forty for an account deleted since: counted, listed in no section.
        e.expenseAccountId = i % 40 == 0 ? QStringLiteral("acc-gone") : QStringLiteral("acc-%1").arg(i % kAccounts);
        e.amount = Money::fromPaisas(5000 + (i * 7919) % 2500000);
        e.expenseDate = first.addSecs(qint64(kEntries - i) * 1500);
        e.createdAt = e.expenseDate;
        e.category = categories[i % categories.size()];
        QString note = i % 4 == 0 ? QStringLiteral("bill for the month") : QString();
        if (i % 3 == 1)
            note = PartyLinkHelper::buildNotesWithPartyTag(note, {LinkedPartyInfo::kSupplier, QStringLiteral("p-%1").arg(i % 40),
                                                                  names[i % names.size()]});
        e.description = ExpenseEntryHelper::buildNotesWithType(note, i % 7 == 0);
        entries.append(std::move(e));
    }
    return entries;
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    test::installFakePlugins();
    // A device without an active business: the report's header has no logo to look up.
    QTemporaryDir home;
    AppContext device(home.path());
    setReportFontDirectory(QStringLiteral(TALVORO_BIN_DIR "/data/fonts"));
    reportTheme(); // the application loads its report fonts long before the first print
    const QList<ExpenseAccountModel> books = accounts();
    const QList<ExpenseEntryModel> entries = yearOfExpenses();
    const ReportDateRange year{QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59))};
    // Once to warm the worker's font caches, as a book that has printed before.
    QCoro::waitFor(buildComprehensiveExpensePdfDoc(books, QStringLiteral("Ali Traders"), QStringLiteral("Rs"), entries.mid(0, 20), year));

    int pages = 0;
    qsizetype bytes = 0;
    const bench::Rounds rounds = bench::runRounds(kRounds, [&](bench::Rounds& r) {
        bench::GuiGapWatch buildWatch(kTickMs);
        QElapsedTimer timer;
        timer.start();
        QCoro::Task<ReportDocument> building =
            buildComprehensiveExpensePdfDoc(books, QStringLiteral("Ali Traders"), QStringLiteral("Rs"), entries, year);
        ReportDocument doc = QCoro::waitFor(std::move(building));
        r.record("build", double(timer.nsecsElapsed()) / 1e6);
        r.record("build stall", buildWatch.stop());
        pages = doc.pageCount();

        bench::GuiGapWatch paintWatch(kTickMs);
        timer.restart();
        QCoro::Task<QByteArray> painting = runInBackground([doc = std::move(doc)] { return ReportPainter::toPdf(doc); });
        bytes = QCoro::waitFor(std::move(painting)).size();
        r.record("paint", double(timer.nsecsElapsed()) / 1e6);
        r.record("paint stall", paintWatch.stop());
    });
    if (pages == 0 || bytes == 0) {
        std::printf("expense_report_bench: the report was not built\n");
        return 1;
    }
    std::printf("expense_report_bench: the expense summary report of %d entries in %d accounts, %d pages, %.1f MB; heartbeat every %d ms\n",
                kEntries, kAccounts, pages, double(bytes) / 1e6, kTickMs);
    bench::printGoalFigure("rows and pages laid out on the worker", rounds.spread("build"), "-");
    bench::printGoalFigure("longest GUI-thread gap meanwhile", rounds.spread("build stall"), "< 50 ms");
    bench::printGoalFigure("PDF painted off the GUI thread", rounds.spread("paint"), "-");
    bench::printGoalFigure("longest GUI-thread gap meanwhile", rounds.spread("paint stall"), "< 50 ms");
    return 0;
}
