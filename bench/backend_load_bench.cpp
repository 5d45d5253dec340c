// Mixed REST load on talvoro-backend (reads, inserts, upserts of 5 rows, patches, deletes), each
// client a counter of its own shop on a kept-alive connection from an address of its own: 50
// clients against one client in the same run (throughput ratio, the 50's p99 against the one's
// p50), and the 50 clients again with a heavy embed query running alongside. The phases take
// turns in every round; each figure is the median of the rounds, the two ratios also their
// least. The server's Server-Timing header splits each request's time into its wait for a worker
// and a database connection and the answer's work, and PostgreSQL's own view of its busy
// statements (sampled from pg_stat_activity) says what that work waits for; each kind of request
// shows its own times. A closed loop bounds the tail: 50 clients each waiting for their answer wait
// 50 / (their requests per second) on average, so the p99 can come no closer to one client's p50
// than the 50's mean; the bench prints that floor (their mean against one client's p50) beside the
// figure. Real counters are machines of their own: with TALVORO_BENCH_CLIENT_CORES (a processor
// list such as "7-10") the clients' threads run on those processors and the server and PostgreSQL
// keep the ones the bench was started on, so the clients' work is not counted as the server's
// slowness. PostgreSQL writes every commit to disk before it answers, as a shop's server does (the
// tests' harness leaves that off for speed), and the bench prints the settings it ran with.
// Prints; never fails on a number.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "bench_http_shop.h"
#include "server_config.h"
#include "support/backend_harness.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>
#include <QtCore/QUuid>
#include <QtNetwork/QTcpSocket>

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <map>
#include <numeric>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tv;
using namespace tv::test;

namespace {

constexpr int kClients = 50;
constexpr int kRounds = 5;
constexpr int kPhaseMs = 3000;
constexpr int kSeedRows = 200;
constexpr int kHeavyRows = 6000;
constexpr int kKinds = 5;
const char* const kKindNames[kKinds] = {"read 50", "insert", "upsert 5", "patch", "delete"};

using Shop = bench::HttpShop;

// The processors of a list such as "7-10,12"; empty when the text is not one.
std::vector<int> processorsOf(const QString& list)
{
    std::vector<int> out;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        bool okFirst = false, okLast = ends.size() == 1;
        const int first = ends[0].toInt(&okFirst);
        const int last = ends.size() == 2 ? ends[1].toInt(&okLast) : first;
        if (!okFirst || !okLast || ends.size() > 2 || first < 0 || last < first || last >= CPU_SETSIZE)
            return {};
        for (int c = first; c <= last; ++c)
            out.push_back(c);
    }
    return out;
}

QString listOf(const std::vector<int>& processors)
{
    QStringList out;
    for (const int c : processors)
        out << QString::number(c);
    return out.join(QLatin1Char(','));
}

// The processors this thread may run on.
std::vector<int> ownProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> out;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set))
                out.push_back(c);
    return out;
}

// Where the clients' threads run: the processors given, or (none given) beside the server.
std::vector<int> g_clientProcessors;

