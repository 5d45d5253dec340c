#include "core/offline/connectivity_service.h"
#include "core/offline/sync_payload.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

namespace sp = sync_payload;

const QString kUuid = QStringLiteral("3f2b8c1e-5d4a-4e9b-8c7d-1a2b3c4d5e6f");

TEST(SyncPayloadTest, TransactionsAndCashEntries)
{
    const auto notes = [](const QVariantMap& p) { return sp::cleanForInsert("transactions", p).value("notes"); };
    EXPECT_EQ(notes({{"notes", "N"}, {"description", "D"}}).toString(), "N - D");
    EXPECT_EQ(notes({{"notes", ""}, {"description", "D"}}).toString(), "D");
    EXPECT_EQ(notes({{"description", "D"}}).toString(), "D");
    EXPECT_EQ(notes({{"notes", "N"}, {"description", QVariant()}}).toString(), "N");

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
    EXPECT_FALSE(sp::cleanForInsert("invoices", {{"invoice_items", QVariantList{}}}).contains("invoice_items"));
}

struct ErrorCase {
    const char* text;
    const char* column; // missing column named, or ""
    bool duplicate;
    bool missingTable;
    bool unreachable;   // the backend was not reached: the row waits without counting an attempt
};

TEST(SyncPayloadTest, ErrorTexts)
{
    const ErrorCase cases[] = {
        {"Could not find the 'hold_number' column of 'pos_held_bills' in the schema cache (code PGRST204)", "hold_number", false, false, false},
        {"column \"photo_url\" of relation \"suppliers\" does not exist (code 42703)", "photo_url", false, false, false},
        {"duplicate key value violates unique constraint \"customers_pkey\" (code 23505)", "", true, false, false},
        {"Could not find the table 'public.vouchers' in the schema cache (code PGRST205)", "", false, true, false},
        {"new row violates row-level security policy for table \"customers\" (code 42501)", "", false, false, false},
        {"JWT expired or invalid (code PGRST301)", "", false, false, false},
        {"network error: connection refused", "", false, false, true},
        {"timeout after 15000 ms", "", false, false, true},
    };
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(sp::missingColumn(c.text), QString::fromLatin1(c.column)) << c.text;
        EXPECT_EQ(sp::isDuplicate(c.text), c.duplicate) << c.text;
        EXPECT_EQ(sp::isMissingTable(c.text, "vouchers"), c.missingTable) << c.text;
        EXPECT_EQ(ConnectivityService::meansOffline(c.text), c.unreachable) << c.text;
    }
}

} // namespace
} // namespace tv
