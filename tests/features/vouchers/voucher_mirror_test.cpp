// The voucher book between the devices of a business: the "vouchers_full" document written after
// each save, the take-over of another device's vouchers (newer copy wins, nothing local lost), and
// the header copy for the backend.
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/app_reset_service.h"
#include "core/services/device_session_service.h"
#include "core/services/mirror_document_store.h"
#include "core/services/preferences.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/vouchers/data/voucher_mirror_document.h"
#include "features/vouchers/data/voucher_repository.h"
#include "support/fake_clock.h"
#include "support/fake_mirror_transport.h"
#include "support/fake_plugins.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>

#include <sqlite3.h>

namespace tv {
namespace {

const QString kShop = QStringLiteral("3f6d1c2a-8b4e-4f0a-9c1d-2e5b7a9c0d11");

QJsonValue parse(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

VoucherModel receipt(const QString& id, const QString& number, const QString& narration)
{
    VoucherModel v;
    v.id = id;
    v.businessId = kShop;
    v.voucherNumber = number;
    v.voucherType = VoucherType::receipt;
    v.voucherDate = QDateTime(QDate(2025, 12, 9), QTime(16, 45));
    v.createdAt = v.voucherDate;
    v.partyType = "customer";
    v.partyId = "c1";
    v.partyName = "Ali";
    v.narration = narration;
    v.totalAmount = test::rs(500);
    v.paidAmount = test::rs(500);
    return v;
}

VoucherModel sale(qint64 total)
{
    VoucherModel v = receipt({}, {}, "Counter sale");
    v.voucherType = VoucherType::sales;
    v.totalAmount = test::rs(total);
    v.paidAmount = test::rs(total);
    VoucherItemModel chai;
    chai.productId = "p1";
    chai.productName = "Chai";
    chai.quantity = 2;
    chai.rate = test::rs(total / 2);
    chai.totalAmount = test::rs(total);
    v.items = {chai};
    return v;
}

// A voucher as another device's document holds it, stamped with its last change.
QJsonObject element(VoucherModel v, const std::optional<QString>& stamp, int itemLines = 1)
{
    v.updatedAt.reset();
    QJsonObject e = v.toMap();
    e.insert("updated_at", stamp ? QJsonValue(*stamp) : QJsonValue(QJsonValue::Null));
    QJsonArray items, entries, audits;
    for (int i = 0; i < itemLines; ++i) {
        VoucherItemModel line;
        line.id = v.id + "-item-" + QString::number(i);
        line.voucherId = v.id;
        line.businessId = v.businessId;
        line.productName = "Biscuit";
        line.rate = test::rs(100);
        line.totalAmount = test::rs(100);
        items.append(line.toMap());
    }
    VoucherEntryModel debit, credit;
    debit.id = v.id + "-dr";
    debit.accountId = "cash_in_hand";
    debit.accountName = "Cash in Hand";
    debit.debit = v.totalAmount;
    credit.id = v.id + "-cr";
    credit.accountId = "c1";
    credit.accountName = "Ali";
    credit.credit = v.totalAmount;
    for (VoucherEntryModel* line : {&debit, &credit}) {
        line->voucherId = v.id;
        line->businessId = v.businessId;
        line->entryDate = v.voucherDate;
        entries.append(line->toMap());
    }
    VoucherAuditModel audit;
    audit.id = v.id + "-audit";
    audit.voucherId = v.id;
    audit.businessId = v.businessId;
    audit.action = VoucherAuditModel::kCreatedAndPosted;
    audit.timestamp = v.createdAt;
    audits.append(audit.toMap());
    e.insert("items", items);
    e.insert("entries", entries);
    e.insert("audit_logs", audits);
    return e;
}

// The statements of the voucher book one connection runs while this is alive.
class VoucherStatements {
public:
    explicit VoucherStatements(SqliteConnection& c) : m_c(c) { sqlite3_trace_v2(c.raw(), SQLITE_TRACE_STMT, &note, this); }
    ~VoucherStatements() { sqlite3_trace_v2(m_c.raw(), 0, nullptr, nullptr); }
    QStringList seen;

private:
    static int note(unsigned, void* self, void*, void* text)
    {
        const QString sql = QString::fromUtf8(static_cast<const char*>(text));
        if (sql.contains("voucher"))
            static_cast<VoucherStatements*>(self)->seen << sql;
        return 0;
    }
    SqliteConnection& m_c;
};

class VoucherMirrorTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        Clock::setInstance(&clock);
        attach(context());
    }
    void TearDown() override
    {
        test::fakeConnectivity().set(true);
        counterB.reset();
        context().makeCurrent();
        Clock::setInstance(nullptr);
        test::AppTest::TearDown();
    }

