// The Z report of a long shift: 1,000 bills (sales, returns, returned lines, Urdu business and
// cashier names) laid out and painted to PDF bytes on the report thread, round after round. The
// goal is at most 1 s for one report, with the GUI thread free meanwhile (its longest gap is
// printed beside it); the figures are printed, never checked.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"

#include "core/documents/report_theme.h"
#include "features/pos/services/shift_z_report.h"

#include <QCoro/QCoroTask>
#include <QtGui/QGuiApplication>

#include <cstdio>
#include <cstdlib>

using namespace tv;

namespace {

[[noreturn]] void failed(const char* reason)
{
    std::printf("FAILED: %s\n", reason);
    std::exit(1);
}

ShiftZReportInput longShift()
{
    const QDateTime opened(QDate(2026, 3, 5), QTime(8, 0));
    ShiftZReportInput in;
    in.shift.id = QStringLiteral("shift-1");
    in.shift.businessId = QStringLiteral("biz-1");
    in.shift.registerName = QStringLiteral("Counter 1");
    in.shift.cashierName = QStringLiteral("عائشہ بی بی");
    in.shift.status = PosShiftModel::kClosed;
    in.shift.openingCash = Money::fromRupees(5000);
    in.shift.openedAt = opened;
    in.shift.closedAt = opened.addSecs(12 * 3600);
    in.businessName = QStringLiteral("کراچی کریانہ سٹور");
    in.businessPhone = QStringLiteral("0300-1234567");
    in.businessAddress = QStringLiteral("Shop 12, Main Market Road, Lahore");
    in.now = in.shift.closedAt->addSecs(60);
    const QStringList methods{QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("JazzCash"), QStringLiteral("Credit")};
    for (int i = 0; i < 1000; ++i) {
        InvoiceModel b;
        b.id = QStringLiteral("b%1").arg(i);
        b.invoiceNumber = QStringLiteral("INV-%1").arg(40000 + i);
        b.shiftId = in.shift.id;
        b.createdAt = in.shift.closedAt->addSecs(-40 * i);
        b.unknownPaymentMethod = methods[i % methods.size()];
        b.totalAmount = Money::fromRupees(150 + 7 * (i % 90));
        if (i % 25 == 0) {
            b.returnedFromInvoiceId = QStringLiteral("b%1").arg(i + 1);
            b.totalAmount = -b.totalAmount;
        }
        InvoiceItemModel sold;
        sold.productName = QStringLiteral("دودھ پتی چائے");
        sold.quantity = 2;
        sold.unitPrice = Money::fromRupees(75 + 7 * (i % 90) / 2);
        sold.totalPrice = sold.unitPrice.times(2);
        b.items = QList<InvoiceItemModel>{sold};
        if (i % 40 == 7) {
            InvoiceItemModel back = sold;
            back.quantity = -1;
            back.totalPrice = -sold.unitPrice;
            b.items->append(back);
        }
        in.bills.append(b);
        in.shift.cashSales += b.totalAmount.isPositive() ? b.totalAmount : Money{};
    }
    in.shift.expectedCash = in.shift.computedExpectedCash();
    in.shift.closingCash = in.shift.expectedCash - Money::fromPaisas(50);
    in.shift.cashDifference = Money::fromPaisas(-50);
    return in;
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    setReportFontDirectory(QStringLiteral(TALVORO_BIN_DIR "/data/fonts"));
    const ShiftZReportInput shift = longShift();
    qsizetype bytes = 0;
    auto once = [&](bench::Rounds& r) {
        bench::GuiGapWatch gap(2);
        QByteArray pdf;
        r.time("total", [&] {
            QCoro::Task<QByteArray> making = shiftZReportPdf(shift);
            pdf = QCoro::waitFor(making);
        });
        r.record("gap", gap.stop());
        if (!pdf.startsWith("%PDF"))
            failed("the report was not painted to a PDF");
        bytes = pdf.size();
    };
    once(*std::make_unique<bench::Rounds>()); // fonts warmed once, as in a running app
    const bench::Rounds rounds = bench::runRounds(8, once);
    std::printf("Z report of a 1,000-bill shift on the 78 mm roll, laid out and painted off the GUI thread, %.0f KB:\n", double(bytes) / 1024);
    bench::printGoalFigure("whole report", rounds.spread("total"), "<= 1000 ms");
    bench::printGoalFigure("GUI thread's longest gap meanwhile", rounds.spread("gap"), "<= 50 ms");
    return 0;
}
