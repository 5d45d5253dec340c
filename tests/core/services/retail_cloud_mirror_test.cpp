// The cloud mirror of JSON domains against an in-memory object store and broadcast channel.
#include "core/services/retail_cloud_mirror.h"

#include "core/app_context.h"
#include "core/services/mirror_document_store.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "support/fake_clock.h"
#include "support/fake_mirror_transport.h"
#include "support/test_app.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QSemaphore>
#include <QtCore/QTimer>

namespace tv {
namespace {

using namespace std::chrono_literals;

// Drives the mirror through saves, loads, pulls, record edits, broadcasts and restarts, with an
// in-memory cloud in place of the network. The fake cloud belongs to the fixture and outlives a
// restart of the app, so attach has to follow restartApp to bind the new mirror to it. Tests judge
// the result by the calls and objects the cloud recorded, the domain names signalled on this
// device, and the domain's file. Files are written by a separate writer, so a test waits for it
// before reading, or holds it to see what happens while a write is pending.
const QString kShop = QStringLiteral("7b0c2f5e-0d7a-4d43-9a53-1f7f2b0a9c11");

// Whatever is not a list comes back as an object, so empty or broken text reads as {} and not as
// null.
QJsonValue parse(const QByteArray& text)
{
    const auto doc = QJsonDocument::fromJson(text);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// A file that is missing or cannot be opened reads as empty text. Tests that must tell the two
// apart ask QFile::exists.
QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RetailCloudMirrorTest : public test::AppTest {
protected:
    // The mirror is looked up through the app's current context, so the base set-up has to run
    // before attach.
    void SetUp() override
    {
        AppTest::SetUp();
        attach();
    }

    // (Re)binds the mirror of the current context to the shared fake backend.
    void attach()
    {
        mirror().setTransport(std::make_unique<test::FakeMirrorTransport>(cloud));
        seen.clear();
        // Each call adds another connection, so attach is called once per context; a second call
        // on the same mirror would record every change twice.
        QObject::connect(&mirror(), &RetailCloudMirror::changes, [this](const QString& d) { seen << d; });
    }

    // Looked up afresh at each call, so that after restartApp the tests reach the new context's
    // mirror and not the one that went away.
    RetailCloudMirror& mirror() { return RetailCloudMirror::instance(); }
    QString path(const QString& domain) const { return RetailCloudMirror::storagePath(kShop, domain); }
    // Puts the object straight into the fake's storage, past the transport, so it does not count
    // as an upload in the recorded calls.
    void putRemote(const QString& domain, const QJsonValue& data, const QString& updatedAt)
    {
        cloud.objects.insert(path(domain), RetailCloudMirror::canonicalJson(QJsonObject{{"updated_at", updatedAt}, {"data", data}}));
    }
    // What this device's file of the domain holds once its writes are done.
    QJsonValue localDocument(const QString& domain)
    {
        // Without this wait the file could be read while its latest document is still queued.
        mirror().documents().waitForWrites();
        return parse(fileText(mirror().documentPath(kShop, domain)));
    }
    // Keeps the order of the records, since the tests check positions as well as membership.
    QStringList ids(const QList<QJsonObject>& records)
    {
        QStringList out;
        for (const auto& r : records)
            out << r.value("id").toString();
        return out;
    }

    // Starts at 2026-01-15 10:00 UTC, the time a save is stamped with. The remote times in the
    // tests are chosen to fall before or after it.
    test::FakeClock clock;
    test::FakeMirrorCloud cloud;
    // The domains signalled on this device, in order and with repeats; broadcasts to other devices
    // are in cloud.sent.
    QStringList seen;
};

TEST(RetailCloudMirrorJson, CanonicalTextIsSortedCompactAndStable)
{
    struct Case {
        const char* name;
        QJsonValue value;
        QByteArray text;
    };
    const Case cases[] = {
        {"keys sorted at every depth", QJsonObject{{"b", 1}, {"a", QJsonObject{{"z", true}, {"c", QJsonValue()}}}},
         R"({"a":{"c":null,"z":true},"b":1})"},
        {"list order kept", QJsonArray{3, 1, 2}, "[3,1,2]"},
        {"whole numbers without a fraction", QJsonArray{2.0, -7, 1e15}, "[2,-7,1000000000000000]"},
        {"fractions round-trip", QJsonArray{1.5, 0.1}, "[1.5,0.10000000000000001]"},
        {"escapes", QJsonValue(QStringLiteral("a\"b\\c\nd\x01")), R"("a\"b\\c\nd\u0001")"},
        {"Urdu and emoji as UTF-8", QJsonValue(QStringLiteral("دکان 🛒")), QStringLiteral("\"دکان 🛒\"").toUtf8()},
    };
    for (const auto& c : cases) {
        const QByteArray text = RetailCloudMirror::canonicalJson(c.value);
        EXPECT_EQ(text, c.text) << c.name;
        // What was written reads back to the same value and the same text.
        if (c.value.isObject() || c.value.isArray()) {
            // parse returns only lists and objects, so the two bare strings are left out of this
            // round trip.
            EXPECT_EQ(RetailCloudMirror::canonicalJson(parse(text)), text) << c.name;
        }
    }

    // The same two settings inserted in opposite order must give the same text, or an unchanged
    // document could look changed.
    QJsonObject first;
    first.insert("pos_printer", "POS-80");
    first.insert("currency", "PKR");
    QJsonObject second;
    second.insert("currency", "PKR");
    second.insert("pos_printer", "POS-80");
    EXPECT_EQ(RetailCloudMirror::canonicalJson(first), RetailCloudMirror::canonicalJson(second));
}

TEST(RetailCloudMirrorJson, OnlyKnownSafeDomainNamesAreAccepted)
{
    for (const QString& name : RetailCloudMirror::knownDomains())
        EXPECT_TRUE(RetailCloudMirror::isAcceptedDomain(name)) << name.toStdString();
    // A domain name becomes part of a storage path, so separators and parent steps are refused. So
    // are another letter case, a space, and a well-formed name that is not in the list. "all" is
    // refused because the mirror signals it for a full refresh.
    for (const QString name : {"", "../pos_settings", "pos_settings/x", "POS_SETTINGS", "pos settings", "all", "retail_notes"})
        EXPECT_FALSE(RetailCloudMirror::isAcceptedDomain(name)) << name.toStdString();
}

TEST_F(RetailCloudMirrorTest, SaveStoresTheDocumentEverywhereAndAnnouncesOnlyToOthers)
{
    const QJsonObject settings{{"receipt_footer", "Shukriya"}, {"tax_rate", 17}};
    test::run(mirror().saveDomain(kShop, "pos_settings", settings));

    // Storage is read first, so the upload cannot replace another device's newer document.
    ASSERT_EQ(cloud.calls, (QStringList{"download " + path("pos_settings"), "upload " + path("pos_settings")}));
    const QByteArray uploaded = cloud.objects.value(path("pos_settings"));
    // The exact bytes are compared: "data" sorts before "updated_at", and the time is the fake
    // clock's.
    EXPECT_EQ(uploaded, R"({"data":{"receipt_footer":"Shukriya","tax_rate":17},"updated_at":"2026-01-15T10:00:00.000Z"})");
    EXPECT_EQ(localDocument("pos_settings"), parse(uploaded));
    EXPECT_EQ(cloud.subscribed, "retail_sync_" + kShop);
    ASSERT_EQ(cloud.sent.size(), 1);
    EXPECT_EQ(cloud.sent[0].value("domain").toString(), "pos_settings");
    // The device that made the change gets no signal for it; only the broadcast goes out.
    EXPECT_TRUE(seen.isEmpty());

    // The same value again is only announced, here as well.
    test::run(mirror().saveDomain(kShop, "pos_settings", settings));
    // Still the one upload from the first save, while the broadcasts go from one to two.
    EXPECT_EQ(cloud.count("upload"), 1);
    EXPECT_EQ(cloud.sent.size(), 2);
    EXPECT_EQ(seen, QStringList{"pos_settings"});
}

TEST_F(RetailCloudMirrorTest, ListRecordsAreUpsertedNewestFirstAndDeletedById)
{
    const QString domain = "pos_held_bills";
    test::run(mirror().upsertListRecord(kShop, domain, "b1", {{"id", "b1"}, {"customer", "Ali"}}));
    test::run(mirror().upsertListRecord(kShop, domain, "b2", {{"id", "b2"}, {"customer", "Khalid"}}));
    EXPECT_EQ(ids(test::run(mirror().loadListRecords(kShop, domain))), (QStringList{"b2", "b1"}));

    // An existing id stays where it is and loses the sync queue's own fields.
    test::run(mirror().upsertListRecord(kShop, domain, "b1",
                                        {{"id", "b1"}, {"customer", "Ali Raza"}, {"_sync_status", "pending"}, {"_local_updated_at", "x"}}));
    auto records = test::run(mirror().loadListRecords(kShop, domain));
    ASSERT_EQ(ids(records), (QStringList{"b2", "b1"}));
    EXPECT_EQ(records[1], (QJsonObject{{"id", "b1"}, {"customer", "Ali Raza"}}));

    test::run(mirror().deleteListRecord(kShop, domain, "b2"));
    EXPECT_EQ(ids(test::run(mirror().loadListRecords(kShop, domain))), QStringList{"b1"});
    // One upload for each change so far: b1 added, b2 added, b1 edited, b2 deleted.
    EXPECT_EQ(cloud.count("upload"), 4);

    // Deleting an id that is not there saves the unchanged list, which is only announced.
    seen.clear();
    test::run(mirror().deleteListRecord(kShop, domain, "b9"));
    EXPECT_EQ(cloud.count("upload"), 4);
    EXPECT_EQ(seen, QStringList{domain});

    // A value that is not a list reads as no records.
    test::run(mirror().saveDomain(kShop, domain, QJsonObject{{"id", "b1"}}));
    // The saved object carries an id of its own, yet it must not be taken for a single record.
    EXPECT_TRUE(test::run(mirror().loadListRecords(kShop, domain)).isEmpty());
}

TEST_F(RetailCloudMirrorTest, DownloadsAreThrottledPerDomainUnlessForced)
{
    putRemote("pos_shifts", QJsonArray{QJsonObject{{"id", "s1"}}}, "2026-01-15T09:00:00.000Z");
    const QJsonValue first = test::run(mirror().pullDomain(kShop, "pos_shifts"));
    EXPECT_EQ(first, (QJsonArray{QJsonObject{{"id", "s1"}}}));
    EXPECT_EQ(seen, QStringList{"pos_shifts"});

    putRemote("pos_shifts", QJsonArray{}, "2026-01-15T09:30:00.000Z");
    // The interval is 300 seconds. At 299 the pull answers with the value it already has, although
    // storage now holds a newer, empty list; the extra second further down lets the next pull
    // through.
    clock.advance(299s);
    EXPECT_EQ(test::run(mirror().pullDomain(kShop, "pos_shifts")), first);
    EXPECT_EQ(cloud.count("download"), 1);

    // A missing object is stamped too: no second attempt within the interval.
    EXPECT_TRUE(test::run(mirror().pullDomain(kShop, "staff_payments")).isNull());
    EXPECT_TRUE(test::run(mirror().pullDomain(kShop, "staff_payments")).isNull());
    EXPECT_EQ(cloud.count("download " + path("staff_payments")), 1);

    clock.advance(1s);
    EXPECT_EQ(test::run(mirror().pullDomain(kShop, "pos_shifts")), QJsonArray{});
    EXPECT_EQ(test::run(mirror().pullDomain(kShop, "pos_shifts", true)), QJsonArray{});
    // The three are the first pull, the one after 300 seconds, and the forced one straight after
    // it, which ignores the interval.
    EXPECT_EQ(cloud.count("download " + path("pos_shifts")), 3);
}

TEST_F(RetailCloudMirrorTest, ConcurrentPullsOfOneDomainShareOneDownload)
{
    putRemote("pos_settings", QJsonObject{{"tax_rate", 17}}, "2026-01-15T09:00:00.000Z");
    // Downloads wait at the gate until it is released, which keeps the first pull unfinished while
    // the second one starts.
    test::Gate gate;
    cloud.downloadGate = &gate;
    QJsonValue a, b;
    bool doneA = false, doneB = false;
    // The pointers are parameters and not captures, because a coroutine copies its parameters into
    // its own frame, while captures stay in the lambda object.
    auto pull = [](RetailCloudMirror* m, QJsonValue* out, bool* done) -> QCoro::Task<> {
        *out = co_await m->pullDomain(kShop, "pos_settings", true);
        *done = true;
    };
    // Both pulls are forced, so the interval between downloads cannot be what keeps the count at
    // one; the second has to join the download already under way.
    startDetached(pull(&mirror(), &a, &doneA));
    startDetached(pull(&mirror(), &b, &doneB));
    gate.release();
    ASSERT_TRUE(test::waitUntil([&] { return doneA && doneB; }));
    EXPECT_EQ(cloud.count("download"), 1);
    EXPECT_EQ(a, (QJsonObject{{"tax_rate", 17}}));
    EXPECT_EQ(b, a);
}

TEST_F(RetailCloudMirrorTest, APullResumedUnderAnotherCurrentContextKeepsToItsOwnDevice)
{
    putRemote("pos_settings", QJsonObject{{"tax_rate", 17}}, "2026-01-15T09:00:00.000Z");
    auto counterA = std::make_unique<AppContext>(home() + "/counter-a");
    auto counterB = std::make_unique<AppContext>(home() + "/counter-b");
    // Counter A's mirror is first asked for while counter B is the current context.
    RetailCloudMirror& mirrorOfA = counterA->service<RetailCloudMirror>();
    mirrorOfA.setTransport(std::make_unique<test::FakeMirrorTransport>(cloud));
    test::Gate gate;
    cloud.downloadGate = &gate;

    counterA->makeCurrent();
    // A QCoro task starts running when it is called, so this pull is already on its way before
    // counter B is made current and the gate opens.
    auto pull = mirrorOfA.pullDomain(kShop, "pos_settings", true);
    // While counter A's download waits, counter B becomes the current one.
    counterB->makeCurrent();
    gate.release();
    EXPECT_EQ(test::run(std::move(pull)), (QJsonObject{{"tax_rate", 17}}));

    const QString file = MirrorDocumentStore::fileName(kShop, "pos_settings");
    mirrorOfA.documents().waitForWrites();
    // Three homes are checked: the file belongs in counter A's alone, not in that of the context
    // current at the end of the download, nor in the fixture's.
    EXPECT_TRUE(QFile::exists(counterA->home() + "/mirror/" + file));
    EXPECT_FALSE(QFile::exists(counterB->home() + "/mirror/" + file)) << "counter B's files are not counter A's";
    EXPECT_FALSE(QFile::exists(context().home() + "/mirror/" + file));
    // The gate is local to this test while the cloud belongs to the fixture, so the pointer must
    // not outlive it. Both counters are then closed by hand, while the gate still exists; left to
    // scope exit they would go after it.
    cloud.downloadGate = nullptr;
    counterB.reset();
    counterA.reset();
}

TEST_F(RetailCloudMirrorTest, AnOfflineSaveSurvivesARestartAndGoesUpBeforeTheNextDownload)
{
    putRemote("barcode_settings", QJsonObject{{"format", "code128"}}, "2026-01-15T09:00:00.000Z");
    cloud.online = false;
    test::run(mirror().saveDomain(kShop, "barcode_settings", QJsonObject{{"format", "ean13"}}));
    EXPECT_EQ(cloud.count("upload"), 0);
    // The save itself succeeds offline: the document is kept here and marked as still to be sent.
    EXPECT_TRUE(mirror().hasUnsent(kShop, "barcode_settings"));

    // The restart drops everything held in memory, so both the value and its unsent mark have to
    // come back from disk.
    restartApp();
    attach();
    cloud.online = true;
    const QJsonValue value = test::run(mirror().pullDomain(kShop, "barcode_settings", true));

    // One exchange: storage's older document is read, then replaced by the one saved offline.
    EXPECT_EQ(cloud.calls, (QStringList{"download " + path("barcode_settings"), "upload " + path("barcode_settings")}));
    EXPECT_EQ(value, (QJsonObject{{"format", "ean13"}}));
    EXPECT_EQ(RetailCloudMirror::unwrapData(parse(cloud.objects.value(path("barcode_settings")))), (QJsonObject{{"format", "ean13"}}));
    EXPECT_FALSE(mirror().hasUnsent(kShop, "barcode_settings"));
}

TEST_F(RetailCloudMirrorTest, AnUnsentLocalCopyIsKeptOnlyWhileItIsTheNewer)
{
    struct Case {
        const char* name;
        QString remoteAt;
        QJsonValue expected;
        bool stillUnsent;
    };
    const QJsonObject ours{{"late_fee", 50}};
    const QJsonObject theirs{{"late_fee", 20}};
    // The save is stamped 10:00, so storage is one minute older in the first case and one minute
    // newer in the second.
    const Case cases[] = {
        {"storage older: ours stays", "2026-01-15T09:59:00.000Z", ours, true},
        {"storage newer: theirs wins", "2026-01-15T10:01:00.000Z", theirs, false},
    };
    for (const auto& c : cases) {
        const QString domain = "staff_attendance";
        // Only uploads fail, so the pull can still read storage's document and compare the times.
        cloud.failUploads = true;
        test::run(mirror().saveDomain(kShop, domain, ours));
        ASSERT_TRUE(mirror().hasUnsent(kShop, domain)) << c.name;
        putRemote(domain, theirs, c.remoteAt);

        // The same value is expected from the pull, from a load after it and from the file, so the
        // three cannot drift apart.
        EXPECT_EQ(test::run(mirror().pullDomain(kShop, domain, true)), c.expected) << c.name;
        EXPECT_EQ(test::run(mirror().loadDomain(kShop, domain)), c.expected) << c.name;
        EXPECT_EQ(RetailCloudMirror::unwrapData(localDocument(domain)), c.expected) << c.name;
        EXPECT_EQ(mirror().hasUnsent(kShop, domain), c.stillUnsent) << c.name;
        cloud.failUploads = false;
        mirror().clearMemoryCaches();
    }
}

TEST_F(RetailCloudMirrorTest, BroadcastNamesOutsideTheKnownDomainsAreIgnored)
{
    putRemote("pos_settings", QJsonObject{{"tax_rate", 17}}, "2026-01-15T09:00:00.000Z");
    // Subscribing is what gives the fake its handler; the cases then call it directly, as if
    // another device had broadcast.
    test::run(mirror().subscribeBusiness(kShop));
    ASSERT_TRUE(cloud.handler);

    struct Case {
        QJsonObject payload;
        QStringList downloads;
        QStringList changes;
    };
    // An ignored name causes neither a download nor a signal. A payload without a domain is
    // signalled as "all" with no download, "invoices" is passed on without one, and "pos_settings"
    // is downloaded and then signalled.
    const Case cases[] = {
        {{{"domain", "../../secrets"}}, {}, {}},
        {{{"domain", "pos_settings/../x"}}, {}, {}},
        {{{"domain", "POS_SETTINGS"}}, {}, {}},
        {{{"domain", QString(65, 'a')}}, {}, {}},
        {{{"domain", "retail_notes"}}, {}, {}},
        {{{"domain", 42}}, {}, {}},
        {{}, {}, {"all"}},
        {{{"domain", "invoices"}}, {}, {"invoices"}},
        {{{"domain", "pos_settings"}, {"ts", 1}}, {"download " + path("pos_settings")}, {"pos_settings"}},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(QJsonDocument(c.payload).toJson(QJsonDocument::Compact));
        cloud.calls.clear();
        seen.clear();
        notice_log::clear();
        cloud.handler(c.payload);
        // The handler returns before the pull it may have started is done, so the event loop has
        // to run before anything is checked.
        test::settle();
        EXPECT_EQ(cloud.calls, c.downloads) << name.toStdString();
        EXPECT_EQ(seen, c.changes) << name.toStdString();
        const bool ignored = c.downloads.isEmpty() && c.changes.isEmpty();
        // An ignored broadcast leaves exactly one note and an accepted one leaves none. The log is
        // cleared before each case, so the count is that case's own.
        EXPECT_EQ(notice_log::withPrefix("RetailCloudMirror broadcast note: ").size(), ignored ? 1 : 0) << name.toStdString();
    }
    // A refused name must not have become part of a stored key either.
    for (const QString& key : context().preferences().keys())
        EXPECT_FALSE(key.contains("..") || key.contains("secrets")) << key.toStdString();
}

TEST_F(RetailCloudMirrorTest, FullRefreshPullsTheNineDomainsThenAnnouncesAllOnce)
{
    putRemote("pos_settings", QJsonObject{{"tax_rate", 17}}, "2026-01-15T09:00:00.000Z");
    test::run(mirror().pullAllDomains(kShop));
    // Storage holds only one of the nine; the other eight are asked for as well and found missing.
    EXPECT_EQ(cloud.count("download"), 9);
    // pos_settings did change, but a full refresh gives one signal for everything in place of one
    // for each domain.
    EXPECT_EQ(seen, QStringList{"all"});
    EXPECT_EQ(cloud.subscribed, "retail_sync_" + kShop);
}

TEST_F(RetailCloudMirrorTest, AnOlderInstallsPreferenceCopyIsReadAndMovedToItsFile)
{
    struct Case {
        const char* name;
        QString stored;
        QJsonValue expected;
        bool moved;
    };
    // Older text may be a full document or just the list, and both have to load. Text that cannot
    // be parsed loads as null and stays in the preferences, and no file is made from it.
    const Case cases[] = {
        {"document", R"({"data":[{"id":"a1"}],"updated_at":"2026-01-15T09:00:00Z"})", QJsonArray{QJsonObject{{"id", "a1"}}}, true},
        {"bare list", R"([{"id":"a2"}])", QJsonArray{QJsonObject{{"id", "a2"}}}, true},
        {"corrupt: left where it is", "{not json", QJsonValue(), false},
    };
    const QString key = RetailCloudMirror::prefsKey(kShop, "item_attributes");
    for (const auto& c : cases) {
        // The file is removed first, since one left by the previous case would answer in place of
        // the preferences.
        QFile::remove(mirror().documentPath(kShop, "item_attributes"));
        restartApp();
        attach();
        // Written after the restart and before the first load, so that load is the one that finds
        // the older copy.
        context().preferences().setValue(key, c.stored);
        EXPECT_EQ(test::run(mirror().loadDomain(kShop, "item_attributes")), c.expected) << c.name;
        EXPECT_EQ(context().preferences().contains(key), !c.moved) << c.name;

        // The next start reads the file, not the preferences.
        restartApp();
        attach();
        EXPECT_EQ(test::run(mirror().loadDomain(kShop, "item_attributes")), c.expected) << c.name;
        EXPECT_EQ(QFile::exists(mirror().documentPath(kShop, "item_attributes")), c.moved) << c.name;
    }
    // Loading works from this device alone, so none of these cases reaches the cloud.
    EXPECT_TRUE(cloud.calls.isEmpty());
    // Without a shop there is nothing to look up, and the load gives null.
    EXPECT_TRUE(test::run(mirror().loadDomain(QString(), "item_attributes")).isNull());
}

// Holds the mirror's file writer until released, so a test sees a write still pending.
class HeldWriter {
public:
    explicit HeldWriter(MirrorDocumentStore& store)
    {
        // The job shares ownership of both semaphores, because the destructor releases it without
        // waiting for it to end; it may still be using them after this object is gone.
        store.writer().start([started = m_started, gate = m_gate] {
            started->release();
            gate->acquire();
        });
        // Returns only once the job is running and occupies the writer, so whatever is queued
        // afterwards waits behind it.
        m_started->acquire();
    }
    ~HeldWriter() { release(); }
    // May be called more than once: the flag lets the gate open a single time. The destructor
    // calls it too, so a test that leaves early does not leave the writer blocked.
    void release()
    {
        if (!m_released)
            m_gate->release();
        m_released = true;
    }

private:
    std::shared_ptr<QSemaphore> m_started = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    bool m_released = false;
};

// A book of a few thousand vouchers: megabytes of text.
QJsonArray bigBook(int count, const QString& note)
{
    // The same arguments give an equal book, so a test can build it again to compare and need not
    // keep a copy.
    QJsonArray book;
    for (int i = 0; i < count; ++i)
        book.append(QJsonObject{{"id", QStringLiteral("v-%1").arg(i)}, {"number", i}, {"note", note},
                                {"lines", QJsonArray{QJsonObject{{"item", "Basmati chawal 5kg"}, {"qty", 2}, {"rate", 1850.5}},
                                                     QJsonObject{{"item", "Desi ghee 1kg"}, {"qty", 1}, {"rate", 2400}}}},
                                {"created_at", "2026-01-15T10:00:00.000Z"}});
    return book;
}

TEST_F(RetailCloudMirrorTest, ASavedDomainLivesInItsOwnFileAndSurvivesARestart)
{
    cloud.online = false;
    const QJsonObject settings{{"receipt_footer", "Shukriya"}, {"tax_rate", 17}};
    test::run(mirror().saveDomain(kShop, "pos_settings", settings));
    // Closed at once: the write still queued is finished before the context goes.
    restartApp();
    attach();

    EXPECT_EQ(test::run(mirror().loadDomain(kShop, "pos_settings")), settings);
    // Read without waiting for the writer, because the context that queued the write finished it
    // on closing.
    EXPECT_EQ(RetailCloudMirror::unwrapData(parse(fileText(mirror().documentPath(kShop, "pos_settings")))), settings);
    EXPECT_FALSE(context().preferences().contains(RetailCloudMirror::prefsKey(kShop, "pos_settings")))
        << "the document is not kept in the preferences";
    // The raw text is searched too, in case the document was kept under some other key.
    EXPECT_FALSE(fileText(context().preferences().filePath()).contains("Shukriya"));
    EXPECT_TRUE(mirror().hasUnsent(kShop, "pos_settings"));
}

TEST_F(RetailCloudMirrorTest, ABigSaveReturnsAndTheLoopTurnsBeforeItsFileIsWritten)
{
    cloud.online = false;
    const QString domain = "staff_attendance";
    const QJsonArray book = bigBook(3000, QStringLiteral("Ali Traders, Saddar Bazaar. ").repeated(10));
    QStringList order;
    {
        // The writer stays held to the end of this block. Waiting for writes inside it would never
        // return, so that wait comes after the closing brace.
        HeldWriter held(mirror().documents());
        QTimer::singleShot(0, [&] { order << "loop turned"; });
        test::run(mirror().saveDomain(kShop, domain, book));
        order << "save returned";
        test::settle();
        if (!QFile::exists(mirror().documentPath(kShop, domain)))
            order << "file not yet written";
        // Memory answers meanwhile, even with its cache of values dropped.
        mirror().clearMemoryCaches();
        // The file does not exist yet and the cached values are gone, so the answer has to come
        // from the document still waiting to be written.
        EXPECT_EQ(test::run(mirror().loadDomain(kShop, domain)), book);
    }
    mirror().documents().waitForWrites();
    order << "file written";
    // The save may give the loop a turn of its own while its text is made; the file waits either way.
    order.removeAll("loop turned");
    EXPECT_EQ(order, (QStringList{"save returned", "file not yet written", "file written"}));
    // The note is 28 characters repeated 10 times, so 3000 vouchers hold 840,000 characters of
    // notes alone; the lines and other fields take the text past a million.
    EXPECT_GT(fileText(mirror().documentPath(kShop, domain)).size(), 1'000'000);
    EXPECT_EQ(RetailCloudMirror::unwrapData(localDocument(domain)), book);
}

TEST_F(RetailCloudMirrorTest, QuickSavesOfOneDomainEndWithTheLatestOnDisk)
{
    struct Case {
        const char* name;
        bool writerHeld;
        int entries;
    };
    // Each size runs with the writer blocked and with it free, so that the two saves meet both as
    // queued writes and as writes already under way.
    const Case cases[] = {
        {"small saves while the writer is busy", true, 3},
        {"small saves as they come", false, 3},
        {"big saves while the writer is busy", true, 2000},
        {"big saves as they come", false, 2000},
    };
    cloud.online = false;
    const QString domain = "staff_attendance";
    for (const auto& c : cases) {
        std::optional<HeldWriter> held;
        if (c.writerHeld)
            held.emplace(mirror().documents());
        // Started together, not one after the other: the later one may overtake the earlier.
        startDetached(mirror().saveDomain(kShop, domain, bigBook(c.entries, "first")));
        // Neither save is awaited, so this one can start before the first is done. The value saved
        // last has to win in memory and in the file.
        startDetached(mirror().saveDomain(kShop, domain, bigBook(c.entries, "second")));
        // Lets a held writer go; in the cases that never held it this does nothing.
        held.reset();
        // Waits for memory to show the second book; the file is compared after that, once its own
        // writes are done.
        test::waitUntil([&] { return test::run(mirror().loadDomain(kShop, domain)) == bigBook(c.entries, "second"); });
        EXPECT_EQ(RetailCloudMirror::unwrapData(localDocument(domain)), bigBook(c.entries, "second")) << c.name;
        EXPECT_TRUE(mirror().hasUnsent(kShop, domain)) << c.name;
    }
}

} // namespace
} // namespace tv
