// The cashier roster store over this PC's preferences and the shop's mirror list: what the owner
// adds, edits, stops, renews and removes is stored before it shows, never with the PIN digits,
// stays removed against another device's copy, comes back from the recycle bin without a PIN, and
// is refused on a cashier's counter.
#include "features/cashiers/state/cashier_allocation_notifier.h"

#include "core/offline/connectivity_service.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/mirror_document_store.h"
#include "core/services/preferences.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/clock.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/fake_clock.h"
#include "support/fake_mirror_transport.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>

#include <functional>

namespace tv {
namespace {

// Drives the roster store through the real preferences, mirror, recycle bin and device session,
// with fakes for the PIN server, cloud storage, connectivity and the clock. A test makes a change
// through the notifier and then compares up to four places: the published state, the text in the
// preferences, the mirrored list and the calls recorded by the PIN desk. The fixture owns the
// desk, the cloud and the clock, so they outlive a simulated restart, while the notifier and its
// PIN service are set up again. roster() has to be the way to the notifier, because it installs
// the fake PIN service before the first load. Connectivity starts switched off, so device calls
// that are still owed wait until a test switches it on.
const QString kShop = QStringLiteral("d0000000-0000-4000-8000-0000000000c7");

// The server side of the PINs: the calls the roster makes, and the PIN it hands out next.
struct PinDesk {
    // Each call is one text joined with '|', for example "issue|id|name|slot", so a test can
    // compare both the order and the arguments.
    QStringList calls;
    // Left empty, it plays a server that hands out no PIN.
    std::optional<QString> nextPin = QStringLiteral("4821");
    // The answer given to revoke, setAccess and remove; false plays a server that did not take the
    // call.
    bool told = true;
    // When set, an issue waits for it to open.
    test::Gate* issueGate = nullptr;
};

// Holds only a reference to the desk. The notifier owns this object and a restart brings a new
// one, yet the recorded calls go on in the same list.
class FakePins final : public CashierPinService {
public:
    explicit FakePins(PinDesk& desk) : m_desk(desk) {}
    QCoro::Task<std::optional<QString>> issue(QString cashierId, QString cashierName, QString cashierSlot) override
    {
        // Recorded before the wait, so a test can see that the request has arrived while its
        // answer is still held back.
        m_desk.calls << QStringList{"issue", cashierId, cashierName, cashierSlot}.join('|');
        // The pointer is copied first, so a test may clear issueGate while this call waits: the
        // call goes on with its own gate, and later ones do not wait.
        if (test::Gate* gate = m_desk.issueGate) {
            QCoro::Task<> waiting = gate->wait();
            co_await waiting;
        }
        // A copy: a named value handed to co_return is moved out.
        co_return std::optional<QString>(m_desk.nextPin);
    }
    QCoro::Task<bool> revoke(QString cashierId) override
    {
        m_desk.calls << "revoke|" + cashierId;
        co_return m_desk.told;
    }
    QCoro::Task<bool> setAccess(bool enabled, QString cashierId, QString cashierName, QString sessionId) override
    {
        // "on" and "off" are also the names under which the roster stores a switch it still owes,
        // see owed().
        m_desk.calls << QStringList{enabled ? "on" : "off", cashierId, cashierName, sessionId}.join('|');
        co_return m_desk.told;
    }
    QCoro::Task<bool> remove(QString cashierId, QString cashierName, QString sessionId) override
    {
        m_desk.calls << QStringList{"remove", cashierId, cashierName, sessionId}.join('|');
        co_return m_desk.told;
    }

private:
    PinDesk& m_desk;
};

class CashierAllocationStoreTest : public test::AppTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since attach() needs its application context. The
        // clock is replaced before attach() so that the services started there already run on the
        // fake time.
        AppTest::SetUp();
        Clock::setInstance(&clock);
        // This switch is separate from cloud.online: with it off the mirror can still reach the
        // fake storage, but owed device calls are not sent.
        test::fakeConnectivity().set(false);
        attach();
    }
    void TearDown() override
    {
        // The folder standing in for the preference file is removed before the base class cleans
        // up. The clock is unhooked here as well, because the fake one dies with the fixture.
        unblockPreferences();
        test::fakeConnectivity().set(true);
        Clock::setInstance(nullptr);
        AppTest::TearDown();
    }
    void attach()
    {
        context().makeCurrent();
        // A new transport over the same cloud object, so what was uploaded before a restart is
        // still found after it.
        context().service<RetailCloudMirror>().setTransport(std::make_unique<test::FakeMirrorTransport>(cloud));
        test::run(context().service<ConnectivityService>().initialize());
        test::run(BusinessService::instance().setActiveBusinessId(kShop));
    }
    void restart()
    {
        restartApp();
        // A new notifier may be placed at the address of the old one; without this reset roster()
        // would take it for the old one and leave it without the fake PIN service.
        m_pinsFor = nullptr;
        attach();
    }
    CashierAllocationNotifier& roster()
    {
        CashierAllocationNotifier& r = cashierAllocationProvider();
        // Set up once per notifier. The PIN service must be in place before the load, because a
        // load may already send owed calls, and m_pinsFor is set first so that a nested roster()
        // call does not start the set-up again.
        if (m_pinsFor != &r) {
            r.setPinService(std::make_unique<FakePins>(desk));
            m_pinsFor = &r;
            test::run(r.loadAllocations(false));
        }
        return r;
    }
    std::optional<IssuedCashierPin> add(const QString& name, const QString& start, const QString& end, const QString& slot = {},
                                        const QString& counter = {}, std::optional<QString> phone = {})
    {
        // addAllocation() takes the end before the start, with phone and slot between them. These
        // are plain texts, so a swapped pair would compile; this helper lets the tests write
        // start, then end.
        return test::run(roster().addAllocation(name, counter, end, std::move(phone), slot, start));
    }
    QStringList names() { return namesOf(roster().state().allocations); }
    static QStringList namesOf(const QList<CashierAllocationModel>& list)
    {
        QStringList out;
        for (const CashierAllocationModel& e : list)
            out << e.cashierName;
        return out;
    }
    std::optional<CashierAllocationModel> entryNamed(const QString& name)
    {
        // Compares the name exactly as kept, spaces and case included. The result is a copy and
        // does not follow later changes to the roster.
        for (const CashierAllocationModel& e : roster().state().allocations)
            if (e.cashierName == name)
                return e;
        return std::nullopt;
    }
    Preferences& prefs() { return context().preferences(); }
    // The roster as this PC stores it.
    QList<QJsonObject> storedRecords()
    {
        QList<QJsonObject> out;
        // A missing or unreadable text gives an empty list, so a size check is needed where a test
        // must prove that something was stored.
        const QString text = prefs().getString(CashierAllocationNotifier::kListKeyPrefix + kShop).value_or(QString());
        for (const QJsonValue& v : QJsonDocument::fromJson(text.toUtf8()).array())
            out << v.toObject();
        return out;
    }
    static QJsonObject recordOf(const QList<QJsonObject>& records, const QString& id)
    {
        for (const QJsonObject& r : records)
            if (r.value("id").toString() == id)
                return r;
        // The empty object makes value() undefined, which is not null. A check such as
        // value("phone").isNull() therefore fails when the record itself is missing.
        return {};
    }
    QList<QJsonObject> mirrored() { return test::run(context().service<RetailCloudMirror>().loadListRecords(kShop, CashierAllocationNotifier::kDomain)); }
    QString cloudPath() const { return RetailCloudMirror::storagePath(kShop, CashierAllocationNotifier::kDomain); }
    // Every text in which this PC and storage keep the roster: the preference file, the mirror's
    // own file of the document, and storage's copy.
    QString everyStoredText()
    {
        RetailCloudMirror& mirror = context().service<RetailCloudMirror>();
        // The mirror writes its files in the background; without the wait the text read below
        // could be from before the last change.
        mirror.documents().waitForWrites();
        QString all;
        for (const QString& path : {prefs().filePath(), mirror.documentPath(kShop, CashierAllocationNotifier::kDomain)}) {
            QFile file(path);
            // A file that cannot be opened adds nothing, so an absence check should be paired with
            // one showing that the digits would be found, as the tests on older entries do for the
            // mirrored copy.
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all + QString::fromUtf8(cloud.objects.value(cloudPath()));
    }
    // Another device's copy of the list arrives in storage.
    void putCloudList(const QJsonArray& records)
    {
        // Stamped one second ahead of the fake clock, so the copy counts as newer than what this
        // PC has just written.
        cloud.objects.insert(cloudPath(), RetailCloudMirror::canonicalJson(QJsonObject{
                                              {"updated_at", clock.now().addSecs(1).toUTC().toString(Qt::ISODateWithMs)}, {"data", records}}));
        // Past the mirror's reuse of its last pull.
        clock.advance(std::chrono::seconds(RetailCloudMirror::kPullInterval) + std::chrono::seconds(1));
    }
    // Nothing can be written to the preference file: a folder stands where it was.
    void blockPreferences()
    {
        // Removing the file is asserted, so something must have been written to the preferences
        // before this is called. Opening a folder for writing fails, which makes each later save
        // fail while reads of the values held in memory still work.
        const QString path = prefs().filePath();
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkpath(path));
        m_blocked = path;
    }
    void unblockPreferences()
    {
        // Does nothing unless blocked, so a test may call it and TearDown may call it again. It
        // takes away the folder only; the earlier file is not put back here.
        if (!m_blocked.isEmpty())
            QDir(m_blocked).removeRecursively();
        m_blocked.clear();
    }
    // The digits standing on their own, not inside an id or a time stamp.
    static bool holdsPin(const QString& text, const QString& pin)
    {
        // A hex digit or a dash on either side rules a match out. The 4821 in "pin_code":"4821" is
        // found, while the one in an id part like 00004821-0000 is not; ids are made of hex digits
        // and could hold a PIN by chance.
        return text.contains(QRegularExpression("(?<![0-9A-Fa-f-])" + pin + "(?![0-9A-Fa-f-])"));
    }
    // The device calls this PC still owes, as "call|cashier id".
    QStringList owed()
    {
        // The order of the list is the order in which the calls will be sent, so tests compare it
        // whole.
        QStringList out;
        const QString text = prefs().getString(CashierAllocationNotifier::kOwedCallsKey).value_or(QString());
        for (const QJsonValue& v : QJsonDocument::fromJson(text.toUtf8()).array())
            out << v["call"].toString() + "|" + v["cashier_id"].toString();
        return out;
    }
    DeviceSessionService& device() { return context().service<DeviceSessionService>(); }
    void becomeCashier(const QString& name, const QString& sessionId = {})
    {
        QVariantMap session{{"role", "cashier"}, {"permission_level", 5}, {"device_name", name}};
        // Without an id the session carries no key for it at all, which leaves the device name as
        // the way to find its roster entry.
        if (!sessionId.isEmpty())
            session.insert("id", sessionId);
        device().setSession(session);
    }
    void becomeOwner() { device().setSession({{"role", "owner"}, {"permission_level", 4}}); }