    void attach(AppContext& device)
    {
        device.service<RetailCloudMirror>().setTransport(std::make_unique<test::FakeMirrorTransport>(cloud));
        test::run(device.service<ConnectivityService>().initialize());
    }
    // A second counter of the shop, with a fingerprint (and so a number tag) of its own.
    AppContext& openCounterB()
    {
        // Counter A's tag is settled before counter B takes a fingerprint of its own.
        test::run(repository().generateVoucherNumber(kShop, VoucherType::sales));
        counterB = std::make_unique<AppContext>(home() + "/counter-b");
        test::fakeSecureStorage().values.remove(DeviceSessionService::kFingerprintKey);
        counterB->preferences().setValue(DeviceSessionService::kFingerprintPreference, QUuid::createUuid().toString(QUuid::WithoutBraces));
        attach(*counterB);
        context().makeCurrent();
        return *counterB;
    }
    void setOnline(bool online)
    {
        cloud.online = online;
        test::fakeConnectivity().set(online);
        ASSERT_TRUE(test::waitUntil([&] {
            return context().service<ConnectivityService>().isOnline() == online
                && (!counterB || counterB->service<ConnectivityService>().isOnline() == online);
        }));
    }
    QString stampIn(int seconds) const { return clock.now().addSecs(seconds).toUTC().toString(Qt::ISODateWithMs); }

    static VoucherRepository& repositoryOf(AppContext& device) { return device.service<VoucherRepository>(); }
    VoucherRepository& repository() { return repositoryOf(context()); }
    static SqliteConnection& dbOf(AppContext& device) { return *test::run(device.service<OfflineDatabase>().database()); }
    SqliteConnection& db() { return dbOf(context()); }
    VoucherModel save(VoucherModel v)
    {
        const VoucherSaveOutcome out = test::run(repository().saveVoucher(std::move(v)));
        EXPECT_TRUE(out.ok()) << out.error.toStdString();
        return out.voucher.value_or(VoucherModel{});
    }

    QString path() const { return RetailCloudMirror::storagePath(kShop, voucher_mirror::kDomain); }
    // The document is gone everywhere: the copy kept here (a damaged data folder) and storage's.
    void loseDocuments()
    {
        RetailCloudMirror& mirror = context().service<RetailCloudMirror>();
        mirror.documents().waitForWrites();
        mirror.clearMemoryCaches();
        QFile::remove(mirror.documentPath(kShop, voucher_mirror::kDomain));
        QFile::remove(mirror.syncedPath(kShop, voucher_mirror::kDomain));
        cloud.objects.clear();
    }
    void putDocument(const QJsonArray& vouchers, const QString& at = "2025-12-10T05:00:00.000Z")
    {
        cloud.objects.insert(path(), RetailCloudMirror::canonicalJson(QJsonObject{{"updated_at", at}, {"data", voucher_mirror::document(vouchers)}}));
    }
    // The vouchers of the document in storage, or as a device keeps it.
    QJsonArray stored() const { return voucher_mirror::vouchersOf(RetailCloudMirror::unwrapData(parse(cloud.objects.value(path())))); }
    static QJsonArray keptOn(AppContext& device)
    {
        RetailCloudMirror& mirror = device.service<RetailCloudMirror>();
        mirror.documents().waitForWrites();
        QFile file(mirror.documentPath(kShop, voucher_mirror::kDomain));
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return voucher_mirror::vouchersOf(RetailCloudMirror::unwrapData(parse(text)));
    }
    static QStringList ids(const QJsonArray& vouchers)
    {
        QStringList out;
        for (const QJsonValue& v : vouchers)
            out << v.toObject().value("id").toString();
        out.sort();
        return out;
    }
    static QStringList localIds(AppContext& device)
    {
        QStringList out;
        for (const QVariantMap& row : dbOf(device).query("SELECT id FROM vouchers WHERE business_id = ? ORDER BY id", {kShop}))
            out << row.value("id").toString();
        return out;
    }
    qint64 count(const char* table, const QString& voucherId)
    {
        return db().scalar(QByteArray("SELECT COUNT(*) FROM ") + table + " WHERE voucher_id = ?", {voucherId}).toLongLong();
    }

