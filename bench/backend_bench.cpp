// Throughput of the backend against PostgreSQL used directly: a bulk upsert of 10,000 rows in
// one request and a pull of the shop's rows, each timed through talvoro-backend and through
// libpq with the same rows, over several rounds. Prints the ratios; never fails on a number, and
// prints none for work that failed (it stops with the reason instead).
#include "core/utils/local_time_zone.h"
#include "bench_http_shop.h"
#include "bench_rounds.h"
#include "support/backend_harness.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>
#include <libpq-fe.h>

#include <cstdio>
#include <optional>

using namespace tv::test;
using namespace tv::bench;

namespace {

// Each round leaves its rows in the table, so more rounds also mean larger pulls: three end at
// 60,000 rows, five would end at 100,000.
constexpr int kRounds = 3;
// The printed labels spell 10000 and 20000 out as text, so a new value here has to be carried
// there too.
constexpr int kUpsertRows = 10000;

// Every call makes fresh ids, so no batch meets the rows of an earlier one and the upserts take
// their insert path. The keys are the columns that main's direct statement selects; the tag tells
// the two ways' rows apart by name.
QJsonArray customers(const QString& business, int n, const QString& tag)
{
    QJsonArray rows;
    for (int i = 0; i < n; ++i)
        rows.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", business},
                                {"name", QStringLiteral("%1 customer %2").arg(tag).arg(i)}, {"phone_number", "0300" + QString::number(1000000 + i)},
                                {"address", "Shop no. 12, Anarkali Bazaar, Lahore"}, {"cached_balance", i * 1.5}});
    return rows;
}

// The time of one statement on the direct connection, or nothing (with the reason) when it failed.
std::optional<double> directMs(PGconn* c, const QByteArray& sql, const QByteArray& param, QString* why, int* rows = nullptr)
{
    // The clock runs from before the statement is sent until the return, so it covers execution,
    // the reading of every cell and the freeing of the result.
    QElapsedTimer t;
    t.start();
    const char* values[] = {param.constData()};
    // A null param means a statement without parameters, as the pull passes; an empty but non-null
    // one would still be sent as $1. The final 0 asks for results as text.
    PGresult* r = PQexecParams(c, sql.constData(), param.isNull() ? 0 : 1, nullptr, param.isNull() ? nullptr : values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK;
    for (int i = 0; i < PQntuples(r); ++i)
        for (int j = 0; j < PQnfields(r); ++j)
            (void)PQgetvalue(r, i, j);
    // Filled in on failure as well, where an error result counts 0 rows.
    if (rows)
        *rows = PQntuples(r);
    // The error text read below belongs to the connection, not to this result, so it outlives the
    // clear.
    PQclear(r);
    if (!ok) {
        *why = QStringLiteral("the direct statement failed: ") + QString::fromUtf8(PQerrorMessage(c)).trimmed();
        return std::nullopt;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// Returns the exit code, so main can report and leave in one statement.
int failed(const QString& why)
{
    std::printf("FAILED: %s; no figures\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    QString why;
    BackendHarness* h = BackendHarness::instance(&why);
    if (!h) {
        std::fprintf(stderr, "backend_bench: %s\n", qPrintable(why));
        return 1;
    }
    const std::optional<HttpShop> shop = openHttpShop(*h, QStringLiteral("Bench"), &why);
    if (!shop)
        return failed(why);

    // Opened before the rounds, so connecting is in no figure.
    PGconn* direct = PQconnectdb(h->conninfo().toUtf8().constData());
    if (PQstatus(direct) != CONNECTION_OK)
        return failed(QStringLiteral("no direct connection: ") + QString::fromUtf8(PQerrorMessage(direct)).trimmed());
    // The whole batch travels as one JSON array in $1, which json_populate_recordset turns into
    // rows by matching keys to column names: one statement, as the backend gets one request.
    const QByteArray upsert =
        "INSERT INTO public.customers (id, business_id, name, phone_number, address, cached_balance) "
        "SELECT id, business_id, name, phone_number, address, cached_balance FROM json_populate_recordset(null::public.customers, $1::json) "
        "ON CONFLICT (id) DO UPDATE SET name = EXCLUDED.name, phone_number = EXCLUDED.phone_number, address = EXCLUDED.address, "
        "cached_balance = EXCLUDED.cached_balance";
    // A copy, so that the Prefer header goes with the upserts and not with the pulls.
    auto upsertHeaders = shop->headers;
    upsertHeaders.append(qMakePair(QByteArray("Prefer"), QByteArray("resolution=merge-duplicates,return=minimal")));

    // Each round: a bulk upsert of 10,000 new rows each way, then the pull of the shop's rows so
    // far (the pull grows by 20,000 a round, as the direct read does).
    Rounds backend, baseline;
    int expectedRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Both bodies are built before any clock starts, so making the JSON counts for neither
        // side.
        const QByteArray restRows = QJsonDocument(customers(shop->business, kUpsertRows, "rest")).toJson(QJsonDocument::Compact);
        const QByteArray directRows = QJsonDocument(customers(shop->business, kUpsertRows, "direct")).toJson(QJsonDocument::Compact);
        int status = 0;
        backend.time("upsert", [&] { status = httpCall("POST", h->baseUrl() + "/rest/v1/customers?on_conflict=id", restRows, upsertHeaders).status; });
        if (status != 201 && status != 200)
            return failed(QStringLiteral("the backend refused the bulk upsert (status %1)").arg(status));
        // directMs keeps its own time, so the figure is recorded by hand, and only once the
        // statement has succeeded.
        const std::optional<double> directUpsert = directMs(direct, upsert, directRows, &why);
        if (!directUpsert)
            return failed(why);
        baseline.record("upsert", *directUpsert);
        // Both batches belong to the same shop, so either pull must return both: 20,000 rows, then
        // 40,000, then 60,000.
        expectedRows += 2 * kUpsertRows;

        HttpAnswer pulled;
        backend.time("pull", [&] { pulled = httpCall("GET", h->baseUrl() + "/rest/v1/customers?business_id=eq." + shop->business, {}, shop->headers); });
        // A short answer would pass for a fast one, hence the count. Parsing happens here, outside
        // the timed call.
        if (pulled.status != 200 || pulled.json().array().size() != expectedRows)
            return failed(QStringLiteral("the backend's pull answered %1 with %2 rows, expected %3")
                              .arg(pulled.status)
                              .arg(pulled.json().array().size())
                              .arg(expectedRows));
        int directRowCount = 0;
        const std::optional<double> directPull =
            directMs(direct, "SELECT * FROM public.customers WHERE business_id = '" + shop->business.toUtf8() + "'", QByteArray(), &why, &directRowCount);
        if (!directPull)
            return failed(why);
        if (directRowCount != expectedRows)
            return failed(QStringLiteral("the direct pull read %1 rows, expected %2").arg(directRowCount).arg(expectedRows));
        baseline.record("pull", *directPull);
    }
    PQfinish(direct);

    const auto line = [&](const char* figure, const std::string& name) {
        const Spread b = backend.spread(name), d = baseline.spread(name);
        // 100% means equal speed and less means a slower backend: 50 ms direct against 200 ms
        // gives 25%.
        std::printf("%s: backend %s, direct %s, direct / backend (medians) %.0f%%\n", figure, describe(b).c_str(), describe(d).c_str(),
                    100.0 * d.median / b.median);
    };
    line("bulk upsert of 10000 rows", "upsert");
    // The pull's spread mixes three table sizes, so its range shows growth as well as noise.
    std::printf("pull of 20000 to %d rows:\n", expectedRows);
    line("  pull", "pull");
    h->stop();
    return 0;
}
