// Who a voucher's rows name: the signed-in user, else this device, never a fixed name.
#include "core/providers/signed_in_user_notifier.h"
#include "core/services/device_session_service.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/services/voucher_actor.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

class VoucherActorTest : public test::AppTest {};

TEST_F(VoucherActorTest, TheSignedInUserElseTheDevicesName)
{
    signedInUserProvider(context().scope()).publish(std::nullopt);
    const QString device = context().service<DeviceSessionService>().activeDeviceDisplayName();
    ASSERT_FALSE(device.isEmpty());
    EXPECT_EQ(voucherActor(context()), device);

    signedInUserProvider(context().scope()).publish(SignedInUser{.fullName = QStringLiteral("  ")});
    EXPECT_EQ(voucherActor(context()), device) << "a blank name names nobody";

    signedInUserProvider(context().scope()).publish(SignedInUser{.fullName = QStringLiteral(" Ali Raza ")});
    EXPECT_EQ(voucherActor(context()), "Ali Raza");

    // Filled in by the repository: the author of a voucher saved without one, and its audit row.
    VoucherModel v;
    v.businessId = QStringLiteral("b-1");
    v.voucherType = VoucherType::receipt;
    v.totalAmount = Money::fromRupees(500);
    v.accountId = VoucherModel::kCashInHand;
    const VoucherSaveOutcome saved = test::run(context().service<VoucherRepository>().saveVoucher(v));
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    EXPECT_EQ(saved.voucher->createdBy, "Ali Raza");
    EXPECT_EQ(saved.voucher->auditLogs.last().userName, "Ali Raza");
    ASSERT_TRUE(test::run(context().service<VoucherRepository>().cancelOrReverseVoucher(saved.voucher->id, v.businessId, "typo")).ok());
    const std::optional<VoucherModel> back = test::run(context().service<VoucherRepository>().getVoucherById(saved.voucher->id));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->cancelledBy, "Ali Raza");
    EXPECT_EQ(back->auditLogs.last().userName, "Ali Raza");

    // A voucher that names its author keeps it.
    v.createdBy = QStringLiteral("Sara");
    const VoucherSaveOutcome named = test::run(context().service<VoucherRepository>().saveVoucher(v));
    ASSERT_TRUE(named.ok());
    EXPECT_EQ(named.voucher->createdBy, "Sara");
}

} // namespace
} // namespace tv
