// The Z report of a long shift: 1,000 bills (sales, returns, returned lines, Urdu business and
// cashier names) laid out and painted to PDF bytes on the report thread, round after round. The
// goal is at most 1 s for one report, with the GUI thread free meanwhile (its longest gap is
// printed beside it). Then the same with the shift's bills read from a shop of 200,000 bills of
// three lines each (seeded by SQL into the app's own file), as the print does: the read and the
// report together within the same 1 s. The figures are printed, never checked.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"

#include "big_shop_seed.h"

#include "core/documents/report_theme.h"
#include "core/offline/offline_database.h"
#include "core/utils/clock.h"
#include "features/pos/services/shift_bills.h"
#include "features/pos/services/shift_z_report.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTemporaryDir>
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

constexpr int kShiftBills = 1000;

// The newest 1,000 bills of the seeded shop are the shift's: nine in ten name it (one padded with
// blanks), the tenth names none and belongs by its time. The shift opened with the oldest of them
// and closed now.
std::optional<PosShiftModel> markShift(SqliteConnection& c, const QString& business, int bills, const QDateTime& now)
{
    const int first = bills - kShiftBills;
    c.run("UPDATE invoices SET shift_id = CASE WHEN CAST(substr(id, 6) AS INTEGER) % 10 = 9 THEN NULL "
          "WHEN CAST(substr(id, 6) AS INTEGER) % 10 = 5 THEN ' shift-1 ' ELSE 'shift-1' END "
          "WHERE business_id = ? AND CAST(substr(id, 6) AS INTEGER) >= ?",
          {business, first});
    const QString opened = c.scalar("SELECT created_at FROM invoices WHERE id = ?", {QStringLiteral("bill-%1").arg(first)}).toString();
    PosShiftModel shift;
    shift.id = QStringLiteral("shift-1");
    shift.businessId = business;
    shift.registerName = QStringLiteral("Counter 1");
    shift.cashierName = QStringLiteral("عائشہ بی بی");
    shift.status = PosShiftModel::kClosed;
    shift.openingCash = Money::fromRupees(5000);
    shift.openedAt = QDateTime::fromString(opened, Qt::ISODateWithMs);
    shift.closedAt = now;
    if (!shift.openedAt.isValid())
        return std::nullopt;
    return shift;
}

// The shift's bills read among the shop's and the report made of them, round after round.
bool benchReadWithReport()
{
    QTemporaryDir home;
    const QString business = QStringLiteral("biz-big");
    std::unique_ptr<SqliteConnection> file = OfflineDatabase::openFile(home.path() + QStringLiteral("/shop.db"));
    const QDateTime now = Clock::instance().now();
    const bench::big_shop::Size size{200, 500, 1, 1, bench::big_shop::kShop.bills, 3};
    if (const std::optional<QString> failedSeed = bench::big_shop::seed(*file, business, QStringLiteral("owner-1"), size, now)) {
        std::printf("FAILED: %s\n", qPrintable(*failedSeed));
        return false;
    }
    const std::optional<PosShiftModel> shift = markShift(*file, business, size.bills, now);
    if (!shift) {
        std::printf("FAILED: the shift's opening could not be read\n");
        return false;
    }
    bool whole = true;
    qsizetype found = 0;
    auto once = [&](bench::Rounds& r) {
        QList<InvoiceModel> bills;
        QByteArray pdf;
        const double read = r.time("read", [&] { bills = shift_bills::read(*file, *shift, now); });
        const double made = r.time("report", [&] {
            ShiftZReportInput in;
            in.shift = *shift;
            in.bills = bills;
            in.businessName = QStringLiteral("کراچی کریانہ سٹور");
            in.now = now;
            QCoro::Task<QByteArray> making = shiftZReportPdf(std::move(in));
            pdf = QCoro::waitFor(making);
        });
        r.record("both", read + made);
        found = bills.size();
        whole = whole && found == kShiftBills && pdf.startsWith("%PDF");
    };
    once(*std::make_unique<bench::Rounds>());
    const bench::Rounds rounds = bench::runRounds(5, once);
    std::printf("A closed shift's %d bills among the %d of a shop (%d lines), read as the print reads them, then its Z report:\n", kShiftBills,
                size.bills, size.lines());
    if (!whole) {
        std::printf("  FAILED: %lld bills found or no PDF made, not %d\n", static_cast<long long>(found), kShiftBills);
        return false;
    }
    bench::printGoalFigure("read and report together", rounds.spread("both"), "<= 1000 ms");
    std::printf("  %-46s %s\n", "of which the shift's bills read", bench::describe(rounds.spread("read")).c_str());
    return true;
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
    return benchReadWithReport() ? 0 : 1;
}
