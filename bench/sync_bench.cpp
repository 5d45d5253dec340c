// The sync engine through talvoro-backend against the same work done directly: pushing 10,000
// queued changes (vs one libpq statement into PostgreSQL) and pull-merging 50,000 rows (vs a raw
// sqlite3 one-transaction upsert of the same rows). Prints the ratios.
#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/platform/plugin_registry.h"
#include "support/backend_harness.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <libpq-fe.h>

#include <cstdio>

using namespace tv;

namespace {
double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

QVariantMap customer(const QString& business, int i)
{
    return {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", business}, {"name", QStringLiteral("Customer %1").arg(i)},
            {"phone_number", "03001234567"}, {"address", "Shop 12, Anarkali Bazaar, Lahore"}, {"cached_balance", i * 1.5}};
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString why;
    test::BackendHarness* h = test::BackendHarness::instance(&why);
    if (!h) {
        std::fprintf(stderr, "sync_bench: %s\n", qPrintable(why));
        return 1;
    }
    test::installFakePlugins();
    QTemporaryDir home;
    AppContext context(home.path());
    QCoro::waitFor(BackendClient::instance().initialize(BuildSettings{h->baseUrl(), test::BackendHarness::publishableKey()}));
    QCoro::waitFor(ConnectivityService::instance().initialize());
    const QString email = "bench." + QUuid::createUuid().toString(QUuid::Id128).left(8) + "@shop.pk";
    auto& auth = BackendClient::instance().auth();
    QCoro::waitFor(auth.signInWithOtp(email, true));
    QCoro::waitFor(auth.verifyOtp(email, h->lastCodeFor(email)));
    const QString uid = auth.session()->user.id;
    const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QCoro::waitFor(BackendClient::instance().from("businesses").insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", "Bench"}}, false).execute());

    // Queue 10,000 changes offline, then one push.
    test::fakeConnectivity().set(false);
    QCoreApplication::processEvents();
    for (int i = 0; i < 10000; ++i) {
        const QVariantMap row = customer(business, i);
        QCoro::waitFor(OfflineRepository::instance().insertLocal("customers", row.value("id").toString(), row));
    }
    test::fakeConnectivity().set(true);
    while (!ConnectivityService::instance().isOnline())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QElapsedTimer t;
    t.start();
    QCoro::waitFor(SyncEngine::instance().pushPendingChanges());
    const double push = ms(t);

    QJsonArray direct;
    for (int i = 0; i < 10000; ++i)
        direct.append(QJsonObject::fromVariantMap(customer(business, i)));
    const QByteArray json = QJsonDocument(direct).toJson(QJsonDocument::Compact);
    PGconn* pg = PQconnectdb(h->conninfo().toUtf8().constData());
    const char* values[] = {json.constData()};
    t.restart();
    PGresult* r = PQexecParams(pg,
                               "INSERT INTO public.customers (id, business_id, name, phone_number, address, cached_balance) SELECT id, "
                               "business_id, name, phone_number, address, cached_balance FROM json_populate_recordset(null::public.customers, $1::json) "
                               "ON CONFLICT (id) DO UPDATE SET name = EXCLUDED.name",
                               1, nullptr, values, nullptr, nullptr, 0);
    const double directPush = ms(t);
    PQclear(r);
    // 30,000 more rows so the pull brings 50,000.
    for (int k = 0; k < 3; ++k) {
        QJsonArray more;
        for (int i = 0; i < 10000; ++i)
            more.append(QJsonObject::fromVariantMap(customer(business, i)));
        const QByteArray m = QJsonDocument(more).toJson(QJsonDocument::Compact);
        const char* v[] = {m.constData()};
        PQclear(PQexecParams(pg, "INSERT INTO public.customers (id, business_id, name, phone_number, address, cached_balance) SELECT id, business_id, "
                                 "name, phone_number, address, cached_balance FROM json_populate_recordset(null::public.customers, $1::json)",
                             1, nullptr, v, nullptr, nullptr, 0));
    }
    PQfinish(pg);

    t.restart();
    QCoro::waitFor(SyncEngine::instance().pullRemoteChanges(business, true));
    const double pull = ms(t);
    const int pulled = OfflineDatabase::instance().connection().scalar("SELECT COUNT(*) FROM customers").toInt();

    // The same 50,000 rows upserted raw into a file with the same layout and pragmas.
    const auto rows = OfflineDatabase::instance().connection().query("SELECT * FROM customers");
    auto raw = OfflineDatabase::openFile(home.path() + "/raw.db");
    t.restart();
    {
        SqliteTransaction tx(*raw);
        for (const QVariantMap& row : rows)
            raw->run("INSERT OR REPLACE INTO customers (id, business_id, name, phone_number, address, cached_balance, _sync_status) VALUES (?,?,?,?,?,?,?)",
                     {row.value("id"), row.value("business_id"), row.value("name"), row.value("phone_number"), row.value("address"),
                      row.value("cached_balance"), QStringLiteral("synced")});
        tx.commit();
    }
    const double rawMerge = ms(t);

    std::printf("push of 10000 queued changes: %.0f ms vs one direct statement %.0f ms: %.0f%% of direct (goal >= 30%%)\n", push, directPush,
                100.0 * directPush / push);
    std::printf("pull-merge of %d rows: %.0f ms vs raw local upsert %.0f ms: %.0f%% of raw (goal >= 50%%)\n", pulled, pull, rawMerge,
                100.0 * rawMerge / pull);
    PluginRegistry::instance().clear();
    h->stop();
    return 0;
}