    // The time moves when a test advances it, so stamps can be compared exactly, without a
    // tolerance.
    test::FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)};
    test::FakeMirrorCloud cloud;
    PinDesk desk;
    // Compared by address and not used to reach the notifier; null means the next roster() call
    // must do the set-up.
    CashierAllocationNotifier* m_pinsFor = nullptr;
    QString m_blocked;
};

TEST_F(CashierAllocationStoreTest, TheOwnerAddsEditsStopsAndRenewsWhatIsStored)
{
    CashierAllocationNotifier& r = roster();
    // The outer spaces and the blank counter and slot are deliberate: texts are trimmed first, and
    // what is then empty gets a default, "Main Counter" and "Custom Shift".
    const auto bilal = add(" Bilal ", "14:30", "22:00", "", " ", std::optional<QString>(" 0300 1234567 "));
    ASSERT_TRUE(bilal) << r.lastError().toStdString();
    EXPECT_EQ(bilal->pin, "4821") << "the PIN is handed over once";
    const CashierAllocationModel& b = bilal->entry;
    EXPECT_EQ(b.cashierName, "Bilal");
    EXPECT_EQ(b.counterName, "Main Counter");
    EXPECT_EQ(b.slotName, "Custom Shift");
    EXPECT_EQ(b.phone, "0300 1234567");
    EXPECT_EQ(b.businessId, kShop);
    EXPECT_TRUE(b.isActive);
    EXPECT_EQ(b.pinGeneratedAt, clock.now().toLocalTime());
    // The digits travel beside the entry, not in it. The entry itself keeps only the time at which
    // the PIN was made.
    EXPECT_FALSE(b.pinCode);
    // The server gets the slot as it is displayed, 14:30 having become 02:30 PM, and not the
    // stored times.
    EXPECT_EQ(desk.calls, QStringList{"issue|" + b.id + "|Bilal|Custom Shift (02:30 PM - 10:00 PM)"});

    desk.nextPin = "7315";
    const auto khalid = add("Khalid", "08:00", "14:30", "Morning Shift", "Counter 2");
    ASSERT_TRUE(khalid);
    EXPECT_EQ(names(), (QStringList{"Khalid", "Bilal"})) << "in order of the start time";
    EXPECT_FALSE(add("   ", "08:00", "16:00")) << "no name, no entry";
    EXPECT_EQ(r.lastError(), CashierAllocationNotifier::kNameNeeded);
    // Still two: the refused blank name has left no record behind.
    EXPECT_EQ(storedRecords().size(), 2);
    EXPECT_EQ(mirrored().size(), 2) << "shared with the shop's other devices";

    // The editor saves what the owner saw: an emptied phone is cleared.
    CashierAllocationModel edited = b;
    edited.phone.reset();
    edited.counterName = "Counter 3";
    ASSERT_TRUE(test::run(r.updateAllocation(edited)));
    EXPECT_EQ(entryNamed("Bilal"), edited);
    EXPECT_TRUE(recordOf(storedRecords(), b.id).value("phone").isNull());
    EXPECT_TRUE(recordOf(mirrored(), b.id).value("phone").isNull());
    EXPECT_EQ(recordOf(mirrored(), b.id).value("counter_name").toString(), "Counter 3");
    // An update must find its id in the roster; an unknown one is refused and not added as a new
    // entry.
    CashierAllocationModel stranger = edited;
    stranger.id = "no-such-entry";
    EXPECT_FALSE(test::run(r.updateAllocation(stranger)));
    EXPECT_EQ(r.lastError(), CashierAllocationNotifier::kNotInRoster);

    ASSERT_TRUE(test::run(r.toggleCashierAccess(b.id, false)));
    // The last part is empty because no device session is bound to this entry yet.
    EXPECT_EQ(desk.calls.last(), "off|" + b.id + "|Bilal|");
    EXPECT_FALSE(entryNamed("Bilal")->isActive);
    EXPECT_EQ(recordOf(storedRecords(), b.id).value("is_active"), QJsonValue(false));
    EXPECT_EQ(recordOf(mirrored(), b.id).value("is_active"), QJsonValue(false));

    // Moves the clock away from the time of the first PIN; at the same moment, a renewal that
    // forgot to stamp the entry would pass unnoticed.
    clock.advance(std::chrono::minutes(5));
    desk.nextPin = "9090";
    EXPECT_EQ(test::run(r.regeneratePin(khalid->entry.id)), "9090");
    EXPECT_EQ(entryNamed("Khalid")->pinGeneratedAt, clock.now().toLocalTime());
    EXPECT_FALSE(test::run(r.regeneratePin("no-such-entry")));

    // Read after all three PINs were issued, so one check covers adding, editing, stopping and
    // renewing. holdsPin() is needed because the ids in this text are not chosen by the test.
    const QString stored = everyStoredText();
    for (const char* pin : {"4821", "7315", "9090"})
        EXPECT_FALSE(holdsPin(stored, pin)) << pin << " is kept nowhere";
    EXPECT_TRUE(recordOf(mirrored(), khalid->entry.id).value("pin_code").isNull());

    const QList<CashierAllocationModel> before = r.state().allocations;
    restart();
    EXPECT_EQ(roster().state().allocations, before) << "the roster reads back after a restart";
}

