// The invoice store's refresh on bills pulled: the sync engine has stored the bills already, so
// only their lines are asked for (a request per hundred bills), never the whole book, also for
// bills pulled before the store was made; then the screens are told. The backend is a canned
// loopback server.
#include "features/pos/state/invoice_notifier.h"

#include "core/backend/backend_client.h"
#include "core/backend/loopback_http_server.h"
#include "core/config/build_settings.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/remote_merge.h"
#include "core/offline/row_writer.h"
#include "core/services/business_service.h"
#include "support/local_bills.h"
#include "support/qt_text_printer.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUrl>

namespace tv {
namespace {

// The builders, the merge in pulled() and the active business share this id, so rows stored by
// hand and rows pulled belong to the same shop.
const QString kRefreshShop = QStringLiteral("f0000000-0000-4000-8000-0000000000e1");

// A test puts rows straight into the local database, queues canned replies, lets bills arrive, and
// then compares the requests the server recorded with the lines now stored. Replies have to be
// queued before the step that sets off the fetch, which is either pulled() or the making of the
// store.
class InvoiceRefreshTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::run(BusinessService::instance().setActiveBusinessId(kRefreshShop));
    }

    // As a pull left it: synced, nothing waiting to be sent.
    static void store(const QString& table, const QString& id, QVariantMap row)
    {
        // The id is added here because billRow leaves it out; for a line it only overwrites the
        // same value.
        row.insert("id", id);
        RowWriter(OfflineDatabase::instance().connection(), table).replace(row.keys(), row.values());
    }
    static QVariantMap billRow(const QString& number, const QString& createdAt)
    {
        return {{"business_id", kRefreshShop}, {"invoice_number", number}, {"total_amount", 100.0}, {"paid_amount", 100.0},
                {"status", "paid"}, {"created_at", createdAt}};
    }
    // The same object serves as a stored row, through toVariantMap, and as a backend reply. The
    // total follows the quantity, so a returned line of -1 at 50 carries -50.
    static QJsonObject lineRow(const QString& id, const QString& bill, const QString& name, double quantity, int sortOrder)
    {
        return QJsonObject{{"id", id},          {"invoice_id", bill},          {"product_name", name}, {"quantity", quantity},
                           {"unit_price", 50.0}, {"total_price", 50.0 * quantity}, {"sort_order", sortOrder}};
    }
    // The store made with no backend; then the client pointed at the loopback server.
    InvoiceNotifier& loadedThenOnline()
    {
        // The first load is over and settled before the client gets its address, so the requests
        // recorded later come from what the test does next.
        InvoiceNotifier& s = invoicesProvider();
        test::run(s.loadInvoices());
        test::settle();
        goOnline();
        return s;
    }
    // Called before invoicesProvider() it lets a new store fetch at once; called after, as in
    // loadedThenOnline, the store starts with nothing to ask.
    void goOnline() { test::run(BackendClient::instance().initialize(BuildSettings{server.url(), QStringLiteral("pk-test")})); }
    // What the sync engine does with bills it pulled: merged on the worker, then told.
    void pulled(const QJsonArray& bills)
    {
        // The merge is awaited before the announcement, so whoever hears of the bills finds them
        // already in the database.
        RemoteRows remote = remoteRowsFor(context(), TableSpecs::of(InvoiceNotifier::kTable), bills, kRefreshShop, false);
        const MergeOutcome merged = test::run(DatabaseWorker::merge(OfflineDatabase::instance(), std::move(remote)));
        announcePulled(context(), merged);
    }
    QStringList restTargets() const
    {
        // Only REST targets count, whatever else the client may request. They are percent-decoded
        // so the tests can look for "in.(" and bill ids as plain text.
        QStringList out;
        for (const auto& r : server.requests)
            if (r.target.startsWith("/rest/v1/"))
                out << QUrl::fromPercentEncoding(r.target);
        return out;
    }
    static QStringList lineNames(const QString& id)
    {
        // Gives texts such as "Rusk -1", in the order the bill holds its lines. A bill that is not
        // stored and a bill without lines both give an empty list.
        QStringList out;
        if (const std::optional<InvoiceModel> b = test::localBill(id))
            for (const InvoiceItemModel& l : b->items.value_or(QList<InvoiceItemModel>()))
                out << l.productName.value_or("?") + QLatin1Char(' ') + QString::number(l.quantity);
        return out;
    }

