// A 500-page cash-book-like report: laying it out into pages, then painting it to PDF bytes.
// The goal is under 10 s for both together; the figures are printed, never checked.
#include "core/documents/report_painter.h"
#include "core/documents/report_pager.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>

#include <cstdio>

using namespace tv;

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    setReportFontDirectory(QStringLiteral(TALVORO_BIN_DIR "/data/fonts"));

    ReportHeaderInfo header;
    header.title = QStringLiteral("Cash Book Report");
    header.businessName = QStringLiteral("Ali Traders");
    header.start = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    header.end = QDateTime(QDate(2024, 12, 31), QTime(23, 59));

    const QStringList names{QStringLiteral("Ali Raza"), QStringLiteral("Khalid Mehmood"), QStringLiteral("محمد علی"),
                            QStringLiteral("Usman & Sons")};
    QList<QStringList> rows;
    const int wanted = 500;
    for (int i = 0; i < wanted * 36; ++i)
        rows.append({QStringLiteral("%1").arg(i + 1), QStringLiteral("05 Mar 2024"), names[i % names.size()],
                     QStringLiteral("Rs %1").arg(100 + i * 7), QStringLiteral("Rs %1").arg(i * 13)});

    QElapsedTimer timer;
    timer.start();
    ReportPager pager(ReportKit(reportTheme()), header);
    pager.addTable({QStringLiteral("#"), QStringLiteral("Date"), QStringLiteral("Party"), QStringLiteral("In"),
                    QStringLiteral("Balance")},
                   rows, {1, 2, 3, 2, 2});
    pager.addSummary({{QStringLiteral("Total In"), QStringLiteral("Rs 123456789")}});
    pager.addEndStamp();
    const ReportDocument doc = pager.finish();
    const double layoutMs = double(timer.nsecsElapsed()) / 1e6;

    timer.restart();
    const QByteArray pdf = ReportPainter::toPdf(doc);
    const double paintMs = double(timer.nsecsElapsed()) / 1e6;

    std::printf("report of %d pages, %lld rows: layout %.0f ms, paint %.0f ms, total %.2f s (goal < 10 s), %.1f MB\n",
                doc.pageCount(), qlonglong(rows.size()), layoutMs, paintMs, (layoutMs + paintMs) / 1000,
                double(pdf.size()) / 1e6);
    return 0;
}