// A double click on "Generate New PIN" must not leave two PINs issued, one of them shown as revoked.
TEST_F(CashierAllocationStoreTest, ASecondRenewalWhileOneRunsIsRefused)
{
    CashierAllocationNotifier& r = roster();
    const CashierAllocationModel bilal = add("Bilal", "08:00", "16:00")->entry;
    // Drops the call made by the adding, so the counts below speak of renewals alone.
    desk.calls.clear();
    test::Gate gate;
    desk.issueGate = &gate;
    desk.nextPin = "5930";
    // Started but not run to its end: the gate holds the server's answer, and the wait below makes
    // sure the request is really out before the second attempt.
    QCoro::Task<std::optional<QString>> first = r.regeneratePin(bilal.id);
    ASSERT_TRUE(test::waitUntil([&] { return desk.calls.size() == 1; }));
    EXPECT_TRUE(r.isRenewingPin(bilal.id));

    // This one finishes although the gate is still closed, so the refusal comes without asking the
    // server.
    EXPECT_EQ(test::run(r.regeneratePin(bilal.id)), std::nullopt);
    EXPECT_EQ(r.lastError(), CashierAllocationNotifier::kPinBeingRenewed);
    EXPECT_EQ(desk.calls.size(), 1) << "the server is asked once";

    // Cleared before the release, so that the later renewal does not wait on this gate.
    desk.issueGate = nullptr;
    gate.release();
    EXPECT_EQ(test::run(std::move(first)), "5930");
    EXPECT_FALSE(r.isRenewingPin(bilal.id));
    desk.nextPin = "6044";
    EXPECT_EQ(test::run(r.regeneratePin(bilal.id)), "6044") << "once done, the next renewal runs";
    EXPECT_EQ(desk.calls.size(), 2);
}

// The editor's save changes its own fields only: a stop, the PIN's time and the bound device
// that reached the entry after the form was filled stay as stored.
TEST_F(CashierAllocationStoreTest, AnEditChangesOnlyTheEditedFields)
{
    CashierAllocationNotifier& r = roster();
    CashierAllocationModel bilal = add("Bilal", "08:00", "16:00", "Morning Shift", "Counter 1", QStringLiteral("03001234567"))->entry;
    // Binds a device and then stops the entry, giving it two values that the edit form does not
    // set and that must come through the edit.
    bilal.deviceSessionId = "session-7";
    ASSERT_TRUE(test::run(r.updateAllocation(bilal)));
    ASSERT_TRUE(test::run(r.toggleCashierAccess(bilal.id, false)));
    // Read again from the roster, because the local copy was made before the stop and still says
    // active.
    const CashierAllocationModel held = *entryNamed("Bilal");

    const CashierEntryEdit edit{.cashierName = "Bilal Khan", .phone = std::nullopt, .counterName = "Counter 2",
                                .slotName = "Evening Shift", .startTime = "16:00", .endTime = "23:00"};
    ASSERT_TRUE(test::run(r.editAllocation(bilal.id, edit)));
    const std::optional<CashierAllocationModel> edited = entryNamed("Bilal Khan");
    ASSERT_TRUE(edited);
    // Built from the entry as held, with the six edited fields put over it, so any other field the
    // edit touched shows up as a difference.
    CashierAllocationModel expected = held;
    expected.cashierName = "Bilal Khan";
    expected.phone.reset();
    expected.counterName = "Counter 2";
    expected.slotName = "Evening Shift";
    expected.startTime = "16:00";
    expected.endTime = "23:00";
    EXPECT_EQ(*edited, expected);
    EXPECT_FALSE(edited->isActive) << "the stop stays";
    EXPECT_EQ(recordOf(storedRecords(), bilal.id).value("is_active"), QJsonValue(false));
    EXPECT_EQ(recordOf(mirrored(), bilal.id).value("counter_name").toString(), "Counter 2");

    EXPECT_FALSE(test::run(r.editAllocation("no-such-entry", edit)));
    EXPECT_EQ(r.lastError(), CashierAllocationNotifier::kNotInRoster);
}

