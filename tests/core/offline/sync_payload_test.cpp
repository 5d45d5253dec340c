#include "core/offline/connectivity_service.h"
#include "core/backend/backend_error.h"
#include "core/offline/sync_engine.h"
#include "core/offline/sync_payload.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

namespace sp = sync_payload;

const QString kUuid = QStringLiteral("3f2b8c1e-5d4a-4e9b-8c7d-1a2b3c4d5e6f");

TEST(SyncPayloadTest, TransactionsAndCashEntries)
{
    const auto notes = [](const QJsonObject& p) { return sp::cleanForInsert("transactions", p).value("notes"); };
    EXPECT_EQ(notes({{"notes", "N"}, {"description", "D"}}).toString(), "N - D");
    EXPECT_EQ(notes({{"notes", ""}, {"description", "D"}}).toString(), "D");
    EXPECT_EQ(notes({{"description", "D"}}).toString(), "D");
    EXPECT_EQ(notes({{"notes", "N"}, {"description", QJsonValue()}}).toString(), "N");

    const QJsonObject t = sp::cleanForInsert("transactions", {{"customer_id", "42"}, {"created_by", "  " + kUuid + " "}, {"payment_method", "cash"},
                                                                {"_sync_status", "pending_create"}});
    EXPECT_TRUE(t.value("customer_id").isNull());
    EXPECT_EQ(t.value("created_by").toString(), kUuid);
    EXPECT_TRUE(t.contains("supplier_id") && t.value("supplier_id").isNull());
    EXPECT_FALSE(t.contains("payment_method") || t.contains("description") || t.contains("_sync_status"));
    const QJsonObject u = sp::cleanForUpdate("transactions", {{"id", "t1"}, {"amount", 5}});
    EXPECT_FALSE(u.contains("supplier_id") || u.contains("id"));

    EXPECT_EQ(sp::cleanForInsert("cash_entries", {{"category", "  "}, {"direction", "cash_out"}}).value("category").toString(), "Expense");
    EXPECT_EQ(sp::cleanForInsert("cash_entries", {{"direction", "cash_in"}}).value("category").toString(), "Sales");
    EXPECT_FALSE(sp::cleanForUpdate("cash_entries", {{"amount", 1}}).contains("category"));
    EXPECT_FALSE(sp::cleanForInsert("invoices", {{"invoice_items", QJsonArray{}}}).contains("invoice_items"));
}

struct ErrorCase {
    const char* name;
    BackendError error;
    const char* column; // missing column named, or ""
    bool duplicate;
    bool unreachable;   // the backend (or its database) was not reached: the change waits without counting an attempt
};

BackendError answered(int status, const char* code, const char* message)
{
    BackendError e;
    e.httpStatus = status;
    e.code = QString::fromLatin1(code);
    e.message = QString::fromLatin1(message);
    return e;
}

// How the sync engine takes each failed request: the classification its push decisions follow.
TEST(SyncPayloadTest, EveryFailureHasItsClass)
{
    const ErrorCase cases[] = {
        {"missing column", answered(400, "PGRST204", "Could not find the 'hold_number' column of 'pos_held_bills' in the schema cache"), "hold_number", false, false},
        {"old column", answered(400, "42703", "column \"photo_url\" of relation \"suppliers\" does not exist"), "photo_url", false, false},
        {"duplicate", answered(409, "23505", "duplicate key value violates unique constraint \"customers_pkey\""), "", true, false},
        {"refused by policy", answered(403, "42501", "new row violates row-level security policy for table \"customers\""), "", false, false},
        // A 401 that survived the client's renewal means no session: the change waits for the next one.
        {"expired token", answered(401, "PGRST301", "JWT expired"), "", false, true},
        {"a counter the owner paused", answered(403, "device_paused", "This counter is paused by the owner"), "", false, true},
        {"no answer", BackendError::network(QStringLiteral("connection refused")), "", false, true},
        {"timed out", BackendError::timeout(std::chrono::milliseconds(15000)), "", false, true},
        {"service unavailable", answered(503, "", "Service Unavailable"), "", false, true},
        {"gateway", answered(502, "", "Bad Gateway"), "", false, true},
        {"database gone", answered(400, "08006", "server closed the connection unexpectedly"), "", false, true},
        {"database shutting down", answered(503, "57P01", "terminating connection due to administrator command"), "", false, true},
    };
    for (const ErrorCase& c : cases) {
        const auto out = SyncEngine::Outcome::failure(c.error);
        EXPECT_FALSE(out.ok) << c.name;
        EXPECT_EQ(out.unreachable, c.unreachable) << c.name;
        EXPECT_EQ(sp::missingColumn(out.error), QString::fromLatin1(c.column)) << c.name;
        EXPECT_EQ(sp::isDuplicate(out.error), c.duplicate) << c.name;
    }
}

} // namespace
} // namespace tv