    test::FakeClock clock{QDateTime(QDate(2025, 12, 10), QTime(11, 0))};
    test::FakeMirrorCloud cloud;
    std::unique_ptr<AppContext> counterB;
};

TEST_F(VoucherMirrorTest, ASaveWritesTheDocumentWithoutWaitingForTheUpload)
{
    // Storage does not answer yet: the save must come back all the same.
    test::Gate gate;
    cloud.downloadGate = &gate;
    const VoucherModel v = save(sale(1000));
    ASSERT_FALSE(v.id.isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return keptOn(context()).size() == 1; })) << "the document is kept on this device first";
    EXPECT_FALSE(cloud.objects.contains(path()));

    const QJsonObject e = keptOn(context()).first().toObject();
    EXPECT_EQ(e.value("id").toString(), v.id);
    EXPECT_EQ(e.value("voucher_number").toString(), v.voucherNumber);
    EXPECT_EQ(e.value("updated_at").toString(), stampIn(0)) << "the save's time in UTC";
    EXPECT_TRUE(e.value("updated_at").toString().endsWith("Z"));
    EXPECT_EQ(e.value("items").toArray().size(), 1);
    EXPECT_EQ(e.value("items").toArray().first().toObject().value("product_name").toString(), "Chai");
    EXPECT_EQ(e.value("entries").toArray().size(), 2);
    EXPECT_EQ(e.value("audit_logs").toArray().size(), 1);
    EXPECT_EQ(e.value("total_amount").toDouble(), 1000.0);

    gate.release();
    cloud.downloadGate = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 1; })) << "the upload goes on by itself";
    EXPECT_EQ(ids(stored()), QStringList{v.id});
}

TEST_F(VoucherMirrorTest, SavesCloseTogetherShareOneRewrite)
{
    for (int i = 0; i < 5; ++i)
        save(sale(100 + i));
    ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 5; }));
    EXPECT_EQ(cloud.count("upload"), 1) << cloud.calls.join(", ").toStdString();
}

TEST_F(VoucherMirrorTest, EveryLocalVoucherReachesTheDocumentWhateverThisDeviceKeptOfIt)
{
    const VoucherModel first = save(sale(100));
    ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 1; }));
    loseDocuments();

    const VoucherModel second = save(sale(200));
    test::run(repository().flushMirrorRewrites());
    QStringList both{first.id, second.id};
    both.sort();
    EXPECT_EQ(ids(keptOn(context())), both) << "written from the whole book again";
    ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 2; }));

    // Restarted: the first rewrite of the run writes the whole book too.
    restartApp();
    attach(context());
    db().run("UPDATE vouchers SET narration = 'Edited offline' WHERE id = ?", {first.id});
    const VoucherModel third = save(sale(300));
    test::run(repository().flushMirrorRewrites());
    for (const QJsonValue& v : keptOn(context()))
        if (v.toObject().value("id").toString() == first.id) {
            EXPECT_EQ(v.toObject().value("narration").toString(), "Edited offline");
        }
    EXPECT_EQ(keptOn(context()).size(), 3);
}

