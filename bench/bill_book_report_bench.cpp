// The bill book report of 50,000 bills of five lines each (a busy counter's year and more), built
// the way the bill book builds it: the bills of the range chosen and laid out on the report
// worker, awaited from the GUI thread while a timer ticks there. Then the growth of the build with
// the rows: 20,000 and 200,000 bills laid out alone. Goals: no GUI-thread gap over 50 ms, and the
// 200,000-bill layout within 12 times the 20,000-bill one; the figures are printed, never checked.
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "core/utils/local_time_zone.h"
#include "support/fake_plugins.h"

#include "core/app_context.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_theme.h"
#include "features/reports/services/bill_book_report.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <cstdio>

using namespace tv;

namespace {

constexpr int kBills = 50000;
constexpr int kSmallBook = 20000;
constexpr int kBigBook = 200000;
constexpr int kRounds = 3;
// The GUI thread's heartbeat; a frame is 16 ms, so a gap much above this is a visible stall.
constexpr int kTickMs = 2;

InvoiceItemModel billLine(const QString& name, double quantity, qint64 pricePaisas)
{
    InvoiceItemModel line;
    line.productName = name;
    line.quantity = quantity;
    line.unitPrice = Money::fromPaisas(pricePaisas);
    line.totalPrice = line.unitPrice.times(quantity);
    return line;
}

// Newest first, as the invoice store hands them over: five lines each (one of them returned on
// every seventh bill), a tenth with a customer by id, statuses and methods mixed.
QList<InvoiceModel> billsOf(int count, const QDateTime& newest)
{
    const QStringList names{QStringLiteral("Tapal Tea 950g"), QStringLiteral("Basmati Rice 5kg"), QStringLiteral("دودھ پیک"),
                            QStringLiteral("Lux Soap"), QStringLiteral("Dalda Ghee 1kg")};
    QList<InvoiceModel> bills;
    bills.reserve(count);
    for (int i = 0; i < count; ++i) {
        InvoiceModel b;
        b.id = QStringLiteral("inv-%1").arg(i);
        b.invoiceNumber = QStringLiteral("INV-%1").arg(100000 + count - i);
        b.createdAt = newest.addSecs(-qint64(i) * 700);
        QList<InvoiceItemModel> lines;
        Money total;
        for (int l = 0; l < 5; ++l) {
            const double quantity = (i + l) % 7 == 0 && l == 4 ? -1 : 1 + (i + l) % 3;
            lines.append(billLine(names[l], quantity, 5000 + qint64((i * 31 + l * 17) % 90000)));
            total += lines.last().totalPrice;
        }
        b.items = std::move(lines);
        b.discount = i % 5 == 0 ? Money::fromRupees(10) : Money();
        b.taxAmount = i % 3 == 0 ? Money::fromPaisas(1250) : Money();
        b.totalAmount = total - b.discount + b.taxAmount;
        b.paidAmount = i % 6 == 0 ? Money() : b.totalAmount;
        b.status = i % 6 == 0 ? InvoiceStatus::unpaid : InvoiceStatus::paid;
        b.paymentMethod = i % 4 == 0 ? PaymentMethod::card : PaymentMethod::cash;
        if (i % 10 == 0)
            b.customerId = QStringLiteral("c-%1").arg(i % 50);
        b.cashierName = i % 2 ? QStringLiteral("Sana") : QStringLiteral("Ali Raza");
        bills.append(std::move(b));
    }
    return bills;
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
    const QDateTime newest(QDate(2026, 6, 30), QTime(21, 0));
    QHash<QString, QString> customers;
    for (int c = 0; c < 50; ++c)
        customers.insert(QStringLiteral("c-%1").arg(c), QStringLiteral("Customer %1").arg(c));
    const QList<InvoiceModel> bills = billsOf(kBills, newest);
    const ReportDateRange range{bills.last().createdAt, newest};
    // Once to warm the worker's font caches, as a book that has printed before.
    QCoro::waitFor(buildBillBookPdfDoc(QStringLiteral("Ali Traders"), QStringLiteral("Rs"), customers, bills.mid(0, 20), range));

    int pages = 0;
    const bench::Rounds rounds = bench::runRounds(kRounds, [&](bench::Rounds& r) {
        bench::GuiGapWatch watch(kTickMs);
        QElapsedTimer timer;
        timer.start();
        QCoro::Task<ReportDocument> building = buildBillBookPdfDoc(QStringLiteral("Ali Traders"), QStringLiteral("Rs"), customers, bills, range);
        const ReportDocument doc = QCoro::waitFor(std::move(building));
        r.record("build", double(timer.nsecsElapsed()) / 1e6);
        r.record("stall", watch.stop());
        pages = doc.pageCount();
    });
    if (pages == 0) {
        std::printf("bill_book_report_bench: the report was not built\n");
        return 1;
    }
    std::printf("bill_book_report_bench: the bill book of %d bills of 5 lines, %d pages; heartbeat every %d ms\n", kBills, pages, kTickMs);
    bench::printGoalFigure("bills chosen, rows and pages on the worker", rounds.spread("build"), "-");
    bench::printGoalFigure("longest GUI-thread gap meanwhile", rounds.spread("stall"), "< 50 ms");

    // The growth with the rows: the same kind of bills, laid out alone.
    ReportHeaderInfo header;
    header.title = bill_book_report::kTitle;
    header.businessName = QStringLiteral("Ali Traders");
    header.start = range.start;
    header.end = range.end;
    const ReportKit kit(reportTheme());
    bench::Rounds growth;
    for (const int count : {kSmallBook, kBigBook}) {
        const QList<InvoiceModel> book = billsOf(count, newest);
        const std::string figure = std::to_string(count);
        for (int round = 0; round < kRounds; ++round)
            growth.time(figure, [&] { (void)bill_book_report::layOut(kit, header, QStringLiteral("Rs"), customers, book); });
    }
    const bench::Spread small = growth.spread(std::to_string(kSmallBook));
    const bench::Spread big = growth.spread(std::to_string(kBigBook));
    bench::printGoalFigure("20,000 bills laid out", small, "-");
    bench::printGoalFigure("200,000 bills laid out", big, "-");
    std::printf("  %-46s %-44.1f goal <= 12 x\n", "200,000 against 20,000 bills (times)", small.median > 0 ? big.median / small.median : 0.0);
    return 0;
}
