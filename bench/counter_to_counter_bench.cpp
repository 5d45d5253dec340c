// A sale at one counter until it is in the other counter's bill book, on loopback: two counters of
// one owner and business against talvoro-backend, the second following the business live. Each
// round counter A sells one line in cash; the figures are the moments, from the sale's save, at
// which A's push went idle, B's file held the bill, and B's bill book listed it.
// Prints medians beside the goal, and no figure for work that failed.
#include "core/utils/local_time_zone.h"
#include "bench_backend_account.h"
#include "bench_rounds.h"
#include "core/app_context.h"
#include "core/backend/realtime_client.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/state/product_notifier.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <cstdio>
#include <functional>
#include <memory>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRounds = 15;
constexpr int kLimitMs = 20000;

// Runs the event loop until done, in turns of a millisecond; false after the limit.
bool spinUntil(const std::function<bool()>& done, int limitMs = kLimitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void signIn(test::BackendHarness& harness, const QString& email)
{
    QCoro::waitFor(BackendClient::instance().initialize(BuildSettings{harness.baseUrl(), test::BackendHarness::publishableKey()}));
    QCoro::waitFor(OfflineDatabase::instance().database());
    QCoro::waitFor(ConnectivityService::instance().initialize());
    auto& auth = BackendClient::instance().auth();
    QCoro::waitFor(auth.signInWithOtp(email, true));
    QCoro::waitFor(auth.verifyOtp(email, harness.lastCodeFor(email)));
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    test::BackendHarness* harness = openHarness("counter_to_counter_bench");
    if (!harness)
        return 1;
    QTemporaryDir home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
    const QString email = "bench." + QUuid::createUuid().toString(QUuid::Id128).left(8) + "@shop.pk";
    const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        AppContext a(home.path() + "/counter-a");
        a.makeCurrent();
        signIn(*harness, email);
        addBusiness(business, BackendClient::instance().auth().session()->user.id);
        QCoro::waitFor(BusinessService::instance().setActiveBusinessId(business));
        QCoro::waitFor(DeviceSessionService::instance().getDeviceFingerprint());
        SyncEngine::instance().initialize();
        ProductModel soap = ProductNotifier::draft();
        soap.name = QStringLiteral("Lux Soap");
        soap.sellingPrice = Money::fromRupees(120);
        soap.stockQuantity = 1000;
        QCoro::waitFor(productsProvider().addProduct(soap));
        const QString soapId = productsProvider().state().list().value(0).id;
        QCoro::waitFor(SyncEngine::instance().pushPendingChanges());

        // Counter B: a PC of its own (its own device fingerprint), following the business live.
        test::fakeSecureStorage().values.remove(DeviceSessionService::kFingerprintKey);
        AppContext b(home.path() + "/counter-b");
        b.makeCurrent();
        signIn(*harness, email);
        QCoro::waitFor(BusinessService::instance().setActiveBusinessId(business));
        SyncEngine::instance().initialize();
        QCoro::waitFor(SyncEngine::instance().syncAll(true));
        InvoiceNotifier& bookOnB = invoicesProvider();
        QCoro::waitFor(bookOnB.loadInvoices());
        // The bill book's screens read again when B's store tells them of the bill (or of bills).
        QString toldOf;
        bool toldAny = false;
        QObject::connect(&bookOnB, &InvoiceNotifier::billChanged, &bookOnB, [&](const QString& id) {
            toldAny = true;
            toldOf = id;
        });
        if (!spinUntil([] { return !SyncEngine::instance().watchedBusiness().isEmpty() && BackendClient::instance().realtime().isConnected(); })) {
            std::fprintf(stderr, "counter_to_counter_bench: counter B never followed the business live\n");
            return 1;
        }
        // The channel's join answer comes after the socket opens.
        spinUntil([] { return false; }, 500);

        QElapsedTimer sinceSale;
        SqliteConnection& fileOfB = b.service<OfflineDatabase>().connection();
        Rounds rounds;
        for (int round = 0; round < kRounds; ++round) {
            a.makeCurrent();
            NewSale sale;
            SaleLine line;
            line.productId = soapId;
            line.productName = soap.name;
            line.quantity = 1;
            line.unitPrice = soap.sellingPrice;
            sale.items = {line};
            sale.subtotal = sale.totalAmount = sale.paidAmount = line.lineTotal();
            sinceSale.start();
            if (!QCoro::waitFor(invoicesProvider().createInvoice(sale)) || !invoicesProvider().lastSaved()) {
                std::fprintf(stderr, "counter_to_counter_bench: the sale was not stored\n");
                return 1;
            }
            const QString billId = invoicesProvider().lastSaved()->id;
            toldAny = false;
            qint64 pushedAt = -1, storedAt = -1;
            const bool shown = spinUntil([&] {
                if (pushedAt < 0 && a.service<SyncEngine>().unsyncedCount() == 0)
                    pushedAt = sinceSale.elapsed();
                if (storedAt < 0 && fileOfB.scalar("SELECT count(*) FROM invoices WHERE id = ?", {billId}).toInt() == 1)
                    storedAt = sinceSale.elapsed();
                return storedAt >= 0 && toldAny && (toldOf.isEmpty() || toldOf == billId);
            });
            if (!shown) {
                std::fprintf(stderr, "counter_to_counter_bench: the sale never reached counter B's bill book\n");
                return 1;
            }
            rounds.record("shown", double(sinceSale.elapsed()));
            if (pushedAt >= 0)
                rounds.record("pushed", double(pushedAt));
            if (storedAt >= 0)
                rounds.record("stored", double(storedAt));
            // The next sale starts on a quiet line.
            spinUntil([] { return false; }, 300);
        }
        std::printf("A sale on counter A until counter B's bill book lists it (loopback):\n");
        printGoalFigure("A's push idle, from the save", rounds.spread("pushed"), "(a part of the whole)");
        printGoalFigure("B's file holds the bill, from the save", rounds.spread("stored"), "(a part of the whole)");
        printGoalFigure("B's bill book lists it, from the save", rounds.spread("shown"), "< 1000 ms");
        a.makeCurrent();
    }
    return 0;
}
