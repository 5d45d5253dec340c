// Guessing an owner's pairing PIN without a session: the lock counts per owner number and client,
// whatever fingerprint each try claims, with a ceiling per number across clients, and made-up
// numbers leave nothing behind.
#include "http_from.h"
#include "server_fixture.h"

#include <QtCore/QJsonDocument>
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
    // The same from a client address of its own, on a server with the usual per-client limits.
    QJsonObject pairFrom(const SpareServer& server, const QString& client, const QString& pin)
    {
        const QJsonObject body{{"p_owner_mobile", mobile}, {"p_pin_code", pin}, {"p_device_fingerprint", newFingerprint()}};
        return httpFrom(client, "POST", server.baseUrl() + "/rest/v1/rpc/verify_device_pairing_pin_secure",
                        QJsonDocument(body).toJson(QJsonDocument::Compact), headers())
            .json()
            .object();
    }
    // A PIN the owner issues for the next counter (a right PIN is spent by the counter it pairs).
    void issuePin(const QString& pin)
    {
        harness->sql(QStringLiteral("INSERT INTO device_link_pins (business_id, owner_mobile, pin_code, role, permission_level) "
                                    "VALUES ('%1', '%2', '%3', 'cashier', 5)")
                         .arg(owner.businessId, mobile, pin));
    }
    std::unique_ptr<SpareServer> serverWithDefaultLimits()
    {
        QString why;
        auto spare = harness->startSpareServer(&why);
        EXPECT_TRUE(spare) << why.toStdString();
        return spare;
    }
    QString newFingerprint() { return "fp-" + QString::number(++fingerprints); }
    QString counterRows() const { return harness->sql("SELECT count(*) FROM auth.rate_counters WHERE scope LIKE 'pairing%'"); }

    Owner owner;
    QString mobile;
    int fingerprints = 0;
};

TEST_F(PairingLockTest, FiveWrongTriesFromAnyDevicesOfOneClientLockItFor15Minutes)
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
    harness->sql("UPDATE auth.rate_counters SET held_until = now() - interval '1 second' WHERE scope = 'pairing_pair' AND key LIKE '" +
                 mobile.right(10) + "|%'");
    EXPECT_TRUE(pair(mobile, "4322", newFingerprint()).value("success").toBool()) << "the lock runs out";
}

// A stranger who knows the owner's number and guesses PINs holds only the stranger's own client;
// the owner's new counter at another address pairs with its PIN.
TEST_F(PairingLockTest, AStrangersWrongPinsLockOnlyTheStrangersOwnClient)
{
    const auto spare = serverWithDefaultLimits();
    ASSERT_TRUE(spare);
    const QString stranger = freshClientAddress();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(pairFrom(*spare, stranger, QString::number(1000 + i)).value("locked").toBool()) << i;
    EXPECT_TRUE(pairFrom(*spare, stranger, "1004").value("locked").toBool()) << "the fifth wrong PIN holds the stranger's client";
    EXPECT_TRUE(pairFrom(*spare, stranger, "4321").value("locked").toBool()) << "even with the right PIN";

    const QJsonObject counter = pairFrom(*spare, freshClientAddress(), "4321");
    EXPECT_TRUE(counter.value("success").toBool()) << "the owner's counter pairs: " << QJsonDocument(counter).toJson().toStdString();
    issuePin("4322");
    EXPECT_TRUE(pairFrom(*spare, stranger, "4322").value("locked").toBool()) << "the stranger stays held";
}

// Wrong PINs from many clients together fill the owner's ceiling, past which no client pairs
// for that number: guesses spread over many addresses stay bounded.
TEST_F(PairingLockTest, TheCeilingOfWrongPinsHoldsPairingOnEveryClient)
{
    const auto spare = serverWithDefaultLimits();
    ASSERT_TRUE(spare);
    int guess = 1000;
    const auto strangerGuesses = [&] {
        const QString stranger = freshClientAddress();
        for (int i = 0; i < 5; ++i)
            pairFrom(*spare, stranger, QString::number(guess++));
    };

    // The ceiling is 30 wrong PINs: five strangers' 25 leave the owner's counter pairing.
    for (int s = 0; s < 5; ++s)
        strangerGuesses();
    EXPECT_TRUE(pairFrom(*spare, freshClientAddress(), "4321").value("success").toBool()) << "under the ceiling";

    strangerGuesses();
    issuePin("4322");
    const QJsonObject held = pairFrom(*spare, freshClientAddress(), "4322");
    EXPECT_FALSE(held.value("success").toBool());
    EXPECT_TRUE(held.value("locked").toBool()) << "past the ceiling no client pairs";
}

TEST_F(PairingLockTest, NumbersWithoutPinsLeaveNoCounterRows)
{
    const QString before = counterRows();
    for (int i = 0; i < 30; ++i) {
        const QString madeUp = "0345" + QString::number(QRandomGenerator::global()->bounded(1000000, 9999999));
        EXPECT_EQ(pair(madeUp, "1234", newFingerprint()).value("message").toString(), "Invalid or expired PIN.");
    }
    EXPECT_EQ(counterRows(), before);

    // A number with PINs is counted for itself and for the client that tried it; the shared
    // counters sweep their rows once their window and hold are long over.
    pair(mobile, "9999", newFingerprint());
    EXPECT_EQ(counterRows().toInt(), before.toInt() + 2);
}

} // namespace
} // namespace tv::test