TEST_F(VoucherMirrorTest, ATakeOverFillsAnEmptyDocumentFromTheWorkerInTheFormItAlwaysHad)
{
    const VoucherModel first = save(sale(1000));
    clock.advance(std::chrono::minutes(1));
    const VoucherModel second = save(receipt({}, {}, QString::fromUtf8("\u0631\u0642\u0645 \"\u0648\u0635\u0648\u0644\"")));
    db().run("UPDATE vouchers SET party_id = NULL, total_amount = 12.345 WHERE id = ?", {first.id});
    test::run(repository().flushMirrorRewrites());
    loseDocuments();
    // The document as the rows' maps made it: newest voucher first, audit rows oldest first.
    QJsonArray expected;
    for (const QVariantMap& header :
         db().query("SELECT * FROM vouchers WHERE business_id = ? ORDER BY voucher_date DESC, created_at DESC", {kShop})) {
        const QVariant id = header.value("id");
        expected.append(voucher_mirror::element(header, db().query("SELECT * FROM voucher_items WHERE voucher_id = ? ORDER BY rowid", {id}),
                                                db().query("SELECT * FROM voucher_entries WHERE voucher_id = ? ORDER BY rowid", {id}),
                                                db().query("SELECT * FROM voucher_audit_logs WHERE voucher_id = ? ORDER BY timestamp, rowid", {id})));
    }
    ASSERT_EQ(expected.size(), 2);

    VoucherRepository::clearSessionCache();
    {
        const VoucherStatements onWindowsConnection(db());
        test::run(repository().takeOverFromMirror(kShop));
        EXPECT_EQ(onWindowsConnection.seen.join("\n").toStdString(), "") << "the book is read on the database worker";
    }
    const QByteArray written = RetailCloudMirror::canonicalJson(voucher_mirror::document(keptOn(context())));
    EXPECT_EQ(written.toStdString(), RetailCloudMirror::canonicalJson(voucher_mirror::document(expected)).toStdString());
    ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 2; }));
    EXPECT_EQ(RetailCloudMirror::canonicalJson(voucher_mirror::document(stored())).toStdString(), written.toStdString());
}

TEST_F(VoucherMirrorTest, ATakeOverOfADocumentLikeTheLocalBookLooksNoVoucherUpOnTheWindowsConnection)
{
    for (int i = 0; i < 3; ++i)
        save(sale(100 + i));
    test::run(repository().flushMirrorRewrites());
    ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 3; }));
    VoucherRepository::clearSessionCache();
    const VoucherStatements onWindowsConnection(db());
    test::run(repository().takeOverFromMirror(kShop));
    EXPECT_EQ(onWindowsConnection.seen.filter("WHERE id = ?").join("\n").toStdString(), "") << "each voucher is compared on the worker";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM vouchers").toLongLong(), 3);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM voucher_items").toLongLong(), 3);
}

TEST_F(VoucherMirrorTest, TwoTakeOversStartedTogetherRunOnce)
{
    save(sale(100));
    test::run(repository().flushMirrorRewrites());
    // What one take-over filling an empty document asks of storage.
    const auto storageCallsOf = [&](const std::function<void()>& takeOver) {
        loseDocuments();
        cloud.calls.clear();
        VoucherRepository::clearSessionCache();
        takeOver();
        EXPECT_TRUE(test::waitUntil([&] { return stored().size() == 1; }));
        return cloud.calls;
    };
    const QStringList alone = storageCallsOf([&] { test::run(repository().takeOverFromMirror(kShop)); });
    ASSERT_EQ(std::count_if(alone.begin(), alone.end(), [](const QString& c) { return c.startsWith("upload"); }), 1) << alone.join(", ").toStdString();
    const QStringList together = storageCallsOf([&] {
        QCoro::Task<> first = repository().takeOverFromMirror(kShop);
        QCoro::Task<> second = repository().takeOverFromMirror(kShop);
        test::run(std::move(second));
        test::run(std::move(first));
    });
    EXPECT_EQ(together.join(", ").toStdString(), alone.join(", ").toStdString());
}

