// The customer list opened on the big shop's books (8,000 customers, 2,000 suppliers, 200,000
// ledger entries seeded by SQL into the app's own file), once per process as a shop opens it:
// the time until its rows show with their balances, the GUI thread's longest gap over the open and
// the 3 s after it, and the memory the process holds 3 s after the open beyond what it held before
// (whatever the open made the stores load). Figures are printed beside their goals; an open whose
// balances never came prints FAILED and no figure.
#include "big_shop_seed.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/utils/clock.h"
#include "features/customers/screens/customer_list_screen.h"
#include "features/parties/state/party_book_notifier.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kTickMs = 4;
constexpr int kWaitMs = 60'000;
constexpr int kAfterMs = 3'000;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2f");
const QString kOwner = QStringLiteral("7b3c9a52-4e1d-4f6a-9c1b-2d8e5f7a0c31");

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void turnFor(QApplication& app, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        app.processEvents(QEventLoop::WaitForMoreEvents, 5);
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    SqliteConnection& db = OfflineDatabase::instance().connection();
    const big_shop::Size size = big_shop::kLedgerPart;
    if (const std::optional<QString> failed = big_shop::seed(db, kBusiness, kOwner, size, Clock::instance().now())) {
        std::printf("party_list_open_bench: FAILED: %s\n", qPrintable(*failed));
        return 1;
    }
    std::printf("party_list_open_bench: %d customers, %d suppliers, %d ledger entries seeded by SQL\n", size.customers, size.suppliers,
                size.entries);
    turnFor(app, 500);
    const double before = residentMb();

    GuiGapWatch watch(kTickMs);
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    auto* screen = new CustomerListScreen;
    screen->resize(420, 820);
    screen->show();
    (void)screen->grab();
    const double built = double(sinceOpen.nsecsElapsed()) / 1e6;
    const auto shown = [&] { return screen->book().balancesRead() && screen->book().rows().size() == size.customers; };
    while (!shown() && sinceOpen.elapsed() < kWaitMs)
        app.processEvents(QEventLoop::WaitForMoreEvents, 5);
    (void)screen->grab();
    const double read = double(sinceOpen.nsecsElapsed()) / 1e6;
    if (!shown()) {
        std::printf("  FAILED: the customers and their balances were not read within %d s; no figures\n", kWaitMs / 1000);
        return 1;
    }
    turnFor(app, kAfterMs);
    const double gap = watch.stop();
    const double after = residentMb();
    std::printf("  open the customer list (build, first paint, GUI thread)     %8.1f ms  (goal < 50 ms)\n", built);
    std::printf("  its %d rows shown with their balances after the open began %8.1f ms  (goal < 100 ms)\n", size.customers, read);
    std::printf("  longest GUI gap over the open and the %d s after it          %8.1f ms  (goal < 50 ms)\n", kAfterMs / 1000, gap);
    std::printf("  memory held %d s after the open beyond before it          %8.1f MB  (no goal of its own; %.1f MB before)\n",
                kAfterMs / 1000, after - before, before);
    delete screen;
    app.processEvents();
    return 0;
}
