// A bill pull after the first asks only for the bills written since its point and the bills whose
// lines were written or deleted since: a line changed on the backend without its bill reaches this
// PC, and the lines of a bill nobody touched are not fetched again (here they read "Here", set in
// the file behind the engine's back, which a fetch would put back as the backend has them).
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "features/pos/state/invoice_notifier.h"
#include "support/two_counter_test.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

class SyncBillLinesPullTest : public test::TwoCounterTest {
protected:
    static QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("billlines", "Line Store");
        invoicesProvider();
    }

    // A bill with two lines on the backend (Chai, Rusk), pulled with its lines into this file.
    QString pulledBill(const QString& number)
    {
        const QString bill = newId();
        harness->sql(QStringLiteral("INSERT INTO invoices (id, business_id, invoice_number, total_amount, paid_amount, status) "
                                    "VALUES ('%1', '%2', '%3', 250, 250, 'paid')")
                         .arg(bill, business, number));
        int order = 0;
        for (const char* name : {"Chai", "Rusk"})
            harness->sql(QStringLiteral("INSERT INTO invoice_items (id, invoice_id, product_name, sort_order, quantity, unit_price, total_price) "
                                        "VALUES ('%1', '%2', '%3', %4, 1, 125, 125)")
                             .arg(newId(), bill, QString::fromLatin1(name))
                             .arg(order++));
        return bill;
    }
    void pull() { test::run(SyncEngine::instance().pullRemoteChanges(business, true)); }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    static QString linesHere(const QString& bill)
    {
        return db()
            .scalar("SELECT coalesce(group_concat(product_name, ', '), '(none)') FROM "
                    "(SELECT product_name FROM invoice_items WHERE invoice_id = ? ORDER BY sort_order, product_name)",
                    {bill})
            .toString();
    }
};

TEST_F(SyncBillLinesPullTest, ALineWrittenOnTheBackendBringsItsBillAndNoOtherBillsLines)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    struct Case {
        const char* name;
        const char* onTheBackend; // %1: the touched bill's id
        const char* touchedBillHere;
    };
    const Case cases[] = {
        {"a line renamed", "UPDATE invoice_items SET product_name = 'Green tea' WHERE invoice_id = '%1' AND product_name = 'Rusk'",
         "Chai, Green tea"},
        {"a line added",
         "INSERT INTO invoice_items (id, invoice_id, product_name, sort_order, quantity, unit_price, total_price) "
         "VALUES (gen_random_uuid()::text, '%1', 'Samosa', 2, 1, 50, 50)",
         "Chai, Rusk, Samosa"},
        {"a line deleted", "DELETE FROM invoice_items WHERE invoice_id = '%1' AND product_name = 'Rusk'", "Chai"},
        {"the bill itself changed", "UPDATE invoices SET paid_amount = 200 WHERE id = '%1'", "Chai, Rusk"},
    };
    int n = 0;
    for (const Case& k : cases) {
        const QString touched = pulledBill(QStringLiteral("INV-T-%1").arg(++n)), untouched = pulledBill(QStringLiteral("INV-U-%1").arg(n));
        pull();
        ASSERT_TRUE(test::waitUntil([&] { return linesHere(touched) == "Chai, Rusk" && linesHere(untouched) == "Chai, Rusk"; }))
            << k.name << ": the new bills came without their lines: " << linesHere(touched).toStdString();
        // Settled: a later pull with nothing written names no bill.
        pull();
        db().run("UPDATE invoice_items SET product_name = 'Here' WHERE invoice_id IN (?, ?)", {touched, untouched});

        harness->sql(QString::fromUtf8(k.onTheBackend).arg(touched));
        pull();
        EXPECT_TRUE(test::waitUntil([&] { return linesHere(touched) == QString::fromUtf8(k.touchedBillHere); }))
            << k.name << ": " << linesHere(touched).toStdString();
        EXPECT_EQ(linesHere(untouched), "Here, Here") << k.name << ": the lines of a bill nobody touched were fetched again";
    }
}

} // namespace
} // namespace tv