    // A member, so a test starts with its own server and no requests recorded.
    test::LoopbackHttpServer server;
};

TEST_F(InvoiceRefreshTest, APulledBillFetchesOnlyItsOwnLinesAndShowsTheOtherCountersReturn)
{
    const QString created = QStringLiteral("2026-03-01T09:00:00.000");
    store("invoices", "b-kept", billRow("INV-1", created));
    store("invoice_items", "l-kept", lineRow("l-kept", "b-kept", "Chai", 1, 0).toVariantMap());
    store("invoices", "b-ret", billRow("INV-2", "2026-03-02T09:00:00.000"));
    store("invoice_items", "l-sold", lineRow("l-sold", "b-ret", "Rusk", 2, 0).toVariantMap());
    InvoiceNotifier& s = loadedThenOnline();
    QStringList told;
    // Connected after the first load, so the list holds just what the pull sets off.
    QObject::connect(&s, &InvoiceNotifier::billChanged, &s, [&told](const QString& id) { told << id; });

    // Another counter took one Rusk back: the bill's new state and its lines are on the backend.
    QJsonObject returned = QJsonObject::fromVariantMap(billRow("INV-2", "2026-03-02T09:00:00.000"));
    returned.insert("id", "b-ret");
    // The total drops from the stored 100 to 50, so the pulled row differs from the local one.
    returned.insert("total_amount", 50.0);
    // One line comes back under its old id with quantity 1 in place of 2, the other is new; the
    // expected names below prove both the replacement and the addition.
    const QJsonArray lines{lineRow("l-sold", "b-ret", "Rusk", 1, 0), lineRow("l-back", "b-ret", "Rusk", -1, 1)};
    server.replies = {{200, QJsonDocument(lines).toJson(QJsonDocument::Compact)}};
    pulled(QJsonArray{returned});

    // The wait is for the signal and not for the request: the lines are read straight after it, so
    // a signal sent before they were stored would fail the next check.
    ASSERT_TRUE(test::waitUntil([&] { return told.contains("b-ret"); })) << restTargets().join("\n").toStdString();
    EXPECT_EQ(lineNames("b-ret"), (QStringList{"Rusk 1", "Rusk -1"})) << "the screens were told before the lines were stored";
    EXPECT_EQ(lineNames("b-kept"), (QStringList{"Chai 1"})) << "a bill that did not change lost its lines";
    const QStringList asked = restTargets();
    ASSERT_EQ(asked.size(), 1) << asked.join("\n").toStdString();
    EXPECT_TRUE(asked.first().startsWith("/rest/v1/invoice_items?")) << asked.first().toStdString();
    EXPECT_TRUE(asked.first().contains("invoice_id=in.(")) << asked.first().toStdString();
    EXPECT_TRUE(asked.first().contains("b-ret")) << asked.first().toStdString();
    EXPECT_FALSE(asked.first().contains("b-kept")) << asked.first().toStdString();
}