TEST_F(CashierAllocationStoreTest, NoPinFromTheServerIsNoPinAtAll)
{
    CashierAllocationNotifier& r = roster();
    // Two answers count as no PIN: none at all, and a text of three digits, which is too short to
    // be accepted.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>("123")}) {
        desk.nextPin = answer;
        // The round without any answer adds Khalid and the round with "123" adds Bilal; the
        // renewal check further down relies on Khalid being there.
        const QString name = answer ? "Bilal" : "Khalid";
        const auto added = add(name, "08:00", "16:00");
        ASSERT_TRUE(added) << "the entry is kept all the same";
        EXPECT_FALSE(added->pin) << "no PIN drawn here: no counter would take it";
        EXPECT_FALSE(added->entry.hasPin());
        EXPECT_TRUE(r.lastNotice().contains(CashierAllocationNotifier::kNoPinIssued)) << r.lastNotice().toStdString();
        // A time without a PIN would make the entry look as if it had one, so the stored time must
        // stay null.
        EXPECT_TRUE(recordOf(storedRecords(), added->entry.id).value("pin_generated_at").isNull());
    }
    const CashierAllocationModel held = *entryNamed("Khalid");
    desk.nextPin.reset();
    EXPECT_FALSE(test::run(r.regeneratePin(held.id)));
    EXPECT_EQ(r.lastError(), CashierAllocationNotifier::kNoPinIssued);
    // A failed renewal leaves the whole entry as it was.
    EXPECT_EQ(entryNamed("Khalid"), held);
}

TEST_F(CashierAllocationStoreTest, AChangeStorageHasNotTakenIsSaidAndSentLater)
{
    CashierAllocationNotifier& r = roster();
    // Only storage is out of reach here; the preferences can still be written, so the change
    // succeeds and carries a notice instead of an error.
    cloud.online = false;
    const auto bilal = add("Bilal", "08:00", "16:00");
    ASSERT_TRUE(bilal) << "kept on this PC";
    EXPECT_EQ(r.lastNotice(), CashierAllocationNotifier::kNotShared);
    EXPECT_FALSE(cloud.objects.contains(cloudPath()));
    ASSERT_TRUE(test::run(r.toggleCashierAccess(bilal->entry.id, false)));
    EXPECT_EQ(r.lastNotice(), CashierAllocationNotifier::kNotShared);

    cloud.online = true;
    // Sends what the mirror kept back while storage was away, without another change to the
    // roster.
    test::run(context().service<RetailCloudMirror>().flushUnsent());
    EXPECT_TRUE(cloud.objects.value(cloudPath()).contains(bilal->entry.id.toUtf8())) << "sent once online";
    ASSERT_TRUE(test::run(r.toggleCashierAccess(bilal->entry.id, true)));
    // The notice belongs to the latest change, so one that is shared at once must clear the
    // earlier text.
    EXPECT_EQ(r.lastNotice(), "") << "shared at once: nothing to say";
}

TEST_F(CashierAllocationStoreTest, ARemovedCashierStaysRemovedAgainstAnotherDevicesCopy)
{
    CashierAllocationNotifier& r = roster();
    // "Ali" and " ali " are one cashier, since names are compared trimmed and without regard to
    // case. Removing either entry therefore takes both.
    const CashierAllocationModel aliMorning = add("Ali", "08:00", "12:00", "Morning")->entry;
    const CashierAllocationModel aliEvening = add(" ali ", "16:00", "22:00", "Evening")->entry;
    const CashierAllocationModel sara = add("Sara", "12:00", "16:00", "Noon")->entry;
    r.setActiveCashier(aliEvening.id);
    ASSERT_EQ(r.activeAllocation(), aliEvening);
    // Leaves the desk with nothing but what the removal sends.
    desk.calls.clear();

    ASSERT_TRUE(test::run(r.deleteAllocation(aliMorning.id))) << r.lastError().toStdString();
    EXPECT_EQ(names(), QStringList{"Sara"}) << "every entry of the cashier goes";
    EXPECT_FALSE(r.state().activeAllocationId) << "the removed cashier was the counter's";
    EXPECT_FALSE(prefs().contains(CashierAllocationNotifier::kActiveKeyPrefix + kShop));
    const QStringList deletedIds = prefs().value(CashierAllocationNotifier::kDeletedIdsKey).toStringList();
    EXPECT_TRUE(deletedIds.contains(aliMorning.id) && deletedIds.contains(aliEvening.id)) << deletedIds.join(',').toStdString();
    // Two entries leave one name, kept trimmed and in lower case, beside the two ids.
    EXPECT_EQ(prefs().value(CashierAllocationNotifier::kDeletedNamesKey).toStringList(), QStringList{"ali"});
    EXPECT_EQ(r.state().deletedCashierNames, QSet<QString>{"ali"});
    // One call for each removed entry, with the name as that entry had it and not in its
    // lower-case form.
    EXPECT_EQ(desk.calls, (QStringList{"remove|" + aliMorning.id + "|Ali|", "remove|" + aliEvening.id + "|ali|"}));
    EXPECT_EQ(mirrored().size(), 1);
    // The bin is waited for, as its list may be published after the removal has returned.
    ASSERT_TRUE(test::waitUntil([] { return recycleBinProvider().state().items.size() == 2; })) << "both entries can be put back";
    for (const RecycleBinItem& item : recycleBinProvider().state().items)
        EXPECT_EQ(item.entityType, CashierAllocationNotifier::kBinKind);

    // Another device still had them, and a namesake of its own; it also added Zara.
    QJsonObject zara = sara.toJson();
    zara["id"] = "zara-1";
    zara["cashier_name"] = "Zara";
    zara["start_time"] = "18:00";
    // This record has an id that was never removed here, so only the remembered name " ALI " can
    // keep it out. The two original records are caught by their ids as well.
    QJsonObject namesake = zara;
    namesake["id"] = "ali-3";
    namesake["cashier_name"] = " ALI ";
    putCloudList({aliMorning.toJson(), aliEvening.toJson(), sara.toJson(), namesake, zara});
    test::run(r.loadAllocations(true));
    // Zara proves that the pull was really taken in; without her, a load that ignored the other
    // device's copy would pass too.
    EXPECT_EQ(names(), (QStringList{"Sara", "Zara"}));

    // A name only old bills carry is remembered as removed.
    ASSERT_TRUE(test::run(r.deleteCashierByName("  Old Hand ")));
    EXPECT_TRUE(r.state().deletedCashierNames.contains("old hand"));
    // Remembering a name without an entry must leave the live entries alone.
    EXPECT_EQ(names(), (QStringList{"Sara", "Zara"}));
    restart();
    // The notifier held in r belongs to the app before the restart, so from here on it must be
    // fetched again through roster().
    EXPECT_EQ(roster().state().deletedCashierNames, (QSet<QString>{"ali", "old hand"}));
    EXPECT_EQ(names(), (QStringList{"Sara", "Zara"}));
}

