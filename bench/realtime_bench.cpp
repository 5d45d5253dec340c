// What realtime subscribers cost an insert: the time a REST insert of one customer takes to
// answer with no subscriber, then with 1,000 sockets subscribed to the customers table (all of
// the inserting shop, so each row goes to every one of them) while earlier rows still fan out,
// and how long one row takes to reach the last socket. Prints medians over rounds; never fails
// on a number, and prints none for work that failed (it stops with the reason instead).
#include "core/utils/local_time_zone.h"
#include "bench_http_shop.h"
#include "bench_rounds.h"
#include "support/backend_harness.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtWebSockets/QWebSocket>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace tv::test;
using namespace tv::bench;

namespace {

constexpr int kSubscribers = 1000;
constexpr int kRounds = 15;

void spin(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// Every socket needs a descriptor here and one in the server, which inherits this limit.
void raiseOpenFileLimit()
{
    rlimit l{};
    if (getrlimit(RLIMIT_NOFILE, &l) == 0 && l.rlim_cur < l.rlim_max) {
        l.rlim_cur = l.rlim_max;
        setrlimit(RLIMIT_NOFILE, &l);
    }
}

// A subscriber that only counts the row changes it receives.
struct Subscriber {
    QWebSocket socket;
    int changes = 0;
    bool joined = false;
};

// The time a REST insert of one customer takes to be answered, or nothing when it was refused.
std::optional<double> insertMs(const QString& base, const HttpShop& shop, int i)
{
    const QByteArray row = QJsonDocument(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                                     {"business_id", shop.business},
                                                     {"name", QStringLiteral("Customer %1").arg(i)},
                                                     {"phone_number", "03001234567"}})
                               .toJson(QJsonDocument::Compact);
    int status = 0;
    const double ms = millisecondsOf([&] { status = httpCall("POST", base + "/rest/v1/customers", row, shop.headers).status; });
    if (status != 201) {
        std::printf("FAILED: an insert was answered %d; no figures\n", status);
        return std::nullopt;
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    raiseOpenFileLimit();
    QCoreApplication app(argc, argv);
    QString why;
    BackendHarness* h = BackendHarness::instance(&why);
    if (!h) {
        std::fprintf(stderr, "realtime_bench: %s\n", qPrintable(why));
        return 1;
    }
    // Every subscriber connects from this one address: the bench's server allows them all.
    if (!h->restartServer({QStringLiteral("--max-client-connections"), QString::number(kSubscribers + 64)}, &why)) {
        std::printf("FAILED: the server did not restart: %s; no figures\n", qPrintable(why));
        return 1;
    }
    const QString base = h->baseUrl();
    const std::optional<HttpShop> opened = openHttpShop(*h, QStringLiteral("Bench"), &why);
    if (!opened) {
        std::printf("FAILED: %s; no figures\n", qPrintable(why));
        return 1;
    }
    const HttpShop& shop = *opened;

    Rounds rounds;
    for (int i = 0; i < kRounds; ++i) {
        const std::optional<double> ms = insertMs(base, shop, i);
        if (!ms)
            return 1;
        rounds.record("alone", *ms);
    }

    QString ws = base;
    ws.replace("http://", "ws://");
    const QUrl url(ws + "/realtime/v1/websocket?apikey=" + BackendHarness::publishableKey() + "&vsn=1.0.0");
    const QString join = QString::fromUtf8(QJsonDocument(QJsonObject{
        {"topic", "realtime:device_sessions_changes"},
        {"event", "phx_join"},
        {"payload", QJsonObject{{"config", QJsonObject{{"postgres_changes", QJsonArray{QJsonObject{
                                                        {"event", "*"}, {"table", "customers"}, {"filter", "business_id=eq." + shop.business}}}}}},
                                {"access_token", QString::fromUtf8(shop.token)}}},
        {"ref", "1"}}).toJson(QJsonDocument::Compact));
    std::vector<std::unique_ptr<Subscriber>> subscribers;
    for (int i = 0; i < kSubscribers; ++i) {
        auto s = std::make_unique<Subscriber>();
        Subscriber* p = s.get();
        QObject::connect(&p->socket, &QWebSocket::connected, [p, join] { p->socket.sendTextMessage(join); });
        QObject::connect(&p->socket, &QWebSocket::textMessageReceived, [p](const QString& t) {
            if (t.contains(QLatin1String("\"postgres_changes\",\"payload\"")))
                ++p->changes;
            else if (t.contains(QLatin1String("phx_reply")) && t.contains(QLatin1String("\"ok\"")))
                p->joined = true;
        });
        p->socket.open(url);
        subscribers.push_back(std::move(s));
    }
    const auto joinedCount = [&] {
        int n = 0;
        for (const auto& s : subscribers)
            n += s->joined;
        return n;
    };
    spin([&] { return joinedCount() == kSubscribers; }, 60000);
    if (joinedCount() != kSubscribers) {
        std::printf("FAILED: %d of %d subscribers joined; no figures\n", joinedCount(), kSubscribers);
        return 1;
    }

    const auto received = [&] {
        int n = 0;
        for (const auto& s : subscribers)
            n += s->changes;
        return n;
    };
    // Inserts one after another, as a busy counter makes them: each answers while the rows
    // before it still fan out.
    for (int i = 0; i < kRounds; ++i) {
        const std::optional<double> ms = insertMs(base, shop, kRounds + i);
        if (!ms)
            return 1;
        rounds.record("subscribed", *ms);
    }
    spin([&] { return received() >= kRounds * kSubscribers; }, 60000);
    // Then one at a time, until the last socket has the row.
    for (int i = 0; i < kRounds; ++i) {
        const int before = received();
        QElapsedTimer t;
        t.start();
        if (!insertMs(base, shop, 2 * kRounds + i))
            return 1;
        spin([&] { return received() - before >= kSubscribers; }, 30000);
        rounds.record("fan-out", double(t.elapsed()));
        if (received() - before < kSubscribers) {
            std::printf("FAILED: a row reached %d of %d subscribers; no figures\n", received() - before, kSubscribers);
            return 1;
        }
    }

    const Spread alone = rounds.spread("alone");
    const Spread subscribed = rounds.spread("subscribed");
    std::printf("insert, no subscriber: %s\n", describe(alone).c_str());
    std::printf("insert, %d subscribers of the table: %s\n", kSubscribers, describe(subscribed).c_str());
    std::printf("added by the subscribers (median): %.1f ms\n", subscribed.median - alone.median);
    std::printf("row reaches all %d subscribers: %s\n", kSubscribers, describe(rounds.spread("fan-out")).c_str());
    subscribers.clear();
    h->stop();
    return 0;
}