void runOnClientProcessors()
{
    if (g_clientProcessors.empty())
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int c : g_clientProcessors)
        CPU_SET(c, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// What the server says of a request's time (its Server-Timing header): the wait for a worker and
// a database connection, and the work of the answer (PostgreSQL's statements within it).
struct ServerTiming {
    double queueMs = -1;
    double workMs = -1;
};

ServerTiming timingOf(const QByteArray& lowerHead)
{
    ServerTiming t;
    const qsizetype at = lowerHead.indexOf("server-timing:");
    if (at < 0)
        return t;
    const QByteArray value = lowerHead.mid(at + 14, lowerHead.indexOf("\r\n", at) - at - 14);
    for (const QByteArray& part : value.split(',')) {
        const QList<QByteArray> bits = part.trimmed().split(';');
        if (bits.size() != 2 || !bits[1].startsWith("dur="))
            continue;
        if (bits[0] == "queue")
            t.queueMs = bits[1].mid(4).toDouble();
        else if (bits[0] == "work")
            t.workMs = bits[1].mid(4).toDouble();
    }
    return t;
}

// One request and its whole answer on a kept-alive blocking socket; the status, 0 when the
// connection failed.
int exchange(QTcpSocket& s, const QByteArray& request, ServerTiming* timing = nullptr)
{
    s.write(request);
    while (s.bytesToWrite() > 0)
        if (!s.waitForBytesWritten(30000))
            return 0;
    QByteArray in;
    qsizetype headEnd = -1;
    while ((headEnd = in.indexOf("\r\n\r\n")) < 0) {
        if (!s.waitForReadyRead(60000))
            return 0;
        in += s.readAll();
    }
    const QByteArray head = in.left(headEnd + 2).toLower();
    const int status = in.mid(9, 3).toInt();
    if (timing)
        *timing = timingOf(head);
    const qsizetype lengthAt = head.indexOf("content-length:");
    if (lengthAt >= 0) {
        const qint64 length = head.mid(lengthAt + 15, head.indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toLongLong();
        while (in.size() < headEnd + 4 + length)
            if (!s.waitForReadyRead(60000))
                return 0;
            else
                in += s.readAll();
    } else if (head.contains("transfer-encoding: chunked")) {
        while (!in.endsWith("\r\n0\r\n\r\n"))
            if (!s.waitForReadyRead(60000))
                return 0;
            else
                in += s.readAll();
    }
    return status;
}

QByteArray request(const QByteArray& method, const QString& pathAndQuery, const Shop& shop, const QByteArray& body = {},
                   const QByteArray& prefer = {})
{
    QByteArray r = method + ' ' + QUrl(pathAndQuery).toEncoded() + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " +
        BackendHarness::publishableKey().toUtf8() + "\r\nAuthorization: Bearer " + shop.token + "\r\n";
    if (!prefer.isEmpty())
        r += "Prefer: " + prefer + "\r\n";
    if (!body.isEmpty())
        r += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    return r + "\r\n" + body;
}

QByteArray customer(const QString& id, const QString& business, int n)
{
    return QJsonDocument(QJsonObject{{"id", id}, {"business_id", business}, {"name", QStringLiteral("Customer %1").arg(n)},
                                     {"phone_number", "0300" + QString::number(1000000 + n)}, {"cached_balance", n * 1.5}})
        .toJson(QJsonDocument::Compact);
}

// One counter's mix, cycling through the five kinds of request.
class Counter {
public:
    Counter(const Shop& shop, int index) : m_shop(shop), m_index(index)
    {
        for (int i = 0; i < 5; ++i)
            m_upserted.append(newId());
    }

    // The kind of the request next() gave last (an index of kKindNames).
    int lastKind() const { return m_kind; }

    QByteArray next()
    {
        const int kind = m_kind = (m_index + m_step++) % kKinds;
        const QString& b = m_shop.business;
        switch (kind) {
        case 0:
            return request("GET", "/rest/v1/customers?business_id=eq." + b + "&order=name&limit=50", m_shop);
        case 1: {
            m_inserted.append(newId());
            return request("POST", "/rest/v1/customers", m_shop, customer(m_inserted.last(), b, m_step));
        }
        case 2: {
            QJsonArray rows;
            for (const QString& id : m_upserted)
                rows.append(QJsonDocument::fromJson(customer(id, b, m_step)).object());
            return request("POST", "/rest/v1/customers?on_conflict=id", m_shop, QJsonDocument(rows).toJson(QJsonDocument::Compact),
                           "resolution=merge-duplicates,return=minimal");
        }
        case 3:
            return request("PATCH", "/rest/v1/customers?id=eq." + m_upserted[m_step % 5], m_shop,
                           QJsonDocument(QJsonObject{{"cached_balance", m_step * 2.0}}).toJson(QJsonDocument::Compact));
        default:
            if (m_inserted.isEmpty())
                return request("GET", "/rest/v1/customers?business_id=eq." + b + "&limit=1", m_shop);
            return request("DELETE", "/rest/v1/customers?id=eq." + m_inserted.takeFirst(), m_shop);
        }
    }

private:
    Shop m_shop;
    int m_index;
    int m_step = 0;
    int m_kind = 0;
    QStringList m_inserted;
    QStringList m_upserted;
};

// What PostgreSQL's busy statements are doing, sampled every few milliseconds on a connection of
// its own while a phase runs: counts by wait ("Lock:object" is the lock every transaction that
// sends change notices takes as it commits; "CPU" is no wait).
class WaitSampler {
public:
    explicit WaitSampler(const QString& conninfo) : m_conninfo(conninfo.toUtf8()) {}
    void start()
    {
        m_thread = std::thread([this] {
            runOnClientProcessors();
            PGconn* db = PQconnectdb(m_conninfo.constData());
            if (PQstatus(db) != CONNECTION_OK) {
                PQfinish(db);
                return;
            }
            const char* sql = "SELECT coalesce(wait_event_type || ':' || wait_event, 'CPU') FROM pg_stat_activity "
                              "WHERE backend_type = 'client backend' AND state = 'active' AND pid <> pg_backend_pid()";
            while (!m_stop) {
                PGresult* r = PQexec(db, sql);
                if (PQresultStatus(r) == PGRES_TUPLES_OK)
                    for (int i = 0; i < PQntuples(r); ++i)
                        ++m_counts[PQgetvalue(r, i, 0)];
                PQclear(r);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            PQfinish(db);
        });
    }
    // The counts, once the sampling stopped.
    std::map<std::string, int> stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_counts;
    }

private:
    QByteArray m_conninfo;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::map<std::string, int> m_counts;
};

// Processor seconds a process has used (user and system), from /proc; 0 when it is gone.
double cpuSecondsOf(const QString& pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = f.readAll();
    // The fields after the command's name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// The server's own database connections (its pool, its realtime listener): their process ids.
QStringList serverBackends(const QString& conninfo)
{
    QStringList out;
    PGconn* db = PQconnectdb(conninfo.toUtf8().constData());
    PGresult* r = PQexec(db, "SELECT pid FROM pg_stat_activity WHERE application_name = 'talvoro-backend'");
    if (PQresultStatus(r) == PGRES_TUPLES_OK)
        for (int i = 0; i < PQntuples(r); ++i)
            out << QString::fromLatin1(PQgetvalue(r, i, 0));
    PQclear(r);
    PQfinish(db);
    return out;
}

// The talvoro-backend processes this bench started (children of this process).
QStringList serverProcesses()
{
    QStringList out;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QString& child : QString::fromLatin1(f.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(child));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "talvoro-backend")
                out << child;
        }
    }
    return out;
}

