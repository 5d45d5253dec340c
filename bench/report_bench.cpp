// A 500-page cash-book-like report built the way the application builds one: laid out on the
// report worker, then painted to PDF bytes there, each awaited from the GUI thread while a timer
// ticks on it. The goal is under 10 s for both together; the figures are printed, never checked.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"

#include "core/documents/report_background.h"
#include "core/documents/report_painter.h"
#include "core/documents/report_pager.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cstdio>

using namespace tv;

namespace {

constexpr int kPages = 500;
// What one A4 page of this table holds below its header.
constexpr int kRowsPerPage = 33;
constexpr int kRounds = 5;
// The GUI thread's heartbeat; a frame is 16 ms, so a gap much above this is a visible stall.
constexpr int kTickMs = 4;

QList<QStringList> cashBookRows()
{
    const QStringList names{QStringLiteral("Ali Raza"), QStringLiteral("Khalid Mehmood"), QStringLiteral("محمد علی"),
                            QStringLiteral("Usman & Sons")};
    QList<QStringList> rows;
    for (int i = 0; i < kPages * kRowsPerPage; ++i)
        rows.append({QStringLiteral("%1").arg(i + 1), QStringLiteral("05 Mar 2024"), names[i % names.size()],
                     QStringLiteral("Rs %1").arg(100 + i * 7), QStringLiteral("Rs %1").arg(i * 13)});
    return rows;
}

ReportDocument layOut(const QList<QStringList>& rows)
{
    ReportHeaderInfo header;
    header.title = QStringLiteral("Cash Book Report");
    header.businessName = QStringLiteral("Ali Traders");
    header.start = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    header.end = QDateTime(QDate(2024, 12, 31), QTime(23, 59));
    ReportPager pager(ReportKit(reportTheme()), header);
    pager.addTable({QStringLiteral("#"), QStringLiteral("Date"), QStringLiteral("Party"), QStringLiteral("In"),
                    QStringLiteral("Balance")},
                   rows, {1, 2, 3, 2, 2});
    pager.addSummary({{QStringLiteral("Total In"), QStringLiteral("Rs 123456789")}});
    pager.addEndStamp();
    return pager.finish();
}

struct Built {
    int pages = 0;
    qsizetype bytes = 0;
};

// Layout and paint each handed to the worker and awaited, as a report screen and the report
// delivery do; the document comes back to the GUI thread between the two.
QCoro::Task<Built> buildReport(const QList<QStringList>& rows, bench::Rounds& r)
{
    QElapsedTimer timer;
    timer.start();
    // Named, not temporaries of the co_await: g++ 12 may end those before the await resumes.
    auto layOutJob = [&rows] { return layOut(rows); };
    ReportDocument doc = co_await runInBackground(std::move(layOutJob));
    const double layout = double(timer.nsecsElapsed()) / 1e6;
    const int pages = doc.pageCount();
    timer.restart();
    auto paintJob = [doc = std::move(doc)] { return ReportPainter::toPdf(doc); };
    QByteArray pdf = co_await runInBackground(std::move(paintJob));
    const double paint = double(timer.nsecsElapsed()) / 1e6;
    r.record("layout", layout);
    r.record("paint", paint);
    r.record("total", layout + paint);
    co_return Built{pages, pdf.size()};
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    setReportFontDirectory(QStringLiteral(TALVORO_BIN_DIR "/data/fonts"));
    reportTheme(); // the application loads its report fonts long before the first report
    const QList<QStringList> rows = cashBookRows();

    Built built;
    const bench::Rounds rounds = bench::runRounds(kRounds, [&](bench::Rounds& r) {
        bench::GuiGapWatch watch(kTickMs);
        built = QCoro::waitFor(buildReport(rows, r));
        r.record("stall", watch.stop());
    });
    std::printf("report of %d pages, %lld rows, built on the report worker (goal < 10 s), %.1f MB:\n", built.pages,
                qlonglong(rows.size()), double(built.bytes) / 1e6);
    std::printf("  total  %s\n  layout %s\n  paint  %s\n  GUI thread's longest gap between %d ms ticks: %s (goal < 50 ms)\n",
                bench::describe(rounds.spread("total")).c_str(), bench::describe(rounds.spread("layout")).c_str(),
                bench::describe(rounds.spread("paint")).c_str(),
                kTickMs, bench::describe(rounds.spread("stall")).c_str());
    return 0;
}