TEST_F(VoucherMirrorTest, ATakeOverOnAnEmptyDeviceStoresTheVouchersWithTheirLines)
{
    putDocument({element(receipt("v-a", "RV-202512-AAAA-0001", "First"), "2025-12-10T04:00:00.000Z", 2),
                 element(receipt("v-b", "RV-202512-AAAA-0002", "Second"), "2025-12-10T04:10:00.000Z", 0)});
    test::run(repository().takeOverFromMirror(kShop));

    EXPECT_EQ(localIds(context()), (QStringList{"v-a", "v-b"}));
    const std::optional<VoucherModel> a = test::run(repository().getVoucherById("v-a"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->narration, QString("First"));
    EXPECT_EQ(a->items.size(), 2);
    EXPECT_EQ(a->entries.size(), 2);
    EXPECT_EQ(a->auditLogs.size(), 1);
    EXPECT_EQ(a->updatedAt, QDateTime(QDate(2025, 12, 10), QTime(4, 0), Qt::UTC));
    EXPECT_EQ(count("voucher_entries", "v-b"), 2);
}

TEST_F(VoucherMirrorTest, AnOfflineTakeOverStoresNothingAndWaitsForTheSessionToBeCleared)
{
    putDocument({element(receipt("v-a", "RV-202512-AAAA-0001", "First"), "2025-12-10T04:00:00.000Z")});
    setOnline(false);
    test::run(repository().takeOverFromMirror(kShop));
    EXPECT_TRUE(localIds(context()).isEmpty());
    EXPECT_EQ(cloud.count("download"), 0);

    setOnline(true);
    test::run(repository().takeOverFromMirror(kShop));
    EXPECT_TRUE(localIds(context()).isEmpty()) << "not tried again in this run";

    VoucherRepository::clearSessionCache();
    test::run(repository().takeOverFromMirror(kShop));
    EXPECT_EQ(localIds(context()), QStringList{"v-a"});

    // A switch of the business empties the set as well.
    putDocument({element(receipt("v-a", "RV-202512-AAAA-0001", "First"), "2025-12-10T04:00:00.000Z"),
                 element(receipt("v-c", "RV-202512-AAAA-0003", "Third"), "2025-12-10T04:20:00.000Z")});
    test::run(repository().takeOverFromMirror(kShop));
    EXPECT_EQ(localIds(context()), QStringList{"v-a"});
    context().service<AppResetService>().resetAllProvidersForBusinessSwitch();
    test::run(repository().takeOverFromMirror(kShop));
    EXPECT_EQ(localIds(context()), (QStringList{"v-a", "v-c"}));
}

TEST_F(VoucherMirrorTest, TheNewerCopyOfAVoucherWinsEitherWay)
{
    // The local copy is saved now, with one item line (Chai); the document's copy has three.
    struct Case {
        const char* name;
        std::optional<int> documentSeconds; // its stamp against the local save; none: no stamp
        QString narration;
        qint64 itemLines;
    };
    const Case cases[] = {
        {"an older document copy leaves the local one", -1, "Counter sale", 1},
        {"the same state keeps the local one", 0, "Counter sale", 1},
        {"a copy without a stamp is older than any", std::nullopt, "Counter sale", 1},
        {"a newer document copy replaces it with all its lines", 1, "Cancelled elsewhere", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM vouchers");
        db().exec("DELETE FROM voucher_items");
        const VoucherModel local = save(sale(200));
        VoucherModel theirs = local;
        theirs.narration = "Cancelled elsewhere";
        theirs.status = VoucherModel::kCancelled;
        putDocument({element(theirs, c.documentSeconds ? std::optional<QString>(stampIn(*c.documentSeconds)) : std::nullopt, 3)});
        VoucherRepository::clearSessionCache();
        test::run(repository().takeOverFromMirror(kShop));

        const std::optional<VoucherModel> back = test::run(repository().getVoucherById(local.id));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->narration, c.narration);
        EXPECT_EQ(count("voucher_items", local.id), c.itemLines);
    }
}

TEST_F(VoucherMirrorTest, ACancellationTakenOverDeletesThePostingsStillHere)
{
    // Cancelled on another counter before this counter's postings of it reached the backend:
    // they are still live here and would come back everywhere with the next push.
    const VoucherModel local = save(sale(200));
    const auto live = [&] {
        return db().scalar("SELECT (SELECT COUNT(*) FROM transactions WHERE business_id = ?1 AND _sync_status != 'pending_delete') + "
                           "(SELECT COUNT(*) FROM cash_entries WHERE business_id = ?1 AND _sync_status != 'pending_delete')",
                           {kShop})
            .toLongLong();
    };
    const qint64 posted = live();
    ASSERT_GT(posted, 0);
    db().exec("DELETE FROM _sync_queue");
    db().exec("UPDATE transactions SET _sync_status = 'synced'");
    db().exec("UPDATE cash_entries SET _sync_status = 'synced'");

    VoucherModel theirs = local;
    theirs.status = VoucherModel::kCancelled;
    putDocument({element(theirs, stampIn(30))});
    VoucherRepository::clearSessionCache();
    test::run(repository().takeOverFromMirror(kShop));

    ASSERT_TRUE(test::run(repository().getVoucherById(local.id))->isCancelled());
    EXPECT_EQ(live(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM _sync_queue WHERE operation = 'delete'").toLongLong(), posted) << "the deletes go to the backend";
}

TEST_F(VoucherMirrorTest, LocalVouchersTheDocumentLacksStay)
{
    const VoucherModel mine = save(sale(300));
    putDocument({element(receipt("v-other", "RV-202512-BBBB-0001", "From counter B"), "2025-12-10T04:00:00.000Z")});
    test::run(repository().takeOverFromMirror(kShop));
    QStringList both{mine.id, "v-other"};
    both.sort();
    EXPECT_EQ(localIds(context()), both);
    EXPECT_EQ(count("voucher_items", mine.id), 1);
}

TEST_F(VoucherMirrorTest, ADocumentVoucherWhoseNumberIsHeldHereIsSkipped)
{
    const VoucherModel mine = save(receipt("v-mine", "RV-1001", "Mine"));
    putDocument({element(receipt("v-clash", "RV-1001", "Same number"), "2025-12-10T07:00:00.000Z"),
                 element(receipt("v-fine", "RV-1002", "Fine"), "2025-12-10T07:00:00.000Z")});
    test::run(repository().takeOverFromMirror(kShop));

    EXPECT_EQ(localIds(context()), (QStringList{"v-fine", "v-mine"}));
    const std::optional<VoucherModel> kept = test::run(repository().getVoucherById(mine.id));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->narration, QString("Mine"));
    EXPECT_EQ(count("voucher_entries", mine.id), 2) << "the local voucher keeps its lines";
}

TEST_F(VoucherMirrorTest, ADocumentCannotPlantVouchersOfAnotherBusiness)
{
    VoucherModel foreign = receipt("v-foreign", "RV-9", "Elsewhere");
    foreign.businessId = "another-business";
    putDocument({element(foreign, "2025-12-10T07:00:00.000Z")});
    test::run(repository().takeOverFromMirror(kShop));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM vouchers").toLongLong(), 0);
}

TEST_F(VoucherMirrorTest, ARewriteKeepsWhatAnotherCounterPutIntoTheDocument)
{
    // Counter B's voucher, and a later state of one of ours that counter B wrote.
    const VoucherModel mine = save(sale(400));
    ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 1; }));
    VoucherModel cancelledOnB = mine;
    cancelledOnB.status = VoucherModel::kCancelled;
    putDocument({element(receipt("v-b", "RV-202512-BBBB-0001", "From counter B"), stampIn(30)), element(cancelledOnB, stampIn(30))},
                stampIn(30));

    clock.advance(std::chrono::minutes(1));
    const VoucherModel next = save(sale(500));
    ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 3; })) << ids(stored()).join(", ").toStdString();
    QStringList all{mine.id, next.id, "v-b"};
    all.sort();
    EXPECT_EQ(ids(stored()), all);
    for (const QJsonValue& v : stored())
        if (v.toObject().value("id").toString() == mine.id) {
            EXPECT_EQ(v.toObject().value("status").toString(), "cancelled") << "the newer state stays in the document";
        }
}