TEST_F(CashierAllocationStoreTest, PutBackFromTheBinWithoutAPin)
{
    CashierAllocationNotifier& r = roster();
    const CashierAllocationModel ali = add("Ali", "08:00", "16:00")->entry;
    // Makes sure there was a PIN to lose. hasPin() is true here although the digits are not in the
    // entry.
    ASSERT_TRUE(ali.hasPin());
    ASSERT_TRUE(test::run(r.deleteAllocation(ali.id)));
    ASSERT_TRUE(test::waitUntil([] { return recycleBinProvider().state().items.size() == 1; }));
    desk.calls.clear();

    // Goes through the bin, not the roster, and so also covers the bin handing its copy back to
    // the store it came from.
    const RecycleBinRestore outcome = test::run(recycleBinProvider().restoreItem(recycleBinProvider().state().items.first().id));
    ASSERT_TRUE(outcome.restored) << outcome.reason.toStdString();
    const auto back = entryNamed("Ali");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, ali.id);
    EXPECT_FALSE(back->hasPin()) << "its PINs went with the removal";
    EXPECT_TRUE(desk.calls.isEmpty()) << "no PIN is issued on the way back";
    // Both tombstones have to go, the id and the name; either one left behind would hide the entry
    // again at the next load.
    EXPECT_FALSE(prefs().value(CashierAllocationNotifier::kDeletedIdsKey).toStringList().contains(ali.id));
    EXPECT_FALSE(prefs().value(CashierAllocationNotifier::kDeletedNamesKey).toStringList().contains("ali"));
    EXPECT_TRUE(r.state().deletedCashierNames.isEmpty());
    EXPECT_FALSE(recordOf(mirrored(), ali.id).isEmpty()) << "shared again";
    // A fresh load filters the roster by the stored tombstones, which the state published by the
    // restore alone would not prove.
    test::run(r.loadAllocations(false));
    EXPECT_EQ(names(), QStringList{"Ali"}) << "no tombstone hides it any more";
}

TEST_F(CashierAllocationStoreTest, ALoadBegunBeforeAChangeNeverPublishesOverIt)
{
    CashierAllocationNotifier& r = roster();
    add("Sara", "12:00", "16:00");
    QList<QStringList> published;
    // Notes the names at each publication, so a wrong roster shown for a moment is caught even if
    // the end result is right. names() is harmless inside the signal, as the set-up of this
    // notifier is already done.
    QObject::connect(&r, &Notifier::changed, &r, [&] { published << names(); });

    // A pull that takes its time, begun before the owner adds Bilal and removes Sara.
    putCloudList({entryNamed("Sara")->toJson()});
    // Holds the download, so the load has begun and cannot finish before both changes are made.
    test::Gate gate;
    cloud.downloadGate = &gate;
    QCoro::Task<> loading = r.loadAllocations(true);
    ASSERT_TRUE(test::waitUntil([&] { return cloud.count("download") > 0; }));
    // The changes are started and watched through the state, not run to their end, so that they
    // overlap with the held load.
    QCoro::Task<std::optional<IssuedCashierPin>> adding = r.addAllocation("Bilal", "", "22:00", {}, "", "14:00");
    ASSERT_TRUE(test::waitUntil([&] { return names().contains("Bilal"); }));
    QCoro::Task<bool> deleting = r.deleteAllocation(entryNamed("Sara")->id);
    ASSERT_TRUE(test::waitUntil([&] { return !names().contains("Sara"); }));
    // Earlier publications may still hold Sara; from this index on, each one must show Bilal
    // alone.
    const qsizetype afterChanges = published.size();

    gate.release();
    cloud.downloadGate = nullptr;
    test::run(std::move(loading));
    EXPECT_TRUE(test::run(std::move(adding)));
    EXPECT_TRUE(test::run(std::move(deleting)));
    for (qsizetype i = afterChanges; i < published.size(); ++i)
        EXPECT_EQ(published[i], QStringList{"Bilal"}) << "publication " << i << ": the added stays, the removed does not come back";
    EXPECT_EQ(names(), QStringList{"Bilal"});
}

TEST_F(CashierAllocationStoreTest, AFailedWriteLeavesTheRosterWhole)
{
    CashierAllocationNotifier& r = roster();
    const CashierAllocationModel bilal = add("Bilal", "08:00", "16:00")->entry;
    // A copy of the whole state, against which each failed operation is compared.
    const CashierAllocationState before = r.state();
    const qsizetype mirroredBefore = mirrored().size();
    blockPreferences();

    desk.calls.clear();
    EXPECT_FALSE(add("Khalid", "16:00", "22:00"));
    // The PIN is issued before the entry is stored, so a failed store needs a second call that
    // withdraws it.
    ASSERT_EQ(desk.calls.size(), 2) << desk.calls.join(", ").toStdString();
    EXPECT_TRUE(desk.calls[1].startsWith("revoke|")) << "the PIN of an entry not kept is withdrawn";
    CashierAllocationModel edited = bilal;
    edited.counterName = "Counter 9";
    // Each operation must fail alike, with the same error and an unchanged roster. "Ghost" is in
    // no entry, but its name would still have to be stored as removed, so that write fails too.
    const struct {
        const char* name;
        std::function<bool()> run;
    } operations[] = {
        {"update", [&] { return test::run(r.updateAllocation(edited)); }},
        {"toggle", [&] { return test::run(r.toggleCashierAccess(bilal.id, false)); }},
        {"delete", [&] { return test::run(r.deleteAllocation(bilal.id)); }},
        {"delete by name", [&] { return test::run(r.deleteCashierByName("Ghost")); }},
        {"restore", [&] {
             QJsonObject copy = bilal.toJson();
             // A new id is needed: the entry is still live under its own, and the restore would be
             // refused for that reason, before any write.
             copy["id"] = "restored-1";
             return test::run(r.restoreAllocation(copy));
         }},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(op.name);
        EXPECT_FALSE(op.run());
        EXPECT_EQ(r.lastError(), CashierAllocationNotifier::kNotStored);
        EXPECT_EQ(r.state().allocations, before.allocations);
        EXPECT_EQ(r.state().deletedCashierNames, before.deletedCashierNames);
    }
    EXPECT_EQ(mirrored().size(), mirroredBefore) << "nothing unstored is shared";

    // The load reads the preferences again, so a change left there in memory by a failed write
    // would now appear.
    test::run(r.loadAllocations(false));
    EXPECT_EQ(r.state().allocations, before.allocations) << "the held preferences were put back too";

    unblockPreferences();
    restart();
    // Goes past memory: what a new start reads must also be the roster from before the failed
    // changes.
    EXPECT_EQ(roster().state().allocations, before.allocations) << "the file kept the roster as it was";
    EXPECT_TRUE(add("Khalid", "16:00", "22:00")) << "writable again";
    EXPECT_EQ(names(), (QStringList{"Bilal", "Khalid"}));
}

