// The cash book report of a three-year till of 200,000 entries (a third of them with a party tag,
// Urdu names among them), and of its first 20,000, built the way the cash book builds it: the
// rows and pages on the report worker, awaited from the GUI thread while a timer ticks there;
// then the smaller one painted to PDF off the GUI thread as the delivery does. The goals are no
// GUI-thread gap over 50 ms and a build that grows linearly (200,000 rows within 12 times the
// time of 20,000); the figures are printed, never checked.
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "core/utils/local_time_zone.h"
#include "support/fake_plugins.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "core/ledger/party_link_helper.h"
#include "features/cashbook/reports/cash_book_report.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <cstdio>

using namespace tv;

namespace {

constexpr int kEntries = 200000;
constexpr int kFewerEntries = 20000;
constexpr int kRounds = 3;
// The GUI thread's heartbeat; a frame is 16 ms, so a gap much above this is a visible stall.
constexpr int kTickMs = 2;

QList<CashEntryModel> threeYearsOfTill()
{
    const QStringList names{QStringLiteral("Ali Traders"), QStringLiteral("محمد علی"), QStringLiteral("Karachi Wholesale"),
                            QStringLiteral("چوہدری برادرز")};
    const QString types[] = {LinkedPartyInfo::kCustomer, LinkedPartyInfo::kSupplier, LinkedPartyInfo::kBank};
    const QDateTime first(QDate(2025, 1, 1), QTime(9, 0));
    QList<CashEntryModel> entries;
    entries.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        CashEntryModel e;
        e.id = QStringLiteral("c-%1").arg(i);
        e.businessId = QStringLiteral("b-1");
        e.direction = i % 3 == 0 ? CashDirection::cashOut : CashDirection::cashIn;
        e.amount = Money::fromPaisas(5000 + (i * 7919) % 2500000);
        // Newest first, as the cash book hands them over, about 180 a day for three years; every
        // fifth keeps only its day.
        e.entryDate = first.addSecs(qint64(kEntries - i) * 473);
        if (i % 5 == 0)
            e.entryDate.setTime(QTime(0, 0));
        e.createdAt = e.entryDate;
        const QString words = i % 4 == 0 ? QStringLiteral("two bags of rice") : QString();
        if (i % 3 == 1)
            e.description = PartyLinkHelper::buildNotesWithPartyTag(words, {types[i % 3], QStringLiteral("p-%1").arg(i % 40), names[i % names.size()]});
        else
            e.description = words.isEmpty() ? std::optional<QString>() : std::optional<QString>(words);
        e.category = QStringLiteral("Sales");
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
    const QList<CashEntryModel> entries = threeYearsOfTill();
    const QList<CashEntryModel> fewer = entries.mid(0, kFewerEntries);
    const ReportDateRange year{QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QDateTime(QDate(2028, 1, 31), QTime(23, 59, 59))};
    // Once to warm the worker's font caches, as a cash book that has printed before.
    QCoro::waitFor(buildCashBookPdfDoc(QStringLiteral("Ali Traders"), year, entries.mid(0, 20), QStringLiteral("Rs")));

    int pages = 0;
    int fewerPages = 0;
    qsizetype bytes = 0;
    const bench::Rounds rounds = bench::runRounds(kRounds, [&](bench::Rounds& r) {
        bench::GuiGapWatch buildWatch(kTickMs);
        QElapsedTimer timer;
        timer.start();
        QCoro::Task<ReportDocument> building = buildCashBookPdfDoc(QStringLiteral("Ali Traders"), year, entries, QStringLiteral("Rs"));
        pages = QCoro::waitFor(std::move(building)).pageCount();
        r.record("build", double(timer.nsecsElapsed()) / 1e6);
        r.record("build stall", buildWatch.stop());

        bench::GuiGapWatch fewerWatch(kTickMs);
        timer.restart();
        QCoro::Task<ReportDocument> buildingFewer = buildCashBookPdfDoc(QStringLiteral("Ali Traders"), year, fewer, QStringLiteral("Rs"));
        ReportDocument doc = QCoro::waitFor(std::move(buildingFewer));
        r.record("build fewer", double(timer.nsecsElapsed()) / 1e6);
        r.record("build fewer stall", fewerWatch.stop());
        fewerPages = doc.pageCount();

        bench::GuiGapWatch paintWatch(kTickMs);
        timer.restart();
        QCoro::Task<QByteArray> painting = runInBackground([doc = std::move(doc)] { return ReportPainter::toPdf(doc); });
        bytes = QCoro::waitFor(std::move(painting)).size();
        r.record("paint", double(timer.nsecsElapsed()) / 1e6);
        r.record("paint stall", paintWatch.stop());
    });
    if (pages == 0 || fewerPages == 0 || bytes == 0) {
        std::printf("cash_report_bench: the report was not built\n");
        return 1;
    }
    std::printf("cash_report_bench: the cash book report of %d entries (%d pages) and of %d (%d pages, %.1f MB); heartbeat every %d ms\n",
                kEntries, pages, kFewerEntries, fewerPages, double(bytes) / 1e6, kTickMs);
    bench::printGoalFigure("200,000 rows laid out on the worker", rounds.spread("build"), "<= 12x the 20,000");
    bench::printGoalFigure("longest GUI-thread gap meanwhile", rounds.spread("build stall"), "< 50 ms");
    bench::printGoalFigure("20,000 rows laid out on the worker", rounds.spread("build fewer"), "-");
    bench::printGoalFigure("longest GUI-thread gap meanwhile", rounds.spread("build fewer stall"), "< 50 ms");
    std::printf("  200,000 / 20,000 rows: %.1fx (goal <= 12x)\n", rounds.spread("build").median / rounds.spread("build fewer").median);
    bench::printGoalFigure("20,000 rows' PDF painted off the GUI thread", rounds.spread("paint"), "-");
    bench::printGoalFigure("longest GUI-thread gap meanwhile", rounds.spread("paint stall"), "< 50 ms");
    return 0;
}