// 150 bills make two requests, which at most a hundred to a request splits no further than needed.
TEST_F(InvoiceRefreshTest, ManyPulledBillsAskForTheirLinesAHundredAtATime)
{
    store("invoices", "b-0", billRow("INV-0", "2026-03-01T09:00:00.000"));
    loadedThenOnline();
    QJsonArray bills;
    for (int i = 0; i < 150; ++i) {
        QJsonObject bill = QJsonObject::fromVariantMap(billRow(QStringLiteral("INV-P%1").arg(i), "2026-03-03T09:00:00.000"));
        bill.insert("id", QStringLiteral("b-p%1").arg(i));
        bills.append(bill);
    }
    // Empty replies are enough, since this test looks at what is asked and not at what is stored
    // of the lines.
    server.replies = {{200, "[]"}, {200, "[]"}};
    pulled(bills);

    ASSERT_TRUE(test::waitUntil([&] { return restTargets().size() == 2; })) << restTargets().join("\n").toStdString();
    // The wait ends at the second request; settling gives a third one time to show before the
    // count is checked again.
    test::settle();
    // The 150 pulled bills and b-0, stored at the start.
    EXPECT_EQ(test::localBills().size(), 151);
    const QStringList asked = restTargets();
    ASSERT_EQ(asked.size(), 2) << asked.join("\n").toStdString();
    QStringList seen;
    for (const QString& target : asked) {
        EXPECT_TRUE(target.startsWith("/rest/v1/invoice_items?")) << target.toStdString();
        // Each pulled id starts with "b-p", so counting that text counts the bills named in a
        // request; b-0 does not match.
        EXPECT_LE(target.count("b-p"), 100) << target.toStdString();
        seen << target;
    }
    // Together with the limit above, this shows that no bill was left out or asked for twice to
    // make up the number.
    EXPECT_EQ(seen.join(' ').count("b-p"), 150);
}

TEST_F(InvoiceRefreshTest, BillsPulledBeforeTheStoreIsMadeGetTheirLinesWhenItIs)
{
    goOnline();
    // The test means nothing if the store exists already, and calling invoicesProvider() would
    // make it, so the scope is asked instead.
    ASSERT_FALSE(context().scope().contains<InvoiceNotifier>());
    QJsonObject bill = QJsonObject::fromVariantMap(billRow("INV-7", "2026-03-04T09:00:00.000"));
    bill.insert("id", "b-early");
    server.replies = {{200, QJsonDocument(QJsonArray{lineRow("l-early", "b-early", "Chai", 3, 0)}).toJson(QJsonDocument::Compact)}};
    pulled(QJsonArray{bill});
    // Gives a request time to go out, so that finding none says something.
    test::settle();
    EXPECT_TRUE(restTargets().isEmpty()) << "nothing asked while no store was made";
    EXPECT_TRUE(lineNames("b-early").isEmpty());

    // The call alone makes the store, and that has to be enough to fetch the lines; no load is
    // asked for here.
    invoicesProvider();
    ASSERT_TRUE(test::waitUntil([&] { return lineNames("b-early") == QStringList{"Chai 3"}; })) << restTargets().join("\n").toStdString();
    const QStringList asked = restTargets();
    ASSERT_EQ(asked.size(), 1) << asked.join("\n").toStdString();
    EXPECT_TRUE(asked.first().contains("b-early")) << asked.first().toStdString();
}

// A bill the last run pulled but quit before its lines came: the next store asks for them.
TEST_F(InvoiceRefreshTest, ABillLeftWithoutItsLinesGetsThemWhenTheStoreIsMade)
{
    // One bill with its line and one without, and no pull announced: only the stored rows can tell
    // the new store which bill to ask about.
    store("invoices", "b-kept", billRow("INV-1", "2026-03-01T09:00:00.000"));
    store("invoice_items", "l-kept", lineRow("l-kept", "b-kept", "Chai", 1, 0).toVariantMap());
    store("invoices", "b-bare", billRow("INV-8", "2026-03-05T09:00:00.000"));
    // Online before the store is made, the reverse of loadedThenOnline, so the request can go out
    // as soon as the store finds the bare bill.
    goOnline();
    server.replies = {{200, QJsonDocument(QJsonArray{lineRow("l-bare", "b-bare", "Rusk", 2, 0)}).toJson(QJsonDocument::Compact)}};

    invoicesProvider();
    ASSERT_TRUE(test::waitUntil([&] { return lineNames("b-bare") == QStringList{"Rusk 2"}; })) << restTargets().join("\n").toStdString();
    // Leaves time for a needless second request before they are counted.
    test::settle();
    const QStringList asked = restTargets();
    ASSERT_EQ(asked.size(), 1) << asked.join("\n").toStdString();
    EXPECT_TRUE(asked.first().contains("b-bare")) << asked.first().toStdString();
    EXPECT_FALSE(asked.first().contains("b-kept")) << "a bill with its lines is not asked for";
}

} // namespace
} // namespace tv