TEST_F(CashierAllocationStoreTest, OnlyTheOwnersOwnDeviceChangesTheRoster)
{
    CashierAllocationNotifier& r = roster();
    const CashierAllocationModel bilal = add("Bilal", "08:00", "16:00")->entry;
    const CashierAllocationState before = r.state();
    // The roster was filled as the owner, so the operations below use ids that exist and fail for
    // the role alone.
    becomeCashier("Bilal");
    desk.calls.clear();
    // Adding and renewing return an optional, which is reduced to whether it holds a value so that
    // one table fits them all.
    const struct {
        const char* name;
        std::function<bool()> run;
    } operations[] = {
        {"add", [&] { return test::run(r.addAllocation("Khalid", "", "22:00", {}, "", "16:00")).has_value(); }},
        {"update", [&] { return test::run(r.updateAllocation(bilal)); }},
        {"toggle", [&] { return test::run(r.toggleCashierAccess(bilal.id, false)); }},
        {"delete", [&] { return test::run(r.deleteAllocation(bilal.id)); }},
        {"delete by name", [&] { return test::run(r.deleteCashierByName("Bilal")); }},
        {"renew", [&] { return test::run(r.regeneratePin(bilal.id)).has_value(); }},
        {"restore", [&] { return test::run(r.restoreAllocation(bilal.toJson())); }},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(op.name);
        EXPECT_FALSE(op.run());
        EXPECT_EQ(r.lastError(), CashierAllocationNotifier::kOwnerOnly);
    }
    // Checked after the whole round, so a refused operation that still changed something is caught
    // here.
    EXPECT_EQ(r.state().allocations, before.allocations);
    EXPECT_TRUE(desk.calls.isEmpty()) << "no PIN is issued, stopped or removed from a cashier's counter";
}

