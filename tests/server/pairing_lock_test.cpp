// Guessing an owner's pairing PIN without a session: the lock counts per owner number, whatever
// fingerprint each try claims, and made-up numbers leave nothing behind.
#include "server_fixture.h"

#include <QtCore/QRandomGenerator>

namespace tv::test {
namespace {

class PairingLockTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (!harness)
            return;
        owner = newOwner("Ali");
        mobile = "0300" + QString::number(QRandomGenerator::global()->bounded(1000000, 9999999));
        harness->sql(QStringLiteral("INSERT INTO device_link_pins (business_id, owner_mobile, pin_code, role, permission_level) "
                                    "VALUES ('%1', '%2', '4321', 'cashier', 5)")
                         .arg(owner.businessId, mobile));
    }
    QJsonObject pair(const QString& number, const QString& pin, const QString& fingerprint)
    {
        return call("POST", "/rest/v1/rpc/verify_device_pairing_pin_secure",
                    QJsonObject{{"p_owner_mobile", number}, {"p_pin_code", pin}, {"p_device_fingerprint", fingerprint}})
            .json()
            .object();
    }
    QString newFingerprint() { return "fp-" + QString::number(++fingerprints); }
    QString counterRows() const { return harness->sql("SELECT count(*) FROM public.device_pairing_attempts"); }

    Owner owner;
    QString mobile;
    int fingerprints = 0;
};

TEST_F(PairingLockTest, FiveWrongTriesFromAnyDevicesLockTheOwnerFor15Minutes)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(pair(mobile, QStringLiteral("%1").arg(1000 + i), newFingerprint()).value("success").toBool());
    EXPECT_TRUE(pair("+92 " + mobile.mid(1), "4321", newFingerprint()).value("success").toBool()) << "the owner's number in another form";
    EXPECT_FALSE(pair(mobile, "9999", newFingerprint()).value("success").toBool()) << "a right PIN between does not reset the count";

    const QJsonObject locked = pair(mobile, "4321", newFingerprint());
    EXPECT_FALSE(locked.value("success").toBool());
    EXPECT_TRUE(locked.value("locked").toBool()) << "a new fingerprint is no new start";

    // The right PIN above paired its device and is spent; the owner issues another.
    harness->sql(QStringLiteral("INSERT INTO device_link_pins (business_id, owner_mobile, pin_code, role, permission_level) "
                                "VALUES ('%1', '%2', '4322', 'cashier', 5)")
                     .arg(owner.businessId, mobile));
    harness->sql("UPDATE public.device_pairing_attempts SET locked_until = now() - interval '1 second'");
    EXPECT_TRUE(pair(mobile, "4322", newFingerprint()).value("success").toBool()) << "the lock runs out";
}

TEST_F(PairingLockTest, NumbersWithoutPinsLeaveNoCounterRows)
{
    const QString before = counterRows();
    for (int i = 0; i < 30; ++i) {
        const QString madeUp = "0345" + QString::number(QRandomGenerator::global()->bounded(1000000, 9999999));
        EXPECT_EQ(pair(madeUp, "1234", newFingerprint()).value("message").toString(), "Invalid or expired PIN.");
    }
    EXPECT_EQ(counterRows(), before);

    // A count that has run out is swept by the next wrong try of another owner.
    pair(mobile, "9999", newFingerprint());
    ASSERT_EQ(counterRows().toInt(), before.toInt() + 1);
    harness->sql("UPDATE public.device_pairing_attempts SET window_started = now() - interval '16 minutes', locked_until = NULL");
    const Owner other = newOwner("Khalid");
    const QString otherMobile = "0333" + QString::number(QRandomGenerator::global()->bounded(1000000, 9999999));
    harness->sql(QStringLiteral("INSERT INTO device_link_pins (business_id, owner_mobile, pin_code) VALUES ('%1', '%2', '5555')")
                     .arg(other.businessId, otherMobile));
    pair(otherMobile, "1111", newFingerprint());
    EXPECT_EQ(harness->sql("SELECT string_agg(owner_mobile, ',') FROM public.device_pairing_attempts"), otherMobile.right(10));
}

} // namespace
} // namespace tv::test
