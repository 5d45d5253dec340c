// The partnership book's "partnership_full" document: a hostile document loads its good rows and
// no SQL is built from it; the load runs once per business and run, and only online; a snapshot
// keeps the rows another counter put in the stored document, runs off the write and coalesces;
// two documents saved apart merge table by table.
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/mirror_domains.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/services/retail_cloud_mirror_merge.h"
#include "core/utils/notice_log.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/data/partnership_mirror_domains.h"
#include "features/partnerships/data/partnership_repository.h"
#include "support/fake_mirror_transport.h"
#include "support/fake_plugins.h"
#include "support/held_worker.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

namespace tv {
namespace {

// The helpers work on two sides: `cloud` holds the documents as stored remotely, db() the local
// tables. A test puts a document in the cloud, calls the repository, then compares ids on either
// side. Rows are made through the models' own toMap(), so a row a test leaves alone has the column
// names and formats the load expects, and one changed key is the only thing wrong with a row a
// test spoils.
class PartnershipMirrorTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The network is set online before the service initialises, so the tests begin from an
        // online state and those that need to be offline switch it themselves. The fake transport
        // has to be in place before the first repository read, because that read is what loads the
        // book.
        test::fakeConnectivity().set(true);
        test::run(context().service<ConnectivityService>().initialize());
        context().service<RetailCloudMirror>().setTransport(std::make_unique<test::FakeMirrorTransport>(cloud));
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
        // The memory of a loaded book is static, so without this a test could inherit it from the
        // one before and never load its own document.
        PartnershipMirror::clearSessionCache();
        ASSERT_TRUE(test::run(repo().ensureTablesCreated()).ok());
    }
    PartnershipRepository& repo() { return context().service<PartnershipRepository>(); }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    // The path comes from the mirror's own function, so the tests look at the same object the
    // mirror reads and writes.
    QString path() const { return RetailCloudMirror::storagePath(business, PartnershipMirror::kDomain); }