// What the server side has used of the processors so far: the talvoro-backend this bench started
// and its database connections.
double serverCpuSeconds(const QStringList& backends)
{
    double sum = 0;
    for (const QString& pid : backends)
        sum += cpuSecondsOf(pid);
    for (const QString& server : serverProcesses())
        sum += cpuSecondsOf(server);
    return sum;
}

// What the server's event-loop thread (its main thread, which reads every request and writes every
// answer) has used so far: one thread for all clients, so its busy share is where a queue forms.
double serverLoopSeconds()
{
    double sum = 0;
    for (const QString& server : serverProcesses())
        sum += cpuSecondsOf(server + QStringLiteral("/task/") + server);
    return sum;
}

// One kind of request's times in a phase: the whole exchange, and the server's two parts of it.
struct KindTimes {
    double p50 = 0;
    double p99 = 0;
    double queueP99 = 0;
    double workP50 = 0;
    double workP99 = 0;
    double share = 0; // of the phase's requests
};

struct Phase {
    double perSecond = 0;
    double mean = 0;
    double p50 = 0;
    double p99 = 0;
    // The server's share: waiting for a worker and a connection, and the answer's work.
    double queueP50 = 0;
    double queueP99 = 0;
    double workP50 = 0;
    double workP99 = 0;
    int failures = 0;
    double heavyMs = 0; // the embed query's median time, when one ran alongside
    int heavyFailures = 0;
    // Of PostgreSQL's busy statements: the share waiting for the change-notice lock as they
    // commit, the share on a processor, and the largest other wait with its share.
    double serverCpuUs = 0; // the server side's processor time per request
    double loopUs = 0;      // the server's event-loop thread's, per request
    double loopBusy = 0;    // that thread's share of the phase
    double noticeLockShare = 0;
    double cpuShare = 0;
    std::string otherWait;
    double otherShare = 0;
    KindTimes kinds[kKinds];
};

