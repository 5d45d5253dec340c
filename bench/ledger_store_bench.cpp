// The ledger store on the big shop's books (8,000 customers, 2,000 suppliers, 200,000 ledger
// entries seeded by SQL into the app's own file): made and one entry saved through it, as the
// entry form, the voice entry or a restore do, against a reader that asks for the whole list
// (what every making of the store did before it stopped reading the book). Figures are medians
// of rounds, printed beside their goals; a round whose save or list failed prints FAILED and no
// figure.
#include "bench_rounds.h"
#include "big_shop_seed.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/services/device_session_service.h"
#include "core/utils/clock.h"
#include "features/ledger/state/transaction_notifier.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <memory>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRounds = 5;
constexpr int kWaitMs = 120'000;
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

// Turns the event loop until done holds; false when it never did.
template <typename F>
bool turnUntil(QApplication& app, F done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < kWaitMs)
        app.processEvents(QEventLoop::WaitForMoreEvents, 5);
    app.processEvents();
    return done();
}

void printMemory(const char* figure, const Spread& s, const char* goal)
{
    std::printf("  %-46s %-44s goal %s\n", figure, describe(s, "MB").c_str(), goal);
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    SqliteConnection& db = OfflineDatabase::instance().connection();
    const big_shop::Size size = big_shop::kLedgerPart;
    if (const std::optional<QString> failed = big_shop::seed(db, kBusiness, kOwner, size, Clock::instance().now())) {
        std::printf("ledger_store_bench: FAILED: %s\n", qPrintable(*failed));
        return 1;
    }
    DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
    std::printf("ledger_store_bench: %d ledger entries seeded by SQL\n", size.entries);

    Rounds rounds;
    qsizetype heldAfterSave = 0;
    qsizetype heldWhole = 0;
    for (int round = 0; round < kRounds; ++round) {
        {
            const double before = residentMb();
            QElapsedTimer clock;
            clock.start();
            auto store = std::make_unique<TransactionNotifier>(AppContext::current());
            auto saved = std::make_shared<std::optional<bool>>();
            startDetached([](TransactionNotifier& s, std::shared_ptr<std::optional<bool>> out, int n) -> QCoro::Task<> {
                TransactionNotifier::NewEntry e{.amount = Money::fromRupees(120), .notes = QStringLiteral("bench %1").arg(n), .skipCashMirror = true};
                const bool ok = co_await s.addTransaction(e);
                *out = ok;
            }(*store, saved, round));
            if (!turnUntil(app, [&] { return saved->has_value(); }) || !**saved) {
                std::printf("  FAILED: the entry was not saved through a store just made; no figures\n");
                return 1;
            }
            rounds.record("save", double(clock.nsecsElapsed()) / 1e6);
            rounds.record("save rss", residentMb() - before);
            heldAfterSave = store->state().entries.size();
        }
        {
            const double before = residentMb();
            QElapsedTimer clock;
            clock.start();
            auto store = std::make_unique<TransactionNotifier>(AppContext::current());
            startDetached(store->loadTransactions());
            if (!turnUntil(app, [&] { return store->state().loaded(); })) {
                std::printf("  FAILED: the whole list was not read within %d s; no figures\n", kWaitMs / 1000);
                return 1;
            }
            rounds.record("whole", double(clock.nsecsElapsed()) / 1e6);
            rounds.record("whole rss", residentMb() - before);
            heldWhole = store->state().entries.size();
        }
    }
    std::printf("  entries held: %lld after made and one save (goal 0), %lld once the whole list is asked for\n", qlonglong(heldAfterSave),
                qlonglong(heldWhole));
    printGoalFigure("made, one entry saved", rounds.spread("save"), "< 50 ms");
    printMemory("  its memory", rounds.spread("save rss"), "< 5 MB");
    printGoalFigure("made, whole list read (as every store did)", rounds.spread("whole"), "none: the yardstick");
    printMemory("  its memory", rounds.spread("whole rss"), "none: the yardstick");
    return 0;
}
