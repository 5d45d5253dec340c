// The salary slips of a business on this device and in its cloud document: one slip per member and
// month, the cloud's slips merged in with this device's winning, and never an upload over a cloud
// copy that could not be read.
#include "core/services/cloud_files.h"
#include "core/services/preferences.h"
#include "features/staff/services/salary_slip_storage.h"
#include "support/fake_cloud_files.h"
#include "support/money_printer.h"

#include <QtCore/QJsonArray>

namespace tv {
namespace {

// Every test in this file saves and syncs under this one business, so its document is the only one
// whose uploads are counted.
const QString kSlipShop = QStringLiteral("biz-1");
// Must stay below kSlipShop, which it is built from: constants of one file are initialised in the
// order they are written.
const QString kDoc = SalarySlipStorage::cloudPath(kSlipShop);

// The bucket as a counter reaches it, with downloads that fail while the counter is online (a
// refused or timed-out read).
class FlakyTransport final : public CloudFiles::Transport {
public:
    // Both arguments are kept by reference, the flag so that a test can turn failures on and off
    // after the transport is installed. They must outlive it.
    FlakyTransport(test::FakeBucket& bucket, const bool& failDownloads) : m_inner(bucket), m_fail(failDownloads) {}
    // Still answers online while downloads fail, so the storage meets a read that went wrong and
    // not the plain offline case.
    bool isOnline() const override { return m_inner.isOnline(); }
    QCoro::Task<BackendResult<QByteArray>> download(QString path) override
    {
        // The failure comes back before the bucket is asked, so it looks the same whether or not a
        // document exists there.
        if (m_fail)
            co_return BackendResult<QByteArray>::failure(BackendError::fromResponse(503, "Service Unavailable"));
        co_return co_await m_inner.download(std::move(path));
    }
    QCoro::Task<BackendResult<QString>> upload(QString path, QByteArray data, QString contentType) override
    {
        // Uploads never fail on account of the flag. An upload made after a failed download would
        // therefore reach the bucket and be counted, which is what the tests look for.
        co_return co_await m_inner.upload(std::move(path), std::move(data), std::move(contentType));
    }

private:
    test::FakeCloudFilesTransport m_inner;
    const bool& m_fail;
};

// Salary and balance start equal, in whole rupees, and the name is just the staff id. A test that
// needs paisas sets totalBalance itself.
SalarySlipModel slip(const char* id, const char* staff, const char* month, qint64 rupees)
{
    SalarySlipModel s;
    s.id = QString::fromLatin1(id);
    s.businessId = kSlipShop;
    s.staffId = QString::fromLatin1(staff);
    s.staffName = s.staffId;
    s.month = QString::fromLatin1(month);
    s.currentSalary = Money::fromRupees(rupees);
    s.totalBalance = Money::fromRupees(rupees);
    s.status = QStringLiteral("Pending");
    return s;
}

// The cloud document as a JSON array of slips. An empty list gives "[]", which is still a document
// and not the same as having no object in the bucket.
QByteArray document(const QList<SalarySlipModel>& slips)
{
    QJsonArray a;
    for (const SalarySlipModel& s : slips)
        a.append(s.toJson());
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

class SalarySlipStorageTest : public test::CloudFileTest {
protected:
    void SetUp() override
    {
        CloudFileTest::SetUp();
        useFlaky();
    }
    // Sets the transport on the current CloudFiles service, so a test that calls restart() has to
    // call this again afterwards.
    void useFlaky() { context().service<CloudFiles>().setTransport(std::make_unique<FlakyTransport>(bucket, failDownloads)); }
    SalarySlipStorage& storage() { return context().service<SalarySlipStorage>(); }
    // "staff/month/id" of each slip, in list order.
    static QStringList keys(const QList<SalarySlipModel>& slips)
    {
        QStringList out;
        for (const SalarySlipModel& s : slips)
            out << s.staffId + u'/' + s.month + u'/' + s.id;
        return out;
    }
    // Reads the bucket directly, past the transport, so it works while downloads are set to fail.
    // With no document the list is empty. Each element must be a readable slip, as the result of
    // fromJson is dereferenced unchecked.
    QStringList cloudKeys() const
    {
        QList<SalarySlipModel> slips;
        for (const QJsonValue& v : QJsonDocument::fromJson(bucket.objects.value(kDoc)).array())
            slips << *SalarySlipModel::fromJson(v.toObject());
        return keys(slips);
    }
    QStringList localKeys() { return keys(test::run(storage().getSlips(kSlipShop))); }

    bool failDownloads = false;
};

TEST_F(SalarySlipStorageTest, OneSlipPerMemberAndMonthKeptAcrossARestart)
{
    bucket.online = false;
    auto& slips = storage();
    ASSERT_TRUE(test::run(slips.saveSlip(kSlipShop, slip("s1", "ali", "2025-03", 25000))));
    ASSERT_TRUE(test::run(slips.saveSlip(kSlipShop, slip("s2", "sara", "2025-03", 18000))));
    // Made again with a new id: it takes the first one's place.
    SalarySlipModel again = slip("s3", "ali", "2025-03", 24193);
    again.totalBalance = Money::fromPaisas(2419355);
    ASSERT_TRUE(test::run(slips.saveSlip(kSlipShop, again)));
    ASSERT_TRUE(test::run(slips.saveSlip(kSlipShop, slip("s4", "ali", "2025-04", 25000))));
    // A new slip goes to the front and a replaced one keeps its place: s1, then s2 s1, then s2 s3
    // once s3 replaces s1, then s4 s2 s3.
    EXPECT_EQ(localKeys(), (QStringList{"ali/2025-04/s4", "sara/2025-03/s2", "ali/2025-03/s3"}));
    // Sara has a slip for March only, so a match on the member alone would wrongly find one here.
    EXPECT_FALSE(test::run(slips.getSlip(kSlipShop, "sara", "2025-04")).has_value());
    EXPECT_TRUE(test::run(slips.getSlips("other-shop")).isEmpty()) << "another business has none";
    EXPECT_TRUE(bucket.uploads.isEmpty()) << "offline: nothing goes up";

    restart();
    useFlaky();
    // Nothing was uploaded before the restart, so this slip can only come from what the device
    // itself kept.
    const std::optional<SalarySlipModel> kept = test::run(storage().getSlip(kSlipShop, "ali", "2025-03"));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->id, "s3");
    EXPECT_EQ(kept->totalBalance, Money::fromPaisas(2419355)) << "to the paisa";
    EXPECT_EQ(localKeys(), (QStringList{"ali/2025-04/s4", "sara/2025-03/s2", "ali/2025-03/s3"}));
}

TEST_F(SalarySlipStorageTest, ASyncMergesTheCloudsSlipsAndUploadsOnlyWhatItRead)
{
    struct Case {
        const char* what;
        QList<SalarySlipModel> cloud; // none: no document yet
        // Kept apart from an empty cloud list, because the bucket then holds no object at all
        // rather than an empty array.
        bool noDocument;
        bool downloadFails;
        QList<SalarySlipModel> local;
        QStringList merged;   // this device's list afterwards
        bool uploads;         // whether the document is written
        QStringList document; // the document afterwards
    };
    // Ids with c come from the cloud and ids with l from this device. aliMar and aliMarHere share
    // member and month but differ in id and amount, so the id in the result tells which one won.
    const SalarySlipModel aliMar = slip("c1", "ali", "2025-03", 25000);
    const SalarySlipModel saraMar = slip("c2", "sara", "2025-03", 18000);
    const SalarySlipModel aliMarHere = slip("l1", "ali", "2025-03", 24000);
    const SalarySlipModel aliApr = slip("l2", "ali", "2025-04", 25000);
    // The merged order is the cloud's, with this device's other slips after it. Cloud c1 c2 with
    // local l1 gives l1 c2, because l1 takes over c1's position.
    const Case cases[] = {
        {"the cloud's slip joins this device's", {saraMar}, false, false, {aliApr}, {"sara/2025-03/c2", "ali/2025-04/l2"}, true,
         {"sara/2025-03/c2", "ali/2025-04/l2"}},
        {"this device's slip of the same member and month wins in its place", {aliMar, saraMar}, false, false, {aliMarHere},
         {"ali/2025-03/l1", "sara/2025-03/c2"}, true, {"ali/2025-03/l1", "sara/2025-03/c2"}},
        {"no document yet: this list is the first", {}, true, false, {aliApr}, {"ali/2025-04/l2"}, true, {"ali/2025-04/l2"}},
        {"a failed download uploads nothing over the cloud", {saraMar}, false, true, {aliApr}, {"ali/2025-04/l2"}, false,
         {"sara/2025-03/c2"}},
        {"the same on both sides: nothing to upload", {aliApr}, false, false, {aliApr}, {"ali/2025-04/l2"}, false, {"ali/2025-04/l2"}},
        {"nothing here and no document: nothing uploaded", {}, true, false, {}, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the memory copy and the stored preference have to go, or slips of the case before
        // would be merged into this one.
        storage().clearMemoryCaches();
        // Offline while the local slips are saved, so that the saves cannot upload before the
        // cloud side is set up.
        bucket.online = false;
        context().preferences().remove(SalarySlipStorage::prefKey(kSlipShop));
        // Saved from last to first, since each new slip goes to the front: the stored list then
        // has the order written in the case.
        for (auto it = c.local.crbegin(); it != c.local.crend(); ++it)
            ASSERT_TRUE(test::run(storage().saveSlip(kSlipShop, *it)));
        bucket.objects.clear();
        bucket.uploads.clear();
        if (!c.noDocument)
            bucket.objects.insert(kDoc, document(c.cloud));
        bucket.online = true;
        failDownloads = c.downloadFails;
        test::run(storage().syncWithCloud(kSlipShop));
        EXPECT_EQ(localKeys(), c.merged);
        // One merge makes one write at most, and a sync that changes nothing in the document makes
        // none.
        EXPECT_EQ(bucket.uploadCount(kDoc), c.uploads ? 1 : 0);
        EXPECT_EQ(cloudKeys(), c.document);
        failDownloads = false;
    }
}

// A document with any slip this device cannot read is not read at all: what was read, uploaded with
// this device's slips, would drop the others for good.
TEST_F(SalarySlipStorageTest, ADocumentNotReadWholeIsLeftAsItIs)
{
    const QJsonObject sara = slip("c2", "sara", "2025-03", 18000).toJson();
    QJsonObject spoiled = sara;
    // Text where an amount belongs makes this one slip unreadable, while the rest of the object
    // stays as it was.
    spoiled.insert("current_salary", "a lot");
    // The second and third documents also hold Sara's good slip. If the storage kept what it could
    // read, c2 would turn up in the local list.
    const struct {
        const char* what;
        QJsonArray elements;
    } cases[] = {
        {"every slip unreadable", {spoiled, QJsonObject{{"total_balance", "none"}}}},
        {"one slip of two unreadable", {sara, spoiled}},
        {"an element that is no slip", {sara, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storage().clearMemoryCaches();
        bucket.online = false;
        context().preferences().remove(SalarySlipStorage::prefKey(kSlipShop));
        ASSERT_TRUE(test::run(storage().saveSlip(kSlipShop, slip("l2", "ali", "2025-04", 25000))));
        // The exact bytes are kept for comparison, as cloudKeys() cannot be used on a document
        // with unreadable slips.
        const QByteArray text = QJsonDocument(c.elements).toJson(QJsonDocument::Compact);
        bucket.objects.clear();
        bucket.uploads.clear();
        bucket.objects.insert(kDoc, text);
        bucket.online = true;
        test::run(storage().syncWithCloud(kSlipShop));
        EXPECT_EQ(bucket.uploadCount(kDoc), 0);
        EXPECT_EQ(bucket.objects.value(kDoc), text);
        EXPECT_EQ(localKeys(), QStringList{"ali/2025-04/l2"}) << "nothing of it taken in";
        // A save while online is a second way to an upload, and it has to respect the unreadable
        // document just as the sync does.
        ASSERT_TRUE(test::run(storage().saveSlip(kSlipShop, slip("l3", "ali", "2025-05", 25000))));
        test::settle();
        EXPECT_EQ(bucket.uploadCount(kDoc), 0) << "nor uploaded over by a save";
        EXPECT_EQ(bucket.objects.value(kDoc), text);
    }
}

TEST_F(SalarySlipStorageTest, ASaveAfterAFailedDownloadWaitsForTheCloudCopy)
{
    bucket.objects.insert(kDoc, document({slip("c2", "sara", "2025-03", 18000)}));
    failDownloads = true;
    // The save still succeeds: keeping the slip on this device does not depend on reaching the
    // cloud copy.
    ASSERT_TRUE(test::run(storage().saveSlip(kSlipShop, slip("l2", "ali", "2025-04", 25000))));
    test::settle();
    EXPECT_EQ(bucket.uploadCount(kDoc), 0) << "the other counter's slip would have been lost";
    EXPECT_EQ(cloudKeys(), QStringList{"sara/2025-03/c2"});

    failDownloads = false;
    ASSERT_TRUE(test::run(storage().saveSlip(kSlipShop, slip("l3", "ali", "2025-05", 25000))));
    // The upload may finish after saveSlip has returned, so the count is waited for and not read
    // at once.
    ASSERT_TRUE(test::waitUntil([&] { return bucket.uploadCount(kDoc) == 1; }));
    // The second save also carries up l2, which had been held back. The cloud's c2 comes first,
    // then the local list, newest first: l3, l2.
    EXPECT_EQ(cloudKeys(), (QStringList{"sara/2025-03/c2", "ali/2025-05/l3", "ali/2025-04/l2"}));
    // The merge goes both ways: the cloud's c2 is now in this device's list too.
    EXPECT_EQ(localKeys(), cloudKeys());
}

} // namespace
} // namespace tv
