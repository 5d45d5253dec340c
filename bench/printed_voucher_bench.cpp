// A 200-line sales voucher printed the way the detail screen and the entry form print it: laid
// out and painted to PDF on the report worker, awaited from the GUI thread while a timer ticks
// there. Goals: the PDF within 2 s, no GUI-thread gap over 50 ms; the figures are printed, never
// checked.
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "core/utils/local_time_zone.h"
#include "support/fake_plugins.h"

#include "core/app_context.h"
#include "core/documents/report_theme.h"
#include "features/vouchers/reports/printed_voucher.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <cstdio>

using namespace tv;

namespace {

constexpr int kLines = 200;
constexpr int kRounds = 3;
constexpr int kTickMs = 2;

VoucherModel longSale()
{
    const QStringList names{QStringLiteral("Basmati Rice 5kg"), QStringLiteral("چینی"), QStringLiteral("Cooking Oil 1 litre pouch, family pack")};
    VoucherModel v;
    v.voucherType = VoucherType::sales;
    v.voucherNumber = QStringLiteral("SV-2603-0200");
    v.voucherDate = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    v.partyName = QStringLiteral("محمد علی");
    v.partyPhone = QStringLiteral("0300-1234567");
    v.narration = QStringLiteral("Wholesale order for the month");
    Money total;
    for (int i = 0; i < kLines; ++i) {
        VoucherItemModel line;
        line.productName = names[i % names.size()] + QStringLiteral(" %1").arg(i + 1);
        line.quantity = 1 + i % 5;
        line.rate = Money::fromPaisas(12550 + i * 10);
        line.discount = i % 4 == 0 ? 5 : 0;
        line.totalAmount = Money::fromPaisas(qint64(line.rate.paisas() * line.quantity * (100 - line.discount) / 100));
        total += line.totalAmount;
        v.items.append(std::move(line));
    }
    v.subtotal = total;
    v.totalAmount = total;
    v.paidAmount = total;
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    test::installFakePlugins();
    QTemporaryDir home;
    AppContext device(home.path());
    setReportFontDirectory(QStringLiteral(TALVORO_BIN_DIR "/data/fonts"));
    reportTheme(); // the application loads its report fonts long before the first print
    const VoucherModel voucher = longSale();
    const VoucherLetterhead business{QStringLiteral("مدینہ اسٹور"), QStringLiteral("042-111-222"), QStringLiteral("Anarkali, Lahore")};
    // Once to warm the worker's font caches, as a counter that has printed before.
    QCoro::waitFor(printedVoucherPdf(voucher, business, AppLocale{}));

    qsizetype bytes = 0;
    const bench::Rounds rounds = bench::runRounds(kRounds, [&](bench::Rounds& r) {
        bench::GuiGapWatch watch(kTickMs);
        QElapsedTimer timer;
        timer.start();
        QCoro::Task<QByteArray> printing = printedVoucherPdf(voucher, business, AppLocale{});
        bytes = QCoro::waitFor(std::move(printing)).size();
        r.record("pdf", double(timer.nsecsElapsed()) / 1e6);
        r.record("stall", watch.stop());
    });
    if (bytes == 0) {
        std::printf("printed_voucher_bench: the voucher was not printed\n");
        return 1;
    }
    std::printf("printed_voucher_bench: a sales voucher of %d lines, %.2f MB; heartbeat every %d ms\n", kLines, double(bytes) / 1e6, kTickMs);
    bench::printGoalFigure("PDF laid out and painted on the worker", rounds.spread("pdf"), "<= 2000 ms");
    bench::printGoalFigure("longest GUI-thread gap meanwhile", rounds.spread("stall"), "<= 50 ms");
    return 0;
}