TEST_F(VoucherMirrorTest, TwoCountersSavingOfflineConvergeAfterSync)
{
    AppContext& b = openCounterB();
    setOnline(false);
    const VoucherModel onA = save(sale(100));
    b.makeCurrent();
    const VoucherSaveOutcome onB = test::run(repositoryOf(b).saveVoucher(sale(100)));
    context().makeCurrent();
    ASSERT_TRUE(onB.ok());
    EXPECT_NE(onA.voucherNumber, onB.voucher->voucherNumber);
    ASSERT_TRUE(test::waitUntil([&] { return keptOn(context()).size() == 1 && keptOn(b).size() == 1; }));
    EXPECT_FALSE(cloud.objects.contains(path()));

    setOnline(true);
    test::run(context().service<RetailCloudMirror>().flushUnsent());
    b.makeCurrent();
    test::run(b.service<RetailCloudMirror>().flushUnsent());
    context().makeCurrent();
    EXPECT_EQ(stored().size(), 2) << "the second upload merged with the first";

    test::run(repository().takeOverFromMirror(kShop));
    b.makeCurrent();
    test::run(repositoryOf(b).takeOverFromMirror(kShop));
    context().makeCurrent();
    QStringList both{onA.id, onB.voucher->id};
    both.sort();
    EXPECT_EQ(localIds(context()), both);
    EXPECT_EQ(localIds(b), both);
    EXPECT_EQ(dbOf(b).scalar("SELECT COUNT(*) FROM voucher_items WHERE voucher_id = ?", {onA.id}).toLongLong(), 1);
}

} // namespace
} // namespace tv
