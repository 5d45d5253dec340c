#pragma once
// The start of a benchmark that talks to the backend harness as a counter does: the client
// pointed at the harness, the local file open, connectivity watched, and a fresh account signed
// in by e-mail code. Header-only; the benchmark links the application and the harness.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/config/build_settings.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "startup/synced_tables.h"
#include "support/backend_harness.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>

#include <cstdio>

namespace tv::bench {

// The harness, with the plugins and table descriptions a counter has; none, with the reason
// printed, when it cannot start.
inline test::BackendHarness* openHarness(const char* bench)
{
    QString why;
    test::BackendHarness* h = test::BackendHarness::instance(&why);
    if (!h) {
        std::fprintf(stderr, "%s: %s\n", bench, qPrintable(why));
        return nullptr;
    }
    test::installFakePlugins();
    registerSyncedTables();
    return h;
}

// Signs a new account in and answers its user id; the current context must be the bench's.
inline QString signInFreshAccount(test::BackendHarness& harness)
{
    QCoro::waitFor(BackendClient::instance().initialize(BuildSettings{harness.baseUrl(), test::BackendHarness::publishableKey()}));
    QCoro::waitFor(OfflineDatabase::instance().database());
    QCoro::waitFor(ConnectivityService::instance().initialize());
    const QString email = "bench." + QUuid::createUuid().toString(QUuid::Id128).left(8) + "@shop.pk";
    auto& auth = BackendClient::instance().auth();
    QCoro::waitFor(auth.signInWithOtp(email, true));
    QCoro::waitFor(auth.verifyOtp(email, harness.lastCodeFor(email)));
    return auth.session()->user.id;
}

// A business of the account on the backend.
inline void addBusiness(const QString& id, const QString& ownerId)
{
    QCoro::waitFor(
        BackendClient::instance().from("businesses").insert(QJsonObject{{"id", id}, {"owner_id", ownerId}, {"name", "Bench"}}, false).execute());
}

} // namespace tv::bench