    // Writes the stored form, an envelope of "updated_at" and "data", straight into the object map
    // and replaces what was at the path. The stamp is the current time.
    void putInCloud(const QJsonObject& book)
    {
        const QJsonObject stored{{"updated_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}, {"data", book}};
        cloud.objects.insert(path(), QJsonDocument(stored).toJson(QJsonDocument::Compact));
    }
    QJsonObject cloudBook() const
    {
        // A path with no object parses to an empty JSON object, so the helper itself does not tell
        // a missing document from an empty book.
        return RetailCloudMirror::unwrapData(QJsonDocument::fromJson(cloud.objects.value(path())).object()).toObject();
    }
    // Sorted, so that callers compare which rows are present and not their order. A table that is
    // missing or is no list gives no ids; an entry that is no object would give an empty id.
    static QStringList idsIn(const QJsonObject& book, const QString& table)
    {
        QStringList out;
        for (const QJsonValue& row : book.value(table).toArray())
            out << row.toObject().value("id").toString();
        out.sort();
        return out;
    }
    // A table name cannot be bound in SQL, so it is joined into the text; pass only literals.
    // There is no filter on the business, so a row of another business that slipped in would show
    // up here.
    QStringList idsHere(const char* table)
    {
        QStringList out;
        for (const QVariantMap& row : db().query(QByteArray("SELECT id FROM ") + table + " ORDER BY id"))
            out << row.value("id").toString();
        return out;
    }
    // Every partnership made here has the same code, so tests that load several of them rely on
    // the id alone to tell them apart.
    QJsonObject partnershipRow(const QString& id, const QString& name) const
    {
        PartnershipModel p;
        p.id = id;
        p.businessId = business;
        p.name = name;
        p.code = "PART-202612-A1-001";
        p.startDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        p.financialYear = "2026";
        p.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
        return QJsonObject::fromVariantMap(p.toMap());
    }
    QJsonObject partnerRow(const QString& id, const QString& partnership, const QString& name) const
    {
        PartnerModel p;
        p.id = id;
        p.partnershipId = partnership;
        p.businessId = business;
        p.code = "PTR-A1-001";
        p.fullName = name;
        p.joiningDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        p.initialInvestment = Money::fromRupees(100000);
        p.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
        return QJsonObject::fromVariantMap(p.toMap());
    }
    // Goes through the JSON row and back, so a partnership created through the repository has the
    // same field values as one placed in the cloud.
    PartnershipModel partnership(const QString& id, const QString& name) const
    {
        return PartnershipModel::fromMap(partnershipRow(id, name).toVariantMap());
    }

    test::FakeMirrorCloud cloud;
    QString business;
};

TEST_F(PartnershipMirrorTest, AHostileDocumentLoadsItsGoodRowsAndBuildsNoSqlFromItsKeys)
{
    // Each spoiled row starts as a good one and is changed in one place. An unknown key or SQL
    // inside a value does not cost the row its place; a missing or null required column, or
    // another business's id, does.
    QJsonObject injectedKey = partnershipRow("PSHIP_key", "Key Traders");
    injectedKey.insert("name) VALUES ('x'); DROP TABLE partners; --", "boom");
    QJsonObject sqlInValue = partnershipRow("PSHIP_value", "'); DELETE FROM partnerships; --");
    QJsonObject noCode = partnershipRow("PSHIP_nocode", "No Code");
    noCode.remove("code");
    QJsonObject nullName = partnershipRow("PSHIP_nullname", "x");
    nullName.insert("name", QJsonValue::Null);
    QJsonObject otherShop = partnershipRow("PSHIP_other", "Other Shop");
    otherShop.insert("business_id", "another-business");
    // Types are checked column by column: text in a money column, an object in a text column and a
    // number as the id each drop the row, while a number in the `code` column is kept as text.
    QJsonObject amountAsText = partnerRow("PTR_text", "PSHIP_good", "Text Amount");
    amountAsText.insert("initial_investment", "lots");
    QJsonObject nameAsObject = partnerRow("PTR_object", "PSHIP_good", "x");
    nameAsObject.insert("full_name", QJsonObject{{"first", "Ali"}});
    QJsonObject numberId = partnerRow("PTR_x", "PSHIP_good", "Number Id");
    numberId.insert("id", 42);
    QJsonObject codeAsNumber = partnerRow("PTR_code", "PSHIP_good", "Code As Number");
    codeAsNumber.insert("code", 7);
    // The agreement rows carry no business_id, so what ties them to this business is their
    // partnership. The stray one names a partnership that is neither in the document nor in the
    // local tables; the good copy differs only in its two ids.
    const QJsonObject strayAgreement{{"id", "AGR_stray"}, {"partnership_id", "PSHIP_of_someone"}, {"title", "Deed"},
                                     {"version", "1.0"}, {"effective_date", "2026-01-01T00:00:00.000"}, {"created_at", "2026-01-01T00:00:00.000"}};
    QJsonObject agreement = strayAgreement;
    agreement.insert("id", "AGR_good");
    agreement.insert("partnership_id", "PSHIP_good");
    // Damage above the level of a row is mixed in too: entries that are no objects (17 and
    // "text"), a table that is no list, and a table name that is not part of the book. None of it
    // may stop the good rows beside it from loading.
    putInCloud(QJsonObject{
        {"partnerships", QJsonArray{partnershipRow("PSHIP_good", "Good Traders"), injectedKey, sqlInValue, noCode, nullName, otherShop, 17}},
        {"partners", QJsonArray{partnerRow("PTR_good", "PSHIP_good", "Ali"), amountAsText, nameAsObject, numberId, codeAsNumber, "text"}},
        {"partnership_payouts", "not a list"},
        {"partnership_agreements", QJsonArray{agreement, strayAgreement}},
        {"\"; DROP TABLE partnerships; --", QJsonArray{QJsonObject{{"id", "x"}}}},
    });
    // Cleared here so that the count at the end covers this load only.
    notice_log::clear();

    // Reading the list is what triggers the load; there is no separate call for it.
    const auto listed = test::run(repo().getPartnerships(business));
    ASSERT_TRUE(listed.ok()) << listed.error.toStdString();

    EXPECT_EQ(idsHere("partnerships"), (QStringList{"PSHIP_good", "PSHIP_key", "PSHIP_value"}));
    EXPECT_EQ(idsHere("partners"), (QStringList{"PTR_code", "PTR_good"}));
    EXPECT_EQ(idsHere("partnership_agreements"), QStringList{"AGR_good"}) << "an agreement of another book is not taken in";
    EXPECT_EQ(db().scalar("SELECT name FROM partnerships WHERE id = 'PSHIP_value'").toString(), "'); DELETE FROM partnerships; --")
        << "a value is bound, never run";
    EXPECT_EQ(db().scalar("SELECT code FROM partners WHERE id = 'PTR_code'").toString(), "7") << "a number in a text column is its text";
    EXPECT_EQ(db().scalar("SELECT initial_investment FROM partners WHERE id = 'PTR_good'").toDouble(), 100000.0);
    EXPECT_EQ(listed.value->size(), 3);
    const QStringList notes = notice_log::withPrefix("Partnership mirror load note: ");
    // Nine rows are left out: four of the partnerships (no code, null name, other business, 17),
    // four of the partners (text amount, object name, number id, "text") and the stray agreement.
    EXPECT_EQ(notes.size(), 9) << notes.join('\n').toStdString();
}

TEST_F(PartnershipMirrorTest, TheBookLoadsOncePerRunOnlyOnlineAndAgainAfterTheSessionIsCleared)
{
    putInCloud(QJsonObject{{"partnerships", QJsonArray{partnershipRow("PSHIP_cloud", "From The Cloud")}},
                           {"partners", QJsonArray{partnerRow("PTR_cloud", "PSHIP_cloud", "Bilal")}}});
    test::fakeConnectivity().set(false);
    // The service learns of the change on its own time, so the test waits for it to report offline
    // before it reads.
    ASSERT_TRUE(test::waitUntil([&] { return !context().service<ConnectivityService>().isOnline(); }));
    EXPECT_TRUE(test::run(repo().getPartnerships(business)).value->isEmpty()) << "offline: nothing loaded";
    test::fakeConnectivity().set(true);
    ASSERT_TRUE(test::waitUntil([&] { return context().service<ConnectivityService>().isOnline(); }));
    // The offline attempt has already used up this run's load, so being online again changes
    // nothing until the session is cleared.
    EXPECT_TRUE(test::run(repo().getPartnerships(business)).value->isEmpty()) << "the load is tried once per run";

    // A local row the document also holds is replaced by the document's.
    db().run("INSERT INTO partners (id, partnership_id, business_id, code, full_name, joining_date, created_at) "
             "VALUES ('PTR_cloud', 'PSHIP_cloud', ?, 'PTR-001', 'Old Name', '2026-01-01', '2026-01-01')",
             {business});
    PartnershipMirror::clearSessionCache();
    // After the clearing, the same call fetches the document. The partner with the id PTR_cloud
    // exists on both sides, and "Old Name" gives way to "Bilal".
    EXPECT_EQ(test::run(repo().getPartnerships(business)).value->size(), 1);
    EXPECT_EQ(db().scalar("SELECT full_name FROM partners WHERE id = 'PTR_cloud'").toString(), "Bilal");
}

TEST_F(PartnershipMirrorTest, ALoadedBookLeavesEachStoredBalanceAsTheLedgerSumsIt)
{
    // The other counter's partner row says 100,000 while the capital rows it sent sum 5,000.25.
    QJsonObject partner = partnerRow("PTR_cloud", "PSHIP_cloud", "Bilal");
    // The claimed 100,000 must not survive the load: the only movement in the document is 500,025
    // paisas, and the stored column has to follow that sum.
    partner.insert("current_capital_balance", 100000.0);
    CapitalTransactionModel t;
    t.id = "CAP_cloud";
    t.partnershipId = "PSHIP_cloud";
    t.partnerId = "PTR_cloud";
    t.partnerName = "Bilal";
    t.businessId = business;
    t.transactionType = "initial_investment";
    t.amount = Money::fromPaisas(500025);
    t.transactionDate = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
    t.createdAt = t.transactionDate;
    putInCloud(QJsonObject{{"partnerships", QJsonArray{partnershipRow("PSHIP_cloud", "From The Cloud")}},
                           {"partners", QJsonArray{partner}},
                           {"partnership_capital_transactions", QJsonArray{QJsonObject::fromVariantMap(t.toMap())}}});
    ASSERT_EQ(test::run(repo().getPartnerships(business)).value->size(), 1);
    // Money::fromDouble gives an optional, and an empty optional is never equal to a value, so an
    // amount that cannot be converted fails here too. The next check asks the repository for the
    // same figure.
    EXPECT_EQ(Money::fromDouble(db().scalar("SELECT current_capital_balance FROM partners WHERE id = 'PTR_cloud'").toDouble()),
              Money::fromPaisas(500025));
    EXPECT_EQ(*test::run(repo().getPartnerCapitalBalance(QStringLiteral("PTR_cloud"))).value, Money::fromPaisas(500025));
}

TEST_F(PartnershipMirrorTest, ABusinessSwitchAndAClearAllLoadTheBookAgain)
{
    putInCloud(QJsonObject{{"partnerships", QJsonArray{partnershipRow("PSHIP_cloud", "From The Cloud")}}});
    test::run(repo().getPartnerships(business));
    // Emptying the table behind the repository's back makes a load visible: if the next read
    // loaded again, the row would return.
    db().run("DELETE FROM partnerships");
    test::run(repo().getPartnerships(business));
    EXPECT_TRUE(idsHere("partnerships").isEmpty()) << "loaded once in this run";

    context().service<AppResetService>().resetAllProvidersForBusinessSwitch();
    test::run(repo().getPartnerships(business));
    EXPECT_EQ(idsHere("partnerships"), QStringList{"PSHIP_cloud"}) << "the switch forgot the loaded book";

    // The row is removed once more, otherwise the one left by the load after the switch would
    // satisfy the last check without any new load.
    db().run("DELETE FROM partnerships");
    PartnershipMirror::clearSessionCache();
    PartnershipMirror::clearSessionCache();
    test::run(repo().getPartnerships(business));
    EXPECT_EQ(idsHere("partnerships"), QStringList{"PSHIP_cloud"}) << "clearing twice is clearing once";
}

TEST_F(PartnershipMirrorTest, AnEmptyDocumentUploadsTheLocalBookAndNoBookUploadsNothing)
{
    putInCloud(QJsonObject{{"partnerships", QJsonArray{}}, {"partners", QJsonArray{}}});
    test::run(repo().getPartnerships(business));
    // Uploads run in the background, so the test waits for them to settle before it looks at the
    // cloud or counts.
    test::run(repo().mirror().settled());
    EXPECT_TRUE(idsIn(cloudBook(), "partnerships").isEmpty()) << "no local book: nothing to send";
    const int uploads = cloud.count("upload ");

    // Inserted by plain SQL, not through the repository, so no repository write asks for a
    // snapshot. The upload that follows has to come from the load finding an empty document beside
    // a local book.
    db().run("INSERT INTO partnerships (id, business_id, name, code, start_date, financial_year, created_at) "
             "VALUES ('PSHIP_local', ?, 'Local', 'PART-1', '2026-01-01', '2026', '2026-01-01')",
             {business});
    PartnershipMirror::clearSessionCache();
    test::run(repo().getPartnerships(business));
    test::run(repo().mirror().settled());
    EXPECT_GT(cloud.count("upload "), uploads);
    const QJsonObject book = cloudBook();
    EXPECT_EQ(idsIn(book, "partnerships"), QStringList{"PSHIP_local"});
    // The cloud document had two tables; the upload writes all eight, the empty ones included. The
    // uploaded row also reads "synced", although the insert above names no sync status.
    EXPECT_EQ(book.keys().size(), 8);
    EXPECT_EQ(book.value("partnerships").toArray().first().toObject().value("_sync_status").toString(), "synced");
}

TEST_F(PartnershipMirrorTest, ABusinessWithoutPartnershipsHasEightEmptyLists)
{
    const QJsonObject book = PartnershipMirror::documentOf(db(), business);
    QStringList keys = PartnershipMirror::documentTables();
    keys.sort();
    // QJsonObject returns its keys in sorted order, hence the sort of the expected names. This
    // check also catches a missing table, which the loop below would take for an empty list.
    EXPECT_EQ(book.keys(), keys);
    for (const QString& table : keys)
        EXPECT_TRUE(book.value(table).toArray().isEmpty()) << table.toStdString();
}

TEST_F(PartnershipMirrorTest, ASnapshotKeepsTheRowsAnotherCounterPutInTheStoredDocument)
{
    putInCloud(QJsonObject{{"partnerships", QJsonArray{partnershipRow("PSHIP_there", "Made On Counter B")}},
                           {"partners", QJsonArray{partnerRow("PTR_there", "PSHIP_there", "Sana")}}});
    // This counter never loaded the book (it was offline at the start of its run).
    test::fakeConnectivity().set(false);
    ASSERT_TRUE(test::waitUntil([&] { return !context().service<ConnectivityService>().isOnline(); }));
    // Spends the run's one load while offline, so this counter stays unaware of PSHIP_there when
    // it makes its own partnership.
    test::run(repo().getPartnerships(business));
    test::fakeConnectivity().set(true);
    ASSERT_TRUE(test::waitUntil([&] { return context().service<ConnectivityService>().isOnline(); }));

    ASSERT_TRUE(test::run(repo().createPartnership(partnership("PSHIP_here", "Made Here"))).ok());
    test::run(repo().mirror().settled());
    const QJsonObject book = cloudBook();
    EXPECT_EQ(idsIn(book, "partnerships"), (QStringList{"PSHIP_here", "PSHIP_there"}));
    // This counter has no partners at all, yet its snapshot must not empty that table in the
    // stored document.
    EXPECT_EQ(idsIn(book, "partners"), QStringList{"PTR_there"});
}

TEST_F(PartnershipMirrorTest, AWriteDoesNotWaitForItsSnapshotAndSnapshotsCoalesce)
{
    // The book's one load is done first, so that it does not fall among the writes being counted.
    test::run(repo().getPartnerships(business));
    const int uploads = cloud.count("upload ");
    {
        // The worker is held until the end of this block. The five creates must succeed meanwhile,
        // which shows that a write does not depend on its snapshot. Waiting for the mirror to
        // settle belongs after the block, once the worker is free.
        test::HeldWorker held(context().service<OfflineDatabase>());
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(test::run(repo().createPartnership(partnership(QString("PSHIP_%1").arg(i), "Shop"))).ok());
        EXPECT_EQ(cloud.count("upload "), uploads) << "the writes returned while their snapshot waits for the worker";
    }
    test::run(repo().mirror().settled());
    EXPECT_EQ(idsIn(cloudBook(), "partnerships"), (QStringList{"PSHIP_0", "PSHIP_1", "PSHIP_2", "PSHIP_3", "PSHIP_4"}));
    EXPECT_LE(cloud.count("upload ") - uploads, 2) << "five writes: one snapshot running and one more after it";
}

TEST_F(PartnershipMirrorTest, TwoBooksSavedApartMergeTableByTable)
{
    // The merge needs the domain's record lists, which are looked up by kDomain below, so
    // registration comes first.
    registerPartnershipMirrorDomains();
    // The common ancestor: one partnership and no partners. Our side then adds PTR_a; the other
    // side adds PSHIP_2 and PTR_b.
    const QJsonObject agreed{{"partnerships", QJsonArray{partnershipRow("PSHIP_1", "Both")}}, {"partners", QJsonArray{}}};
    QJsonObject ours = agreed;
    ours.insert("partners", QJsonArray{partnerRow("PTR_a", "PSHIP_1", "Made Here")});
    QJsonObject theirs = agreed;
    theirs.insert("partnerships", QJsonArray{partnershipRow("PSHIP_1", "Both"), partnershipRow("PSHIP_2", "Made There")});
    theirs.insert("partners", QJsonArray{partnerRow("PTR_b", "PSHIP_1", "Made There")});
    // The minute decides which document is newer. Ours is of 10:01 and theirs of 10:02, so simply
    // taking the newer one would lose PTR_a.
    const auto wrapped = [](const QJsonObject& book, int minute) {
        return QJsonObject{{"updated_at", QDateTime(QDate(2026, 12, 1), QTime(10, minute), Qt::UTC).toString(Qt::ISODateWithMs)},
                           {"data", book}};
    };
    const MirrorReconciliation plan = reconcileMirrorDocuments(wrapped(ours, 1), QJsonValue(wrapped(theirs, 2)), agreed,
                                                               MirrorDomains::recordLists(PartnershipMirror::kDomain));
    // Neither side holds everything, so the plan has to be a merged document to send, not a choice
    // of one of the two.
    ASSERT_EQ(plan.outcome, MirrorReconciliation::Outcome::sendMerged);
    const QJsonObject merged = plan.merged.toObject();
    EXPECT_EQ(idsIn(merged, "partnerships"), (QStringList{"PSHIP_1", "PSHIP_2"}));
    EXPECT_EQ(idsIn(merged, "partners"), (QStringList{"PTR_a", "PTR_b"}));
}

} // namespace
} // namespace tv