double percentile(std::vector<double>& v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

// The clients' requests for kPhaseMs; with heavy, one more connection repeats the embed query.
Phase runPhase(const BackendHarness& h, const std::vector<Shop>& shops, int clients, const Shop* heavy)
{
    const quint16 port = quint16(QUrl(h.baseUrl()).port());
    const QStringList backends = serverBackends(h.conninfo());
    WaitSampler waits(h.conninfo());
    waits.start();
    const double cpuBefore = serverCpuSeconds(backends);
    const double loopBefore = serverLoopSeconds();
    std::vector<std::vector<double>> latencies(clients);
    std::vector<std::vector<double>> queued(clients);
    std::vector<std::vector<double>> worked(clients);
    // Per client and kind: the exchange's time, its queue and its work.
    std::vector<std::array<std::array<std::vector<double>, 3>, kKinds>> byKind(clients);
    std::atomic<int> failures{0};
    std::atomic<bool> stop{false};
    std::vector<double> heavyTimes;
    int heavyFailures = 0;
    std::vector<std::thread> threads;
    QElapsedTimer wall;
    wall.start();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            runOnClientProcessors();
            QTcpSocket s;
            // Each counter from an address of its own, as counters on a shop's network are.
            s.bind(QHostAddress(QStringLiteral("127.0.1.%1").arg(c + 1)));
            s.connectToHost(QHostAddress::LocalHost, port);
            if (!s.waitForConnected(10000)) {
                ++failures;
                return;
            }
            Counter counter(shops[c], c);
            QElapsedTimer t;
            while (wall.elapsed() < kPhaseMs) {
                const QByteArray r = counter.next();
                t.start();
                ServerTiming timing;
                const int status = exchange(s, r, &timing);
                latencies[c].push_back(double(t.nsecsElapsed()) / 1e6);
                auto& mine = byKind[c][counter.lastKind()];
                mine[0].push_back(latencies[c].back());
                if (timing.queueMs >= 0) {
                    queued[c].push_back(timing.queueMs);
                    mine[1].push_back(timing.queueMs);
                }
                if (timing.workMs >= 0) {
                    worked[c].push_back(timing.workMs);
                    mine[2].push_back(timing.workMs);
                }
                if (status < 200 || status >= 300)
                    ++failures;
                if (status == 0)
                    return;
            }
        });
    }
    std::thread heavyThread;
    if (heavy) {
        heavyThread = std::thread([&] {
            runOnClientProcessors();
            QTcpSocket s;
            s.bind(QHostAddress(QStringLiteral("127.0.2.1")));
            s.connectToHost(QHostAddress::LocalHost, port);
            if (!s.waitForConnected(10000))
                return;
            // Each customer with its transactions, found without an index on customer_id.
            const QByteArray r = request("GET", "/rest/v1/customers?business_id=eq." + heavy->business + "&select=*,transactions(*)", *heavy);
            QElapsedTimer t;
            while (!stop) {
                t.start();
                const int status = exchange(s, r);
                if (status == 0)
                    return;
                heavyTimes.push_back(double(t.nsecsElapsed()) / 1e6);
                if (status != 200)
                    ++heavyFailures;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    const double seconds = double(wall.elapsed()) / 1000;
    const double cpuUsed = serverCpuSeconds(backends) - cpuBefore;
    const double loopUsed = serverLoopSeconds() - loopBefore;
    const std::map<std::string, int> waited = waits.stop();
    stop = true;
    if (heavyThread.joinable())
        heavyThread.join();
    const auto joined = [](const std::vector<std::vector<double>>& each) {
        std::vector<double> out;
        for (const auto& l : each)
            out.insert(out.end(), l.begin(), l.end());
        return out;
    };
    std::vector<double> all = joined(latencies);
    std::vector<double> queue = joined(queued);
    std::vector<double> work = joined(worked);
    Phase p;
    p.queueP50 = percentile(queue, 0.50);
    p.queueP99 = percentile(queue, 0.99);
    p.workP50 = percentile(work, 0.50);
    p.workP99 = percentile(work, 0.99);
    p.perSecond = double(all.size()) / seconds;
    p.serverCpuUs = all.empty() ? 0 : cpuUsed * 1e6 / double(all.size());
    p.loopUs = all.empty() ? 0 : loopUsed * 1e6 / double(all.size());
    p.loopBusy = seconds > 0 ? loopUsed / seconds : 0;
    p.p50 = percentile(all, 0.50);
    p.p99 = percentile(all, 0.99);
    p.mean = all.empty() ? 0 : std::accumulate(all.begin(), all.end(), 0.0) / double(all.size());
    for (int k = 0; k < kKinds; ++k) {
        std::array<std::vector<double>, 3> each;
        for (const auto& client : byKind)
            for (int part = 0; part < 3; ++part)
                each[part].insert(each[part].end(), client[k][part].begin(), client[k][part].end());
        KindTimes& kt = p.kinds[k];
        kt.share = all.empty() ? 0 : double(each[0].size()) / double(all.size());
        kt.p50 = percentile(each[0], 0.50);
        kt.p99 = percentile(each[0], 0.99);
        kt.queueP99 = percentile(each[1], 0.99);
        kt.workP50 = percentile(each[2], 0.50);
        kt.workP99 = percentile(each[2], 0.99);
    }
    p.failures = failures;
    p.heavyMs = percentile(heavyTimes, 0.5);
    p.heavyFailures = heavyFailures;
    int samples = 0;
    for (const auto& [wait, n] : waited)
        samples += n;
    for (const auto& [wait, n] : waited) {
        const double share = samples ? double(n) / samples : 0;
        if (wait == "Lock:object")
            p.noticeLockShare = share;
        else if (wait == "CPU")
            p.cpuShare = share;
        else if (share > p.otherShare) {
            p.otherWait = wait;
            p.otherShare = share;
        }
    }
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    // Read before the harness starts: the server and PostgreSQL keep the processors the bench was
    // started on.
    const std::vector<int> serverProcessors = ownProcessors();
    if (const QString given = qEnvironmentVariable("TALVORO_BENCH_CLIENT_CORES"); !given.isEmpty()) {
        g_clientProcessors = processorsOf(given);
        if (g_clientProcessors.empty()) {
            std::fprintf(stderr, "backend_load_bench: TALVORO_BENCH_CLIENT_CORES takes a processor list such as 7-10, not %s\n", qPrintable(given));
            return 1;
        }
    }
    QString why;
    // A shop's PostgreSQL writes each commit to disk before it answers: so does this one.
    BackendHarness::flushCommits();
    BackendHarness* h = BackendHarness::instance(&why);
    if (!h) {
        std::fprintf(stderr, "backend_load_bench: %s\n", qPrintable(why));
        return 1;
    }
    std::vector<Shop> shops;
    for (int i = 0; i < kClients; ++i) {
        const auto shop = bench::openHttpShop(*h, QStringLiteral("Shop %1").arg(i), &why);
        if (!shop) {
            std::printf("FAILED: shop %d: %s; no figures\n", i, qPrintable(why));
            return 1;
        }
        shops.push_back(*shop);
        h->sql(QStringLiteral("INSERT INTO customers (id, business_id, name, phone_number) SELECT '%1-' || g, '%1', 'Seed ' || g, '0300' "
                              "FROM generate_series(1, %2) g")
                   .arg(shop->business)
                   .arg(kSeedRows));
    }
    const auto heavy = bench::openHttpShop(*h, QStringLiteral("Heavy shop"), &why);
    if (!heavy) {
        std::printf("FAILED: the heavy shop: %s; no figures\n", qPrintable(why));
        return 1;
    }
    h->sql(QStringLiteral("INSERT INTO customers (id, business_id, name, phone_number, address) SELECT '%1-c' || g, '%1', 'Customer ' || g, "
                          "'0300', repeat('Anarkali Bazaar, Lahore ', 4) FROM generate_series(1, %2) g; "
                          "INSERT INTO transactions (id, business_id, customer_id, amount, type, transaction_date) SELECT '%1-t' || g, '%1', "
                          "'%1-c' || g, g, 'credit', '2025-01-01' FROM generate_series(1, %2) g")
               .arg(heavy->business)
               .arg(kHeavyRows));

    // Read from the server as it ran, not from what the harness asked of it.
    const QString pgSettings =
        h->sql(QStringLiteral("SELECT string_agg(name || '=' || current_setting(name), ', ' ORDER BY name) FROM pg_settings "
                              "WHERE name IN ('fsync', 'synchronous_commit', 'full_page_writes', 'wal_sync_method', 'shared_buffers', "
                              "'max_connections')"));

    bench::Rounds rounds;
    std::string otherWait = "none";
    double otherShare = 0;
    for (int r = 0; r < kRounds; ++r) {
        const Phase one = runPhase(*h, shops, 1, nullptr);
        const Phase many = runPhase(*h, shops, kClients, nullptr);
        const Phase loaded = runPhase(*h, shops, kClients, &*heavy);
        rounds.record("one/s", one.perSecond);
        rounds.record("one p50", one.p50);
        rounds.record("many/s", many.perSecond);
        rounds.record("many p50", many.p50);
        rounds.record("many p99", many.p99);
        rounds.record("one work p50", one.workP50);
        rounds.record("many queue p50", many.queueP50);
        rounds.record("many queue p99", many.queueP99);
        rounds.record("many work p50", many.workP50);
        rounds.record("many work p99", many.workP99);
        rounds.record("one cpu us", one.serverCpuUs);
        rounds.record("many cpu us", many.serverCpuUs);
        rounds.record("many loop us", many.loopUs);
        rounds.record("many loop busy %", 100 * many.loopBusy);
        rounds.record("many notice lock %", 100 * many.noticeLockShare);
        rounds.record("many cpu %", 100 * many.cpuShare);
        rounds.record("many other wait %", 100 * many.otherShare);
        if (many.otherShare > otherShare) {
            otherShare = many.otherShare;
            otherWait = many.otherWait;
        }
        rounds.record("throughput ratio", many.perSecond / one.perSecond);
        rounds.record("closed-loop floor", many.mean / one.p50);
        rounds.record("many mean", many.mean);
        rounds.record("p99 vs mean", many.p99 / many.mean);
        for (int k = 0; k < kKinds; ++k) {
            const std::string name = kKindNames[k];
            const KindTimes& kt = many.kinds[k];
            rounds.record(name + " p50", kt.p50);
            rounds.record(name + " p99", kt.p99);
            rounds.record(name + " queue p99", kt.queueP99);
            rounds.record(name + " work p50", kt.workP50);
            rounds.record(name + " work p99", kt.workP99);
            rounds.record(name + " one work p50", one.kinds[k].workP50);
        }
        rounds.record("p99 vs one p50", many.p99 / one.p50);
        rounds.record("loaded p50", loaded.p50);
        rounds.record("loaded ratio", loaded.p50 / many.p50);
        rounds.record("heavy", loaded.heavyMs);
        rounds.record("heavy failures", loaded.heavyFailures);
        rounds.record("failures", one.failures + many.failures + loaded.failures);
        // Timings of refused requests would say nothing of the server's speed.
        if (const int refused = one.failures + many.failures + loaded.failures + loaded.heavyFailures; refused > 0) {
            std::printf("FAILED: %d requests of round %d failed; no figures\n", refused, r + 1);
            return 1;
        }
    }
    using bench::describe;
    const int cores = int(serverProcessors.size());
    // The harness's server takes the pool size from the environment when it is given there.
    const QString poolGiven = qEnvironmentVariable("TALVORO_BACKEND_DB_POOL");
    std::printf("mixed REST load (read, insert, upsert of 5, patch, delete), %d rounds of %d ms per phase, on %d cores, the server's "
                "%s of %s database connections:\n",
                kRounds, kPhaseMs, cores, poolGiven.isEmpty() ? "default pool" : "pool (TALVORO_BACKEND_DB_POOL)",
                qPrintable(poolGiven.isEmpty() ? QString::number(tvb::defaultDbPool()) : poolGiven));
    const bool shared = g_clientProcessors.empty() ||
        std::any_of(g_clientProcessors.begin(), g_clientProcessors.end(),
                    [&](int c) { return std::find(serverProcessors.begin(), serverProcessors.end(), c) != serverProcessors.end(); });
    if (g_clientProcessors.empty())
        std::printf("  server and PostgreSQL on processors %s; the clients share them (TALVORO_BENCH_CLIENT_CORES gives the clients "
                    "processors of their own)\n",
                    qPrintable(listOf(serverProcessors)));
    else
        std::printf("  server and PostgreSQL on processors %s, the clients on %s%s\n", qPrintable(listOf(serverProcessors)),
                    qPrintable(listOf(g_clientProcessors)), shared ? " (they overlap: the clients' work counts against the server)" : ", processors of their own");
    std::printf("  PostgreSQL ran with %s\n", qPrintable(pgSettings));
    std::printf("  1 client:    %s, p50 %s\n", describe(rounds.spread("one/s"), "req/s").c_str(), describe(rounds.spread("one p50")).c_str());
    std::printf("  %d clients:  %s, p50 %s, p99 %s\n", kClients, describe(rounds.spread("many/s"), "req/s").c_str(),
                describe(rounds.spread("many p50")).c_str(), describe(rounds.spread("many p99")).c_str());
    std::printf("  of which in the server (its Server-Timing): 1 client's work p50 %s\n", describe(rounds.spread("one work p50")).c_str());
    std::printf("    %d clients: waiting for a worker and a connection p50 %s, p99 %s\n", kClients, describe(rounds.spread("many queue p50")).c_str(),
                describe(rounds.spread("many queue p99")).c_str());
    std::printf("    %d clients: the answer's work (PostgreSQL's statements within it) p50 %s, p99 %s\n", kClients,
                describe(rounds.spread("many work p50")).c_str(), describe(rounds.spread("many work p99")).c_str());
    std::printf("  the server's processor time per request (talvoro-backend and its database connections): 1 client %s, %d clients %s\n",
                describe(rounds.spread("one cpu us"), "µs").c_str(), kClients, describe(rounds.spread("many cpu us"), "µs").c_str());
    std::printf("    of which its event-loop thread (reads every request, writes every answer): %d clients %s, busy %s of the phase\n",
                kClients, describe(rounds.spread("many loop us"), "µs").c_str(), describe(rounds.spread("many loop busy %"), "%").c_str());
    std::printf("    %d clients: PostgreSQL's busy statements, sampled: waiting for the change-notice lock as they commit %s, on a "
                "processor %s, the largest other wait (%s) %s\n",
                kClients, describe(rounds.spread("many notice lock %"), "%").c_str(), describe(rounds.spread("many cpu %"), "%").c_str(),
                otherWait.c_str(), describe(rounds.spread("many other wait %"), "%").c_str());
    std::printf("    %d clients by kind of request (p50 / p99 of the exchange; the server's queue p99; its work p50 / p99; 1 client's work p50):\n",
                kClients);
    for (int k = 0; k < kKinds; ++k) {
        const std::string name = kKindNames[k];
        std::printf("      %-9s %5.1f / %5.1f ms; queue p99 %5.1f ms; work %4.1f / %5.1f ms; 1 client's work %4.2f ms\n", name.c_str(),
                    rounds.spread(name + " p50").median, rounds.spread(name + " p99").median, rounds.spread(name + " queue p99").median,
                    rounds.spread(name + " work p50").median, rounds.spread(name + " work p99").median, rounds.spread(name + " one work p50").median);
    }
    const bench::Spread throughput = rounds.spread("throughput ratio");
    const bench::Spread tail = rounds.spread("p99 vs one p50");
    std::printf("  requests per second of %d clients vs 1 client's: %.1f–%.1f× (min–median of %d rounds)   goal ≥ 4× on 8 cores\n", kClients,
                throughput.min, throughput.median, throughput.rounds);
    std::printf("  p99 of %d clients vs 1 client's p50:             %.1f–%.1f× (min–median of %d rounds)   goal ≤ 10×\n", kClients, tail.min,
                tail.median, tail.rounds);
    // A closed loop of 50 clients waits 50 / (their requests per second) per request on average,
    // and no p99 comes below that mean: the figure is the mean's share times the tail's.
    const bench::Spread floor = rounds.spread("closed-loop floor");
    const bench::Spread spread = rounds.spread("p99 vs mean");
    std::printf("    the closed loop's floor for that figure, the %d clients' mean (%s) vs 1 client's p50: %.1f–%.1f×; their p99 vs "
                "their mean: %.1f–%.1f×\n",
                kClients, describe(rounds.spread("many mean")).c_str(), floor.min, floor.median, spread.min, spread.median);
    std::printf("  %d clients beside a heavy embed query (%d customers, each with its transactions: %s each, %s of them failed): "
                "p50 %s, %s the p50 without (goal < 2x)\n",
                kClients, kHeavyRows, describe(rounds.spread("heavy")).c_str(), describe(rounds.spread("heavy failures"), "").c_str(),
                describe(rounds.spread("loaded p50")).c_str(), describe(rounds.spread("loaded ratio"), "x").c_str());
    std::printf("  failed requests per round: %s\n", describe(rounds.spread("failures"), "").c_str());
    h->stop();
    return 0;
}