TEST_F(CashierAllocationStoreTest, TheCashierOfThisCounter)
{
    CashierAllocationNotifier& r = roster();
    CashierAllocationModel bilal = add("Bilal", "08:00", "16:00")->entry;
    // Gives Bilal a bound session, which the first case of the table below uses to find him under
    // another device name.
    bilal.deviceSessionId = "session-7";
    ASSERT_TRUE(test::run(r.updateAllocation(bilal)));
    const CashierAllocationModel khalid = add("Khalid", "16:00", "22:00")->entry;
    const CashierAllocationModel stopped = add("Sara", "12:00", "16:00")->entry;
    ASSERT_TRUE(test::run(r.toggleCashierAccess(stopped.id, false)));

    EXPECT_FALSE(r.activeAllocation()) << "the owner chose none";
    r.setActiveCashier(khalid.id);
    EXPECT_EQ(r.activeAllocation(), khalid);
    // The choice is accepted but yields nobody, because the active switch is looked at when the
    // cashier is asked for.
    r.setActiveCashier(stopped.id);
    EXPECT_FALSE(r.activeAllocation()) << "a stopped entry is nobody's, even chosen";
    // The order is reversed here: first chosen, then stopped. This time the stop has to clear the
    // stored choice itself.
    r.setActiveCashier(khalid.id);
    ASSERT_TRUE(test::run(r.toggleCashierAccess(khalid.id, false)));
    EXPECT_FALSE(r.state().activeAllocationId) << "stopping the chosen cashier clears the choice";
    EXPECT_FALSE(r.activeAllocation());

    const struct {
        const char* deviceName;
        const char* sessionId;
        const char* cachedSlot;
        const char* cashier; // nullptr: none
        // Null means the id is not compared, as Bilal's is made when he is added.
        const char* id;
        const char* slot;
    } cases[] = {
        {"Someone", "session-7", "", "Bilal", nullptr, "Custom Shift (08:00 AM - 04:00 PM)"},
        {" bilal ", "session-0", "", "Bilal", nullptr, "Custom Shift (08:00 AM - 04:00 PM)"},
        {"POS Cashier", "", "", nullptr, nullptr, nullptr},
        {"Follower Device", "", "", nullptr, nullptr, nullptr},
        {"Sara", "", "Noon (12:00 - 16:00)", "Sara", "session_cashier", "Noon (12:00 PM - 04:00 PM)"},
        {"Zara", "", "Evening Shift (04:00 PM - 11:00 PM)", "Zara", "session_cashier", "Evening Shift (04:00 PM - 11:00 PM)"},
        {"Zara", "", "", "Zara", "session_cashier", "Assigned Shift (08:00 AM - 04:00 PM)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deviceName);
        prefs().setValue("cached_device_role", "cashier");
        prefs().setValue("cached_cashier_slot", c.cachedSlot);
        // The cached role and slot are read from the preferences by this call, so both must be
        // written before it and the session set after it.
        test::run(DeviceSessionService::preloadCachedRole());
        becomeCashier(c.deviceName, c.sessionId);
        const auto who = r.activeAllocation();
        // Asserted first, so that the cases without a cashier can be skipped below without hiding
        // a mismatch.
        ASSERT_EQ(who.has_value(), c.cashier != nullptr);
        if (!who)
            continue;
        EXPECT_EQ(who->cashierName, c.cashier);
        if (c.id)
            EXPECT_EQ(who->id, c.id);
        EXPECT_EQ(who->slotDisplay(), c.slot);
        EXPECT_TRUE(who->isActive);
    }
}

TEST_F(CashierAllocationStoreTest, PinDigitsLeftFromOlderEntriesAreWrittenOut)
{
    // Written straight to the preferences, before roster() is called for the first time, because
    // that first load is what must find the old digits.
    QJsonObject old{{"id", "old-1"}, {"cashier_name", "Bilal"}, {"pin_code", "4821"}, {"business_id", kShop}};
    prefs().setValue(CashierAllocationNotifier::kListKeyPrefix + kShop, QString::fromUtf8(QJsonDocument(QJsonArray{old}).toJson()));
    // The shared record holds its PIN as a number, the local one as text; both forms have to be
    // cleaned out.
    QJsonObject shared{{"id", "old-2"}, {"cashier_name", "Khalid"}, {"pin_code", 5150}, {"business_id", kShop}};
    test::run(context().service<RetailCloudMirror>().upsertListRecord(kShop, CashierAllocationNotifier::kDomain, "old-2", shared));
    // Shows that the digits are really there at the start, so their absence later means something.
    ASSERT_TRUE(everyStoredText().contains("5150"));

    CashierAllocationNotifier& r = roster();
    EXPECT_EQ(names(), (QStringList{"Bilal", "Khalid"}));
    // Polled, since the records are written back after the load has already shown the entries.
    ASSERT_TRUE(test::waitUntil([&] {
        const QString stored = everyStoredText();
        return !stored.contains("4821") && !stored.contains("5150");
    })) << "neither this PC nor storage keeps the digits";
    EXPECT_EQ(r.state().allocations.size(), 2);
}

TEST_F(CashierAllocationStoreTest, DeviceCallsTheServerMissedAreSentAgainUntilTaken)
{
    CashierAllocationNotifier& r = roster();
    const CashierAllocationModel ali = add("Ali", "08:00", "12:00")->entry;
    const CashierAllocationModel sara = add("Sara", "12:00", "16:00")->entry;
    const CashierAllocationModel zara = add("Zara", "16:00", "22:00")->entry;
    // From here the server takes no device call, yet the changes below still succeed on this PC
    // and their calls are kept as owed.
    desk.told = false;
    ASSERT_TRUE(test::run(r.deleteAllocation(ali.id)));
    EXPECT_TRUE(r.lastNotice().contains(CashierAllocationNotifier::kDevicesNotTold));
    ASSERT_TRUE(test::run(r.toggleCashierAccess(sara.id, false)));
    ASSERT_TRUE(test::run(r.toggleCashierAccess(zara.id, false)));
    ASSERT_TRUE(test::run(r.toggleCashierAccess(zara.id, true)));
    // Zara was stopped and then allowed again, but only the later "on" is kept: sending both would
    // be needless, and one switch per cashier holds the latest wish.
    EXPECT_EQ(owed(), (QStringList{"remove|" + ali.id, "off|" + sara.id, "on|" + zara.id})) << "a newer switch replaces the older";

    // Kept over a restart; offline, a load sends nothing.
    restart();
    desk.calls.clear();
    // Connectivity is still off, so this load must leave the owed list alone.
    test::run(roster().loadAllocations(false));
    EXPECT_TRUE(desk.calls.isEmpty()) << desk.calls.join(", ").toStdString();

    // Online, the server still unreachable: the first refusal stops the round, nothing is dropped.
    test::fakeConnectivity().set(true);
    ASSERT_TRUE(test::waitUntil([&] { return !desk.calls.isEmpty(); })) << "sent when the PC comes online";
    // One call and not three: the refused removal ends the round, so the later calls keep their
    // place behind it.
    EXPECT_EQ(desk.calls, QStringList{"remove|" + ali.id + "|Ali|"});
    EXPECT_EQ(owed().size(), 3);

    desk.told = true;
    desk.calls.clear();
    test::run(roster().loadAllocations(false));
    // Sent in the order in which they were owed, with the names kept along: Ali has no entry left
    // to take a name from.
    EXPECT_EQ(desk.calls, (QStringList{"remove|" + ali.id + "|Ali|", "off|" + sara.id + "|Sara|", "on|" + zara.id + "|Zara|"}));
    EXPECT_TRUE(owed().isEmpty()) << "each call the server took is dropped";

    // Owed again, then sent before the next change, which lands last.
    desk.told = false;
    ASSERT_TRUE(test::run(roster().toggleCashierAccess(sara.id, true)));
    desk.told = true;
    desk.calls.clear();
    ASSERT_TRUE(add("Khalid", "06:00", "08:00"));
    // Exactly two calls: the owed switch goes out first, then the PIN request for the new entry.
    ASSERT_EQ(desk.calls.size(), 2) << desk.calls.join(", ").toStdString();
    EXPECT_EQ(desk.calls[0], "on|" + sara.id + "|Sara|");
    EXPECT_TRUE(desk.calls[1].startsWith("issue|"));
    EXPECT_TRUE(owed().isEmpty());
    EXPECT_EQ(roster().lastNotice(), "") << "nothing is owed any more";
}

TEST_F(CashierAllocationStoreTest, APinForAnEntryNotKeptIsWithdrawnEvenLater)
{
    CashierAllocationNotifier& r = roster();
    blockPreferences();
    // Both ways fail at once: the entry cannot be stored, and the server does not take the
    // withdrawal of its PIN.
    desk.told = false;
    EXPECT_FALSE(add("Khalid", "16:00", "22:00"));
    EXPECT_EQ(r.lastError(), CashierAllocationNotifier::kPinNotWithdrawn) << "a PIN that still works is said";
    ASSERT_EQ(desk.calls.size(), 2);
    // Kept whole, since the id belongs to an entry that was never shown and can be learned only
    // from this call.
    const QString revoke = desk.calls[1];
    EXPECT_TRUE(revoke.startsWith("revoke|")) << revoke.toStdString();

    unblockPreferences();
    desk.told = true;
    desk.calls.clear();
    // Coming online is what starts the sending; by now the file can be written and the server
    // answers.
    test::fakeConnectivity().set(true);
    ASSERT_TRUE(test::waitUntil([&] { return desk.calls.contains(revoke); })) << "held while the file took nothing, and sent";
    test::run(r.loadAllocations(false));
    // The load in between would have sent the call a second time if it were still owed.
    EXPECT_EQ(desk.calls.count(revoke), 1) << "sent once, then dropped";
}

TEST_F(CashierAllocationStoreTest, TheBinNeverHoldsACopyOverALiveEntry)
{
    CashierAllocationNotifier& r = roster();
    const CashierAllocationModel ali = add("Ali", "08:00", "16:00")->entry;
    RecycleBinNotifier& bin = recycleBinProvider();

    // A removal not stored leaves nothing in the bin.
    blockPreferences();
    // The preferences cannot be written, so the removal fails as a whole and Ali has to stay in
    // the roster.
    EXPECT_FALSE(test::run(r.deleteAllocation(ali.id)));
    unblockPreferences();
    // Loaded again, so the check sees what the bin has stored and not just the list it was
    // showing.
    test::run(bin.load());
    EXPECT_TRUE(bin.state().items.isEmpty()) << "the copy is taken back with the removal";
    EXPECT_EQ(names(), QStringList{"Ali"});

    // A copy whose entry is live again is refused, and the live entry stays as it is.
    ASSERT_TRUE(test::run(r.deleteAllocation(ali.id)));
    ASSERT_TRUE(test::waitUntil([&] { return bin.state().items.size() == 1; }));
    const RecycleBinItem copy = bin.state().items.first();
    // Restored through the roster itself and not through the bin, so the bin still holds its copy
    // while the entry is live again.
    ASSERT_TRUE(test::run(r.restoreAllocation(copy.originalData)));
    CashierAllocationModel edited = *entryNamed("Ali");
    // Makes the live entry differ from the bin's copy; otherwise an overwrite by the older copy
    // could not be seen.
    edited.counterName = "Counter 4";
    ASSERT_TRUE(test::run(r.updateAllocation(edited)));
    const RecycleBinRestore outcome = test::run(bin.restoreItem(copy.id));
    EXPECT_FALSE(outcome.restored);
    EXPECT_EQ(outcome.reason, CashierAllocationNotifier::kAlreadyInRoster);
    EXPECT_EQ(entryNamed("Ali"), edited);
    EXPECT_EQ(recordOf(storedRecords(), ali.id).value("counter_name").toString(), "Counter 4");
}

TEST_F(CashierAllocationStoreTest, AChangeAwaitingTheServerStopsWhenTheRosterMovesOn)
{
    // A second shop, whose roster is never filled; the switch cases check that nothing is stored
    // under it.
    const QString otherShop = QStringLiteral("d0000000-0000-4000-8000-0000000000c8");
    const struct {
        const char* name;
        bool renew;
        bool switchBusiness; // else: the entry is removed meanwhile
        QString error;
    } cases[] = {
        {"add, business switched", false, true, CashierAllocationNotifier::kBusinessChanged},
        {"renew, business switched", true, true, CashierAllocationNotifier::kBusinessChanged},
        {"renew, entry removed", true, false, CashierAllocationNotifier::kNotInRoster},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left the other shop active, and its reset emptied the state, so
        // each round returns to this shop and loads again.
        test::run(BusinessService::instance().setActiveBusinessId(kShop));
        CashierAllocationNotifier& r = roster();
        test::run(r.loadAllocations(false));
        // The case name makes each Sara a different cashier, so a removal in one round cannot
        // touch the entry of another.
        const CashierAllocationModel sara = add(QStringLiteral("Sara ") + c.name, "12:00", "16:00")->entry;
        const QString storedBefore = prefs().getString(CashierAllocationNotifier::kListKeyPrefix + kShop).value_or(QString());
        desk.calls.clear();

        test::Gate gate;
        desk.issueGate = &gate;
        // Only one of the two tasks is real; the other stays an empty task and must not be run,
        // which is why the result below is again chosen by the same flag.
        QCoro::Task<std::optional<QString>> renewing = c.renew ? r.regeneratePin(sara.id) : QCoro::Task<std::optional<QString>>{};
        QCoro::Task<std::optional<IssuedCashierPin>> adding =
            c.renew ? QCoro::Task<std::optional<IssuedCashierPin>>{} : r.addAllocation("Bilal", "", "22:00", {}, "", "14:00");
        ASSERT_TRUE(test::waitUntil([&] { return !desk.calls.isEmpty(); }));
        // The second part of "issue|id|name|slot". For an add this is the only way to learn the
        // id, as the entry has not been stored or shown yet.
        const QString issuedFor = desk.calls.first().section('|', 1, 1);
        if (c.switchBusiness) {
            test::run(BusinessService::instance().setActiveBusinessId(otherShop));
            // A switch takes both steps: the active id is changed first, then the providers are
            // reset, after which this same notifier shows an empty roster.
            AppResetService::instance().resetAllProvidersForBusinessSwitch();
            ASSERT_TRUE(r.state().allocations.isEmpty());
        } else {
            ASSERT_TRUE(test::run(r.deleteAllocation(sara.id)));
        }
        // Taken after the switch or the removal and before the answer arrives, so any later
        // difference must come from the held change.
        const QString storedMeanwhile = prefs().getString(CashierAllocationNotifier::kListKeyPrefix + kShop).value_or(QString());
        desk.issueGate = nullptr;
        gate.release();
        const bool handed = c.renew ? test::run(std::move(renewing)).has_value() : test::run(std::move(adding)).has_value();

        // The server did hand out a PIN, but the caller gets none; the PIN has to be withdrawn for
        // the id it was issued to.
        EXPECT_FALSE(handed) << "no PIN is handed for a roster no longer shown";
        EXPECT_EQ(r.lastError(), c.error);
        EXPECT_TRUE(desk.calls.contains("revoke|" + issuedFor)) << desk.calls.join(", ").toStdString();
        EXPECT_EQ(prefs().getString(CashierAllocationNotifier::kListKeyPrefix + kShop).value_or(QString()), storedMeanwhile)
            << "the shop's roster is not written over";
        if (c.switchBusiness) {
            // With a switch nothing else touched this shop's list, so it must also equal the text
            // from before the change.
            EXPECT_EQ(storedMeanwhile, storedBefore);
            EXPECT_FALSE(prefs().contains(CashierAllocationNotifier::kListKeyPrefix + otherShop));
        }
    }
}

TEST_F(CashierAllocationStoreTest, ANameGivenAgainIsNoLongerARemovedOne)
{
    CashierAllocationNotifier& r = roster();
    const CashierAllocationModel ali = add("Ali", "08:00", "12:00")->entry;
    ASSERT_TRUE(test::run(r.deleteAllocation(ali.id)));
    // An older version kept a removed name as typed.
    prefs().setValue(CashierAllocationNotifier::kDeletedNamesKey, QStringList{"ali", " Zara "});
    // Takes in the list just written, where " Zara " still has its spaces and capital.
    test::run(r.loadAllocations(false));

    // The cases run in order on the same roster, each giving one of the two removed names to a
    // live entry.
    const struct {
        const char* name;
        // Returns nothing because the ASSERT macros need a void function; a failed one ends this
        // lambda, not the whole test.
        std::function<void()> run;
        const char* shown;
    } cases[] = {
        {"renamed to a removed name", [&] {
             CashierAllocationModel bilal = add("Bilal", "12:00", "16:00")->entry;
             // An update keeps the name as given, spaces included, which is why " ALI " is also
             // the text looked for afterwards, while it still matches the removed "ali".
             bilal.cashierName = " ALI ";
             ASSERT_TRUE(test::run(r.updateAllocation(bilal)));
         }, " ALI "},
        {"added under a removed name in another spelling", [&] { ASSERT_TRUE(add("zara", "16:00", "22:00")); }, "zara"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        // The entry shows right after the change in any case; the next load is the moment at which
        // a name left in the removed list would drop it.
        test::run(r.loadAllocations(false));
        EXPECT_TRUE(names().contains(c.shown)) << names().join(',').toStdString() << ": the next load keeps it";
    }
    // Both names must be gone, so the match with " Zara " has to ignore spaces and case in the
    // stored list too.
    EXPECT_TRUE(prefs().value(CashierAllocationNotifier::kDeletedNamesKey).toStringList().isEmpty());
    EXPECT_TRUE(r.state().deletedCashierNames.isEmpty());
}

TEST_F(CashierAllocationStoreTest, PinDigitsOfRemovedRecordsAreWrittenOutToo)
{
    const QJsonObject gone{{"id", "gone-1"}, {"cashier_name", "Old Hand"}, {"pin_code", "6262"}, {"business_id", kShop}};
    // Marks the record as removed before the first load. It is then never shown, so cleaning just
    // the visible entries would leave its digits behind.
    prefs().setValue(CashierAllocationNotifier::kDeletedIdsKey, QStringList{"gone-1"});
    prefs().setValue(CashierAllocationNotifier::kListKeyPrefix + kShop, QString::fromUtf8(QJsonDocument(QJsonArray{gone}).toJson()));
    QJsonObject shared = gone;
    // A different PIN, held as a number, so the search can tell the mirror's copy from the local
    // one.
    shared["pin_code"] = 7373;
    test::run(context().service<RetailCloudMirror>().upsertListRecord(kShop, CashierAllocationNotifier::kDomain, "gone-1", shared));
    // Proves that the shared copy holds the digits before the roster is first loaded.
    ASSERT_TRUE(holdsPin(everyStoredText(), "7373"));

    CashierAllocationNotifier& r = roster();
    EXPECT_TRUE(names().isEmpty()) << "the record stays removed";
    // Both places are checked in one text, so the wait ends only when neither PIN is left in it.
    ASSERT_TRUE(test::waitUntil([&] {
        const QString stored = everyStoredText();
        return !holdsPin(stored, "6262") && !holdsPin(stored, "7373");
    })) << "neither this PC nor storage keeps the digits of a removed record";
    // Another load after the clean-up, since writing the records back without digits must not
    // bring the removed one into the roster.
    test::run(r.loadAllocations(false));
    EXPECT_TRUE(names().isEmpty());
}

} // namespace
} // namespace tv
