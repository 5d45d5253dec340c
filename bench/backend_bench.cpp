// Throughput of the backend against PostgreSQL used directly: a bulk upsert of 10,000 rows in
// one request and a pull of 50,000 rows, each timed through talvoro-backend and through libpq
// with the same rows. Prints the ratios; never fails on a number.
#include "core/utils/local_time_zone.h"
#include "support/backend_harness.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>
#include <libpq-fe.h>

#include <cstdio>

using namespace tv::test;

namespace {

QJsonArray customers(const QString& business, int n, const QString& tag)
{
    QJsonArray rows;
    for (int i = 0; i < n; ++i)
        rows.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", business},
                                {"name", QStringLiteral("%1 customer %2").arg(tag).arg(i)}, {"phone_number", "0300" + QString::number(1000000 + i)},
                                {"address", "Shop no. 12, Anarkali Bazaar, Lahore"}, {"cached_balance", i * 1.5}});
    return rows;
}

double directMs(PGconn* c, const QByteArray& sql, const QByteArray& param)
{
    QElapsedTimer t;
    t.start();
    const char* values[] = {param.constData()};
    PGresult* r = PQexecParams(c, sql.constData(), param.isNull() ? 0 : 1, nullptr, param.isNull() ? nullptr : values, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
        std::fprintf(stderr, "direct: %s\n", PQerrorMessage(c));
    for (int i = 0; i < PQntuples(r); ++i)
        for (int j = 0; j < PQnfields(r); ++j)
            (void)PQgetvalue(r, i, j);
    PQclear(r);
    return double(t.nsecsElapsed()) / 1e6;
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
    const auto key = QList<QPair<QByteArray, QByteArray>>{{"apikey", BackendHarness::publishableKey().toUtf8()}};
    const QString email = "bench." + QUuid::createUuid().toString(QUuid::Id128).left(8) + "@shop.pk";
    const auto session = httpCall("POST", h->baseUrl() + "/auth/v1/signup",
                                  QJsonDocument(QJsonObject{{"email", email}, {"password", "secret-123"}}).toJson(), key)
                             .json()
                             .object();
    const QString token = session.value("access_token").toString();
    const QString owner = session.value("user").toObject().value("id").toString();
    auto auth = key;
    auth.append(qMakePair(QByteArray("Authorization"), "Bearer " + token.toUtf8()));
    const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
    httpCall("POST", h->baseUrl() + "/rest/v1/businesses", QJsonDocument(QJsonObject{{"id", business}, {"owner_id", owner}, {"name", "Bench"}}).toJson(), auth);

    PGconn* direct = PQconnectdb(h->conninfo().toUtf8().constData());
    const QByteArray upsert =
        "INSERT INTO public.customers (id, business_id, name, phone_number, address, cached_balance) "
        "SELECT id, business_id, name, phone_number, address, cached_balance FROM json_populate_recordset(null::public.customers, $1::json) "
        "ON CONFLICT (id) DO UPDATE SET name = EXCLUDED.name, phone_number = EXCLUDED.phone_number, address = EXCLUDED.address, "
        "cached_balance = EXCLUDED.cached_balance";

    // Bulk upsert of 10,000 rows.
    const QByteArray restRows = QJsonDocument(customers(business, 10000, "rest")).toJson(QJsonDocument::Compact);
    const QByteArray directRows = QJsonDocument(customers(business, 10000, "direct")).toJson(QJsonDocument::Compact);
    auto upsertHeaders = auth;
    upsertHeaders.append(qMakePair(QByteArray("Prefer"), QByteArray("resolution=merge-duplicates,return=minimal")));
    QElapsedTimer t;
    t.start();
    const int status = httpCall("POST", h->baseUrl() + "/rest/v1/customers?on_conflict=id", restRows, upsertHeaders).status;
    const double restUpsert = double(t.nsecsElapsed()) / 1e6;
    const double directUpsert = directMs(direct, upsert, directRows);

    // Pull of 50,000 rows (the 20,000 above and 30,000 more written directly).
    for (int i = 0; i < 3; ++i)
        directMs(direct, upsert, QJsonDocument(customers(business, 10000, "more")).toJson(QJsonDocument::Compact));
    t.restart();
    const auto pulled = httpCall("GET", h->baseUrl() + "/rest/v1/customers?business_id=eq." + business, {}, auth);
    const double restPull = double(t.nsecsElapsed()) / 1e6;
    const qsizetype pulledRows = pulled.json().array().size();
    const double directPull = directMs(direct, "SELECT * FROM public.customers WHERE business_id = '" + business.toUtf8() + "'", QByteArray());
    PQfinish(direct);

    std::printf("bulk upsert 10000 rows: backend %.0f ms (status %d), direct %.0f ms, ratio %.0f%% of direct\n", restUpsert, status,
                directUpsert, 100.0 * directUpsert / restUpsert);
    std::printf("pull %lld rows: backend %.0f ms, direct %.0f ms, ratio %.0f%% of direct\n", static_cast<long long>(pulledRows), restPull,
                directPull, 100.0 * directPull / restPull);
    h->stop();
    return 0;
}
