// The owner's cashier roster on two PCs against the real backend: a cashier added in the roster
// gets a PIN that is shown once, kept in no stored text, and signs the counter in; a renewed PIN
// refuses the old one, a stopped cashier is refused, and a removed one stays removed when the
// counter's stale copy of the list comes back.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_storage.h"
#include "core/services/mirror_document_store.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/cashiers/state/cashier_allocation_notifier.h"
#include "two_pc_pairing_fixture.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>

namespace tv {
namespace {

class CashierRosterFlowTest : public test::TwoPcPairingTest {
protected:
    AppContext& freshPc(const QString& name)
    {
        test::fakeSecureStorage().values.remove(BackendAuth::kStoreKey);
        return newPc(name);
    }
    CashierAllocationNotifier& roster()
    {
        context().makeCurrent();
        CashierAllocationNotifier& r = cashierAllocationProvider();
        test::run(r.loadAllocations(false));
        return r;
    }
    QString rosterPath() const { return RetailCloudMirror::storagePath(business, CashierAllocationNotifier::kDomain); }
    // The texts the roster is kept in: this PC's preference file and mirror document, and the
    // backend's document every PC of the shop reads.
    QString storedTexts(AppContext& pc)
    {
        pc.makeCurrent();
        RetailCloudMirror& mirror = pc.service<RetailCloudMirror>();
        mirror.documents().waitForWrites();
        QString all;
        for (const QString& path : {pc.preferences().filePath(), mirror.documentPath(business, CashierAllocationNotifier::kDomain)}) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        const auto answer = test::run(pc.service<BackendClient>().storage().download(RetailCloudMirror::kBucket, rosterPath()));
        EXPECT_TRUE(answer.ok()) << answer.errorText().toStdString();
        context().makeCurrent();
        return all + QString::fromUtf8(answer.value.value_or(QByteArray()));
    }
    // The PIN as a value of its own, not four digits inside a longer run (an id, a time).
    static bool holdsPin(const QString& text, const QString& pin)
    {
        return text.contains(QRegularExpression("(?<![0-9A-Fa-f-])" + pin + "(?![0-9A-Fa-f-])"));
    }
};

TEST_F(CashierRosterFlowTest, ARosterCashiersPinFromAddingToRemoval)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    CashierAllocationNotifier& r = roster();
    const auto added = test::run(r.addAllocation("Bilal", "Counter 2", "23:00", std::nullopt, "Evening", "16:00"));
    ASSERT_TRUE(added) << r.lastError().toStdString();
    ASSERT_TRUE(added->pin) << r.lastNotice().toStdString();
    const QString pin = *added->pin;
    const QString id = added->entry.id;
    EXPECT_TRUE(added->entry.hasPin());
    EXPECT_EQ(r.lastNotice(), "") << "issued and shared";
    EXPECT_FALSE(holdsPin(storedTexts(context()), pin)) << "the PIN is shown once and kept nowhere";

    AppContext& till = freshPc("till");
    const QVariantMap paired = pair(till, mobile, pin);
    ASSERT_TRUE(paired.value("success").toBool()) << paired.value("message").toString().toStdString();
    DeviceSessionService& tillDevice = till.service<DeviceSessionService>();
    EXPECT_TRUE(tillDevice.isCashier());
    EXPECT_EQ(tillDevice.cachedCashierSlot(), "Evening (16:00 - 23:00)");
    CashierAllocationNotifier& tillRoster = cashierAllocationProvider(till.scope());
    test::run(tillRoster.loadAllocations(true));
    const auto cashier = tillRoster.activeAllocation();
    ASSERT_TRUE(cashier) << "the counter knows its cashier";
    EXPECT_EQ(cashier->id, id);
    EXPECT_EQ(cashier->deviceSessionId, tillDevice.currentSessionId());
    EXPECT_EQ(cashier->slotDisplay(), "Evening (04:00 PM - 11:00 PM)");
    EXPECT_FALSE(test::run(tillRoster.deleteAllocation(id))) << "the counter cannot change the roster";
    EXPECT_EQ(tillRoster.lastError(), CashierAllocationNotifier::kOwnerOnly);
    EXPECT_FALSE(holdsPin(storedTexts(till), pin));

    // Renewed: the old PIN signs nothing in any more.
    const auto renewed = test::run(roster().regeneratePin(id));
    ASSERT_TRUE(renewed) << r.lastError().toStdString();
    EXPECT_NE(*renewed, pin);
    EXPECT_FALSE(pair(freshPc("with-old"), mobile, pin).value("success").toBool());
    EXPECT_FALSE(holdsPin(storedTexts(context()), *renewed));

    // Stopped: the renewed PIN is refused too.
    ASSERT_TRUE(test::run(roster().toggleCashierAccess(id, false)));
    EXPECT_EQ(r.lastNotice(), "") << "the devices were told";
    const QVariantMap stopped = pair(freshPc("while-stopped"), mobile, *renewed);
    EXPECT_FALSE(stopped.value("success").toBool());
    EXPECT_TRUE(stopped.value("message").toString().contains("stopped")) << stopped.value("message").toString().toStdString();

    // Removed: the counter's stale copy of the entry comes back into the shared list.
    const QJsonObject stale = tillRoster.state().allocations.value(0).toJson();
    ASSERT_EQ(stale.value("id").toString(), id);
    ASSERT_TRUE(test::run(roster().deleteAllocation(id)));
    EXPECT_TRUE(r.state().allocations.isEmpty());
    till.makeCurrent();
    test::run(till.service<RetailCloudMirror>().upsertListRecord(business, CashierAllocationNotifier::kDomain, id, stale));
    context().makeCurrent();
    test::run(RetailCloudMirror::instance().pullDomain(business, CashierAllocationNotifier::kDomain, true));
    test::run(r.loadAllocations(false));
    EXPECT_TRUE(r.state().allocations.isEmpty()) << "a removed cashier stays removed";
}

} // namespace
} // namespace tv
