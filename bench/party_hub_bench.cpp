// The party hub at 20,000 parties: the party-list PDF laid out and painted on the report worker
// (with its progress reported) while the GUI thread keeps ticking, and one keystroke of the hub's
// search (the list searched, filtered and sorted, handed to a list view and a frame painted).
// Goals: the PDF under 10 s, a keystroke under 16 ms. Figures are medians of rounds, never checked.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"

#include "core/documents/report_background.h"
#include "core/documents/report_painter.h"
#include "features/customers/models/customer_model.h"
#include "features/ledger/services/party_ledger.h"
#include "features/parties/services/party_list_pdf.h"
#include "features/parties/services/unified_party_list.h"
#include "features/suppliers/models/supplier_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QAbstractListModel>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListView>

#include <atomic>
#include <cstdio>

using namespace tv;

namespace {

constexpr int kParties = 20000;
constexpr int kPdfRounds = 3;
constexpr int kKeyRounds = 9;
// The tick spacing asked of the gap watch. Even an idle GUI thread shows a gap of about this size,
// so read the stall figure against 4 ms, not against zero.
constexpr int kTickMs = 4;

// One name is in a right-to-left script and one holds an ampersand, so the PDF's text is not all
// plain Latin.
const QStringList kNames{QStringLiteral("Ali Raza"), QStringLiteral("Khalid Mehmood"), QStringLiteral("محمد علی"),
                         QStringLiteral("Usman & Sons"), QStringLiteral("Madina Traders")};

// Builds the same list on every run, as each field comes from the index alone.
QList<UnifiedPartyItem> parties()
{
    QList<UnifiedPartyItem> out;
    for (int i = 0; i < kParties; ++i) {
        UnifiedPartyItem p;
        p.id = QStringLiteral("p-%1").arg(i);
        p.name = kNames[i % kNames.size()] + QStringLiteral(" %1").arg(i);
        p.phone = QStringLiteral("0300 %1").arg(1000000 + i);
        p.type = i % 3 == 0 ? PartyItemType::supplier : PartyItemType::customer;
        // The remainder is taken before 100 is added, and every seventh balance is negative: 8
        // gives 204, and 7000 gives 91000 % 90000 + 100 = 1100, negated to -1100.
        p.balance = Money::fromRupees((i % 7 == 0 ? -1 : 1) * (100 + i * 13 % 90000));
        out.append(p);
    }
    return out;
}

// buildPdf fills this by position, so the order of the fields matters.
struct PdfRun {
    int pages = 0;
    qint64 bytes = 0;
    int progressCalls = 0;
};

// Both parameters are references held across the co_await, so the caller must keep them alive
// until the task ends; main does so by waiting on it.
QCoro::Task<PdfRun> buildPdf(const QList<UnifiedPartyItem>& list, bench::Rounds& r)
{
    PartyListPdfInput in;
    in.businessName = QStringLiteral("Ali Traders");
    in.currency = QStringLiteral("Rs");
    in.title = QStringLiteral("Customers");
    in.parties = PartyPdfGenerator::printable(list);
    in.today = QDate::currentDate();
    const ReportKit kit(reportTheme());
    // The count is atomic because progress is reported from the worker, and shared so that copies
    // of the lambda add to one number.
    auto progressCalls = std::make_shared<std::atomic<int>>(0);
    QElapsedTimer timer;
    // Started after the input is ready, so "pdf" covers layout, paint and the hand-over to the
    // worker and back, but not printable().
    timer.start();
    // Captures copies, so the worker never reads the coroutine's own input.
    auto work = [kit, in, progressCalls] {
        QElapsedTimer layout;
        layout.start();
        const ReportDocument doc = PartyPdfGenerator::layout(kit, in, [progressCalls](int, int) { ++*progressCalls; });
        const double laidOut = double(layout.nsecsElapsed()) / 1e6;
        return std::make_tuple(doc.pageCount(), ReportPainter::toPdf(doc), laidOut);
    };
    const auto [pages, pdf, laidOut] = co_await runInBackground(std::move(work));
    r.record("pdf", double(timer.nsecsElapsed()) / 1e6);
    r.record("layout", laidOut);
    co_return PdfRun{pages, pdf.size(), progressCalls->load()};
}

// The list the hub's view shows, replaced on every keystroke as the hub's model does.
class Rows : public QAbstractListModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(items.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(items[index.row()].name + QStringLiteral("  ") + items[index.row()].phone) : QVariant();
    }
    // The swap sits between the two reset calls so the view drops its old indexes; data() does no
    // range check, and a stale row past the end of a shorter list would read out of bounds.
    void replace(QList<UnifiedPartyItem> next)
    {
        beginResetModel();
        items = std::move(next);
        endResetModel();
    }
    QList<UnifiedPartyItem> items;
};

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    // Must come before QApplication, which picks its platform plugin as it is built. A value
    // already set, even an empty one, is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setReportFontDirectory(QStringLiteral(TALVORO_BIN_DIR "/data/fonts"));
    reportTheme();
    const QList<UnifiedPartyItem> list = parties();

    PdfRun run;
    const bench::Rounds pdf = bench::runRounds(kPdfRounds, [&](bench::Rounds& r) {
        bench::GuiGapWatch watch(kTickMs);
        // waitFor runs an event loop while the worker is busy, so the watch's ticks go on; a
        // blocking wait would count the whole PDF as one stall. The pages, bytes and progress
        // count printed later are the last round's.
        run = QCoro::waitFor(buildPdf(list, r));
        r.record("stall", watch.stop());
    });
    std::printf("party-list PDF of %d parties on the report worker (goal < 10 s): %d pages, %.1f MB, %d progress reports\n", kParties,
                run.pages, double(run.bytes) / 1e6, run.progressCalls);
    std::printf("  layout %s\n", bench::describe(pdf.spread("layout")).c_str());
    std::printf("  layout and paint %s\n  GUI thread's longest gap between %d ms ticks: %s (goal < 50 ms)\n", bench::describe(pdf.spread("pdf")).c_str(),
                kTickMs, bench::describe(pdf.spread("stall")).c_str());

    // The hub's list: customers and suppliers, 10,000 of each.
    QList<CustomerModel> customers;
    QList<SupplierModel> suppliers;
    for (int i = 0; i < kParties; ++i) {
        // Split by odd and even index to get equal halves; the type set in parties() would give
        // 6,667 suppliers.
        if (i % 2) {
            CustomerModel c;
            c.id = list[i].id;
            c.name = list[i].name;
            c.phoneNumber = list[i].phone;
            c.createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(i);
            customers.append(c);
        } else {
            SupplierModel s;
            s.id = list[i].id;
            s.name = list[i].name;
            s.phoneNumber = list[i].phone;
            s.createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(i);
            suppliers.append(s);
        }
    }
    // No entries are put in this ledger, so the balances made in parties() reach only the PDF.
    PartyLedger ledger;
    UnifiedPartyList hub;
    hub.rebuild(UnifiedPartyList::kAll, {&customers, &suppliers, nullptr, &ledger, {}, QDateTime::currentDateTime()});
    // Declared before the view, which does not own its model and so must be destroyed first.
    Rows rows;
    QListView view;
    // Lets the view measure one row and reuse its size instead of measuring all 20,000.
    view.setUniformItemSizes(true);
    view.setModel(&rows);
    view.resize(900, 700);
    view.show();
    // The phones run from 0300 1000000 to 0300 1019999, so "0300 10" begins all of them and "0300
    // 101" half.
    const QStringList typed{QStringLiteral("k"), QStringLiteral("kh"), QStringLiteral("kha"), QStringLiteral("khal"), QStringLiteral("khali"),
                            QStringLiteral("0300 10"), QStringLiteral("0300 101")};
    const bench::Rounds keys = bench::runRounds(kKeyRounds, [&](bench::Rounds& r) {
        for (const QString& text : typed)
            r.time("keystroke", [&] {
                rows.replace(hub.query(text, PartyFilterType::all, PartySortType::nameAZ));
                // repaint() paints before it returns, so the frame falls inside the timing;
                // update() would only queue it. It needs the view shown.
                view.viewport()->repaint();
            });
        r.time("cleared", [&] {
            rows.replace(hub.query(QString(), PartyFilterType::all, PartySortType::recent));
            view.viewport()->repaint();
        });
    });
    std::printf("hub search over %d parties (goal < 16 ms a keystroke):\n  keystroke %s\n  search cleared (all rows back) %s\n", kParties,
                bench::describe(keys.spread("keystroke")).c_str(), bench::describe(keys.spread("cleared")).c_str());
    return 0;
}
